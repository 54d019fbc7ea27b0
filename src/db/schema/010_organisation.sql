-- Departments, positions, employees and their assignments. Maintained by other
-- programs of the suite; the console reads them (and sets 岗位信息new.非本部门制单).
-- Statements are separated by GO lines; identity columns are rewritten for SQLite.
CREATE TABLE 职能部门new (
    职能部门ID INT IDENTITY(1,1) PRIMARY KEY,
    职能部门编号 NVARCHAR(50) NOT NULL,
    职能部门名称 NVARCHAR(200) NULL,
    职能部门类别代号 NVARCHAR(50) NULL,
    序号 INT NULL,
    显示协调位置 INT NULL,
    终止日期 DATETIME NULL
)
GO
-- The name rides in the index: lists that join a department by its code read it there.
CREATE INDEX IX_职能部门new_编号 ON 职能部门new (职能部门编号, 职能部门名称)
GO
CREATE TABLE 上级部门new (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    职能部门编号 NVARCHAR(50) NOT NULL,
    上级部门编号 NVARCHAR(50) NULL,
    起始日期 DATETIME NULL,
    终止日期 DATETIME NULL
)
GO
-- A department's latest link and its superior are read from the index alone.
CREATE INDEX IX_上级部门new_编号 ON 上级部门new (职能部门编号, 起始日期, 上级部门编号)
GO
CREATE TABLE 职能部门类别 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    部门类别代号 NVARCHAR(50) NOT NULL,
    部门类别名称 NVARCHAR(100) NULL,
    终止日期 DATETIME NULL
)
GO
CREATE TABLE 岗位信息new (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    岗位代号 NVARCHAR(50) NOT NULL,
    岗位名称 NVARCHAR(100) NULL,
    职能部门代号 NVARCHAR(50) NULL,
    岗位类别代号 NVARCHAR(50) NULL,
    工号 NVARCHAR(50) NULL,
    主要职责 NVARCHAR(1000) NULL,
    起始日期 DATETIME NULL,
    终止日期 DATETIME NULL,
    备注 NVARCHAR(500) NULL,
    非本部门制单 INT NULL DEFAULT 0
)
GO
-- Name and holder ride in the index: lists that join a position by its code read them there.
CREATE INDEX IX_岗位信息new_代号 ON 岗位信息new (岗位代号, 岗位名称, 工号)
GO
CREATE INDEX IX_岗位信息new_部门 ON 岗位信息new (职能部门代号)
GO
CREATE TABLE 员工档案 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    工号 NVARCHAR(50) NOT NULL,
    姓名 NVARCHAR(50) NULL,
    性别 NVARCHAR(10) NULL,
    帐号密码 NVARCHAR(100) NULL,
    岗位编号 NVARCHAR(50) NULL,
    入职日期 DATETIME NULL,
    离职日期 DATETIME NULL,
    联系电话 NVARCHAR(50) NULL
)
GO
-- The name rides in the index: lists that join an employee by number read it there.
CREATE INDEX IX_员工档案_工号 ON 员工档案 (工号, 姓名)
GO
CREATE TABLE 岗位员工new (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    员工代号 NVARCHAR(50) NOT NULL,
    岗位代号 NVARCHAR(50) NOT NULL,
    主要岗位 BIT NULL,
    入岗日期 DATETIME NULL,
    离岗日期 DATETIME NULL
)
GO
CREATE INDEX IX_岗位员工new_员工 ON 岗位员工new (员工代号)
GO
CREATE INDEX IX_岗位员工new_岗位 ON 岗位员工new (岗位代号)
GO
CREATE TABLE 岗位类别 (
    岗位类别编号 NVARCHAR(50) NOT NULL PRIMARY KEY,
    岗位类别名称 NVARCHAR(100) NULL,
    备注 NVARCHAR(1000) NULL,
    部门主管审批L INT NULL DEFAULT 0,
    部门主管审批X INT NULL DEFAULT 0,
    非阅处对象 INT NULL DEFAULT 0,
    岗位属性 NVARCHAR(50) NULL,
    CzyDH NVARCHAR(50) NULL,
    Updatedate NVARCHAR(50) NULL
)
GO
CREATE TABLE 岗位属性 (
    岗位属性 NVARCHAR(50) NOT NULL PRIMARY KEY,
    岗位属性名称 NVARCHAR(100) NULL,
    流水号 INT NULL
)
GO
CREATE TABLE 设置管理处 (
    GYD_ID INT IDENTITY(1,1) PRIMARY KEY,
    GYD_DH NVARCHAR(50) NOT NULL,
    GYD_Name NVARCHAR(200) NULL,
    GYD_Name_eng NVARCHAR(200) NULL,
    GYD_fzrName NVARCHAR(50) NULL,
    GYD_tel NVARCHAR(50) NULL,
    GYD_wxtel NVARCHAR(50) NULL,
    对应部门代号 NVARCHAR(50) NULL,
    传真 NVARCHAR(50) NULL,
    联系电话1 NVARCHAR(50) NULL,
    联系电话2 NVARCHAR(50) NULL,
    管理处基本情况 NVARCHAR(2000) NULL,
    开始日期 DATETIME NULL,
    终止日期 DATETIME NULL,
    办公地址 NVARCHAR(200) NULL,
    办公地址_eng NVARCHAR(200) NULL,
    结帐差额基数 DECIMAL(18,2) NULL,
    单位名称 NVARCHAR(200) NULL,
    开户银行 NVARCHAR(200) NULL,
    银行账号 NVARCHAR(100) NULL,
    不动产地址 NVARCHAR(200) NULL,
    不动产详细地址 NVARCHAR(200) NULL,
    czydh NVARCHAR(50) NULL,
    Updatedate NVARCHAR(50) NULL,
    商用物业 INT NULL,
    接口调用 INT NULL,
    编号字 INT NULL,
    起始编号 INT NULL,
    百望云机构代码 NVARCHAR(100) NULL
)
GO
