-- Permission groups, the positions bound to them, their menu grants and the
-- module and menu tree the grants are made from.
CREATE TABLE [Group] (
    UniqueID INT IDENTITY(1,1) PRIMARY KEY,
    GroupID NVARCHAR(10) NOT NULL,
    GroupName NVARCHAR(100) NULL,
    Memo NVARCHAR(500) NULL,
    FileLevel INT NULL,
    CzyDH NVARCHAR(50) NULL,
    Updatedate NVARCHAR(50) NULL
)
GO
CREATE TABLE 岗位权限设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    组代号 NVARCHAR(10) NOT NULL,
    岗位代号 NVARCHAR(50) NOT NULL,
    授权 INT NULL
)
GO
CREATE INDEX IX_岗位权限设置_岗位 ON 岗位权限设置 (岗位代号)
GO
CREATE INDEX IX_岗位权限设置_组 ON 岗位权限设置 (组代号)
GO
CREATE TABLE GroupPrivilege (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    GroupID NVARCHAR(10) NOT NULL,
    FormName NVARCHAR(100) NULL,
    Memo NVARCHAR(100) NULL,
    Popedom BIT NULL,
    czydh NVARCHAR(50) NULL,
    updatedate NVARCHAR(50) NULL
)
GO
CREATE INDEX IX_GroupPrivilege_Group ON GroupPrivilege (GroupID)
GO
CREATE TABLE ApplicationModule (
    UniqueID INT IDENTITY(1,1) PRIMARY KEY,
    ApplicationModuleID NVARCHAR(100) NULL,
    Name NVARCHAR(100) NULL,
    SuperiorModuleID NVARCHAR(100) NULL,
    Memo NVARCHAR(100) NULL
)
GO
