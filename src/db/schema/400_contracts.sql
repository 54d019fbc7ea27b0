-- Contract configuration: contract types, the steps of the contract approval and
-- countersign routes, the contract-affair handlers with their contract types, the
-- departments allowed to use a type, and the contract register that the suite's
-- contract programs keep (read here only to learn whether a type is in use).
CREATE TABLE 合同类型 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    合同类型编号 NVARCHAR(50) NULL,
    合同类型 NVARCHAR(100) NULL,
    合同类别 NVARCHAR(20) NULL,
    对应科目 NVARCHAR(50) NULL,
    字 NVARCHAR(50) NULL,
    公用 BIT NULL
)
GO
CREATE INDEX IX_合同类型_合同类型编号 ON 合同类型 (合同类型编号)
GO
CREATE TABLE 合同类型流转路径设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    路径编号 NVARCHAR(60) NULL,
    部门编号 NVARCHAR(50) NULL,
    岗位编号 NVARCHAR(50) NULL,
    决策权 BIT NULL,
    环节序号 INT NULL
)
GO
CREATE INDEX IX_合同类型流转路径设置_路径编号 ON 合同类型流转路径设置 (路径编号)
GO
CREATE TABLE 合同事务处理人 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    部门 NVARCHAR(50) NULL,
    岗位 NVARCHAR(50) NULL,
    起草 BIT NULL,
    查看 BIT NULL,
    开始日期 DATETIME NULL,
    终止日期 DATETIME NULL
)
GO
CREATE TABLE 合同事务处理人合同类型授权 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    处理人ID INT NULL,
    合同类型 NVARCHAR(50) NULL,
    开始日期 DATETIME NULL,
    终止日期 DATETIME NULL
)
GO
CREATE INDEX IX_合同事务处理人合同类型授权_处理人ID ON 合同事务处理人合同类型授权 (处理人ID)
GO
CREATE TABLE 合同使用部门设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    合同类型编号 NVARCHAR(50) NULL,
    部门 NVARCHAR(50) NULL
)
GO
CREATE INDEX IX_合同使用部门设置_合同类型编号 ON 合同使用部门设置 (合同类型编号)
GO
CREATE TABLE 合同信息 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    合同编号 NVARCHAR(50) NULL,
    合同名称 NVARCHAR(200) NULL,
    合同类型 NVARCHAR(50) NULL
)
GO
CREATE INDEX IX_合同信息_合同类型 ON 合同信息 (合同类型)
GO
