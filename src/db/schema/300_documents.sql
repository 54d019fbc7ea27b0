-- Administrative documents: types, kinds, numbering rules, attachment sample files,
-- and the suite-wide settings table.
CREATE TABLE XZ文件类型 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    类型编号 NVARCHAR(50) NULL,
    类型名称 NVARCHAR(100) NULL
)
GO
CREATE TABLE XZ文件名称 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    文件编号 NVARCHAR(50) NULL,
    文件名称 NVARCHAR(100) NULL,
    文件类型 NVARCHAR(50) NULL,
    流程类型 NVARCHAR(10) NULL,
    是否公告 BIT NULL,
    是否通知 BIT NULL,
    审批文件 BIT NULL,
    公用 BIT NULL,
    设置日期 DATETIME NULL,
    修改路径 BIT NULL,
    部门主管审批 BIT NULL,
    印章名称 NVARCHAR(100) NULL,
    撤消日期 DATETIME NULL
)
GO
CREATE INDEX IX_XZ文件名称_文件编号 ON XZ文件名称 (文件编号)
GO
CREATE INDEX IX_XZ文件名称_文件类型 ON XZ文件名称 (文件类型)
GO
CREATE TABLE SystemSetup (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    Code NVARCHAR(50) NULL,
    Value NVARCHAR(200) NULL
)
GO
CREATE TABLE 编码规则 (
    UniqueID INT IDENTITY(1,1) PRIMARY KEY,
    编号 NVARCHAR(50) NULL,
    名称 NVARCHAR(100) NULL,
    文头 NVARCHAR(50) NULL,
    是否部门简称 BIT NULL,
    是否含年 BIT NULL,
    是否含月 BIT NULL,
    是否含日 BIT NULL,
    间隔符 NVARCHAR(10) NULL,
    流水号位数 INT NULL,
    备注 NVARCHAR(200) NULL,
    能否设置日期 BIT NULL,
    czydh NVARCHAR(50) NULL,
    updatedate DATETIME NULL
)
GO
CREATE INDEX IX_编码规则_编号 ON 编码规则 (编号, 名称)
GO
CREATE TABLE XZ文件附件模板 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    行政文件ID INT NULL,
    文件编号 NVARCHAR(50) NULL,
    模板标题 NVARCHAR(200) NULL,
    模板文件类型 NVARCHAR(20) NULL,
    模板内容 VARBINARY(MAX) NULL,
    CzyDH NVARCHAR(50) NULL,
    Updatedate DATETIME NULL
)
GO
CREATE INDEX IX_XZ文件附件模板_文件编号 ON XZ文件附件模板 (文件编号)
GO
