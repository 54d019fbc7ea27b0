-- Suppliers: the register, its categories, and per supplier (by 供应商编号) the
-- company details, the services provided and the departments served.
CREATE TABLE 供方类别 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    供方类别编号 NVARCHAR(50) NULL,
    类别名称 NVARCHAR(100) NULL,
    物资 BIT NULL,
    服务 BIT NULL
)
GO
CREATE TABLE 供方信息 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    供应商编号 NVARCHAR(50) NULL,
    供应商名称 NVARCHAR(200) NULL,
    类别 NVARCHAR(50) NULL,
    开始日期 NVARCHAR(10) NULL,
    结束日期 NVARCHAR(10) NULL,
    备注 NVARCHAR(500) NULL
)
GO
CREATE INDEX IX_供方信息_供应商编号 ON 供方信息 (供应商编号)
GO
CREATE INDEX IX_供方信息_类别 ON 供方信息 (类别)
GO
CREATE TABLE 供方单位基本信息 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    供应商编号 NVARCHAR(50) NULL,
    中文名称 NVARCHAR(200) NULL,
    英文名称 NVARCHAR(200) NULL,
    公司所在地 NVARCHAR(200) NULL,
    详细地址 NVARCHAR(500) NULL,
    注册资金 DECIMAL(18,2) NULL,
    业务范围 NVARCHAR(1000) NULL,
    总经理 NVARCHAR(50) NULL,
    联系人 NVARCHAR(50) NULL,
    联系人电话 NVARCHAR(50) NULL,
    公司电话 NVARCHAR(50) NULL,
    传真 NVARCHAR(50) NULL,
    开户行 NVARCHAR(200) NULL,
    帐号 NVARCHAR(100) NULL,
    备注 NVARCHAR(1000) NULL,
    注册日期 NVARCHAR(10) NULL,
    企业类型 NVARCHAR(50) NULL
)
GO
CREATE INDEX IX_供方单位基本信息_供应商编号 ON 供方单位基本信息 (供应商编号)
GO
CREATE TABLE 供方服务内容信息 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    供应商编号 NVARCHAR(50) NULL,
    服务内容 NVARCHAR(500) NULL,
    开始日期 NVARCHAR(10) NULL,
    结束日期 NVARCHAR(10) NULL,
    备注 NVARCHAR(500) NULL
)
GO
CREATE INDEX IX_供方服务内容信息_供应商编号 ON 供方服务内容信息 (供应商编号)
GO
CREATE TABLE 供方对应部门 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    供应商编号 NVARCHAR(50) NULL,
    职能部门编号 NVARCHAR(50) NULL
)
GO
CREATE INDEX IX_供方对应部门_供应商编号 ON 供方对应部门 (供应商编号)
GO
