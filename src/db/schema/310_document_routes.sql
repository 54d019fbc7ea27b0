-- Default routing steps of a document kind, and the departments allowed to use a kind.
CREATE TABLE XZ文件默认流转路径设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    文件编号 NVARCHAR(50) NULL,
    部门编号 NVARCHAR(50) NULL,
    岗位编号 NVARCHAR(50) NULL,
    环节序号 INT NULL,
    单级流转 BIT NULL,
    需要回复 BIT NULL
)
GO
CREATE INDEX IX_XZ文件默认流转路径设置_文件编号 ON XZ文件默认流转路径设置 (文件编号, 环节序号)
GO
CREATE TABLE 文件使用部门设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    文件编号 NVARCHAR(50) NULL,
    部门 NVARCHAR(50) NULL
)
GO
CREATE INDEX IX_文件使用部门设置_文件编号 ON 文件使用部门设置 (文件编号)
GO
