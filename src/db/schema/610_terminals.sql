-- Invoicing terminals of each invoicing department, with the organisation data kept
-- for its invoicing at the e-invoice cloud service. One row per department.
CREATE TABLE 开票部门对应开票终端设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    部门代号 NVARCHAR(50) NOT NULL,
    部门名称 NVARCHAR(200) NULL,
    管理处代码 NVARCHAR(50) NULL,
    管理处名称 NVARCHAR(200) NULL,
    开票终端代码 NVARCHAR(100) NULL,
    百望云机构代码 NVARCHAR(100) NULL,
    百望云机构名称 NVARCHAR(200) NULL,
    开户银行及账号 NVARCHAR(300) NULL,
    营业地址及电话 NVARCHAR(300) NULL,
    开票机器地点 NVARCHAR(200) NULL,
    电票终端代码 NVARCHAR(100) NULL,
    启用日期 DATETIME NULL,
    删除日期 DATETIME NULL,
    CzyDH NVARCHAR(50) NULL,
    Updatedate DATETIME NULL
)
GO
CREATE INDEX IX_开票部门对应开票终端设置_部门代号 ON 开票部门对应开票终端设置 (部门代号)
GO
CREATE INDEX IX_开票部门对应开票终端设置_开票终端代码 ON 开票部门对应开票终端设置 (开票终端代码)
GO
-- The e-invoice service account and the invoicing company's taxpayer data: a table of
-- one row. The service credentials are kept as typed, for the invoicing programs that
-- sign in to the service with them.
CREATE TABLE 开票服务器及纳税人设置 (
    开票服务器域名 NVARCHAR(500) NULL,
    appKey NVARCHAR(200) NULL,
    appSecret NVARCHAR(200) NULL,
    userSalt NVARCHAR(200) NULL,
    UserName NVARCHAR(100) NULL,
    Password NVARCHAR(200) NULL,
    纳税人识别号 NVARCHAR(50) NULL,
    纳税人名称 NVARCHAR(200) NULL,
    纳税人地址电话 NVARCHAR(300) NULL,
    纳税人银行账号 NVARCHAR(300) NULL,
    百望云机构代码 NVARCHAR(100) NULL,
    CzyDH NVARCHAR(50) NULL,
    Updatedate DATETIME NULL
)
GO
