-- Budget plan system: budget systems, their detail items with formulas, the plan
-- approval route, the budget-adjustment routes with their steps and subject
-- categories, and the provided data lines that items can be tied to.
-- Start dates are kept as the text the screens hand over; end dates are date-times;
-- CzyDH and updatedate hold the operator and the time ("yyyy/MM/dd HH:mm:ss") of the
-- last write.
CREATE TABLE 预算体系索引 (
    ID BIGINT IDENTITY(1,1) PRIMARY KEY,
    体系编号 NVARCHAR(50) NULL,
    体系名称 NVARCHAR(100) NULL,
    预算计划字 NVARCHAR(50) NULL,
    部门类别代号 NVARCHAR(50) NULL,
    预算类型 NVARCHAR(20) NULL,
    预算控制 NVARCHAR(20) NULL,
    起始日期 NVARCHAR(20) NULL,
    终止日期 DATETIME NULL,
    备注 NVARCHAR(500) NULL,
    平行审批 BIT NOT NULL DEFAULT 0,
    利润计算公式 NVARCHAR(MAX) NULL,
    利润计算对应科目 NVARCHAR(50) NULL,
    CzyDH NVARCHAR(50) NULL,
    updatedate NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_预算体系索引_体系编号 ON 预算体系索引 (体系编号)
GO
CREATE INDEX IX_预算体系索引_体系名称 ON 预算体系索引 (体系名称)
GO
CREATE TABLE 预算体系明细表 (
    ID BIGINT IDENTITY(1,1) PRIMARY KEY,
    体系ID BIGINT NULL,
    序 INT NULL,
    明细科目代号 NVARCHAR(50) NULL,
    科目名称 NVARCHAR(100) NULL,
    是否有公式 BIT NOT NULL DEFAULT 0,
    数据来源 NVARCHAR(50) NULL,
    对应数据代号 NVARCHAR(50) NULL,
    对应数据名称 NVARCHAR(100) NULL,
    月度预算输入方式 NVARCHAR(20) NULL,
    起始日期 NVARCHAR(20) NULL,
    终止日期 DATETIME NULL,
    备注 NVARCHAR(500) NULL,
    CzyDH NVARCHAR(50) NULL,
    updatedate NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_预算体系明细表_体系ID ON 预算体系明细表 (体系ID, 序)
GO
CREATE TABLE 公式表 (
    ID BIGINT IDENTITY(1,1) PRIMARY KEY,
    体系明细ID BIGINT NULL,
    公式 NVARCHAR(MAX) NULL,
    起始日期 NVARCHAR(20) NULL,
    CzyDH NVARCHAR(50) NULL,
    updatedate NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_公式表_体系明细ID ON 公式表 (体系明细ID)
GO
CREATE TABLE 预算审核路径设置 (
    ID BIGINT IDENTITY(1,1) PRIMARY KEY,
    体系ID BIGINT NULL,
    环节序号 INT NULL,
    部门编号 NVARCHAR(50) NULL,
    岗位编号 NVARCHAR(50) NULL,
    起始日期 NVARCHAR(20) NULL,
    终止日期 DATETIME NULL,
    备注 NVARCHAR(500) NULL,
    CzyDH NVARCHAR(50) NULL,
    updatedate NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_预算审核路径设置_体系ID ON 预算审核路径设置 (体系ID, 环节序号)
GO
CREATE TABLE 预算调整审批路径设置 (
    ID BIGINT IDENTITY(1,1) PRIMARY KEY,
    审批路径编号 NVARCHAR(50) NULL,
    审批路径名称 NVARCHAR(100) NULL,
    体系编号 NVARCHAR(50) NULL,
    上限 FLOAT NULL,
    下限 FLOAT NULL,
    科目类别 NVARCHAR(100) NULL,
    设置日期 DATETIME NULL,
    终止日期 DATETIME NULL,
    说明 NVARCHAR(500) NULL
)
GO
CREATE INDEX IX_预算调整审批路径设置_体系编号 ON 预算调整审批路径设置 (体系编号)
GO
CREATE INDEX IX_预算调整审批路径设置_审批路径编号 ON 预算调整审批路径设置 (审批路径编号)
GO
CREATE TABLE 预算调整审批路径 (
    ID BIGINT IDENTITY(1,1) PRIMARY KEY,
    审批路径编号 NVARCHAR(50) NULL,
    审批序号 INT NULL,
    部门编号 NVARCHAR(50) NULL,
    岗位编号 NVARCHAR(50) NULL
)
GO
CREATE INDEX IX_预算调整审批路径_审批路径编号 ON 预算调整审批路径 (审批路径编号, 审批序号)
GO
CREATE TABLE 预算调整科目类别 (
    ID BIGINT IDENTITY(1,1) PRIMARY KEY,
    科目类别 NVARCHAR(100) NULL,
    说明 NVARCHAR(500) NULL
)
GO
CREATE TABLE 数据提供 (
    ID BIGINT IDENTITY(1,1) PRIMARY KEY,
    提供数据编号 NVARCHAR(50) NULL,
    提供数据名称 NVARCHAR(100) NULL
)
GO
