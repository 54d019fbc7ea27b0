-- Urgency levels of administrative documents with their handling time limits and
-- exempt positions, the two urgency time periods, and the auxiliary options of a
-- document kind.
CREATE TABLE XZ紧急程度 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    紧急程度 NVARCHAR(50) NOT NULL,
    时限 FLOAT NULL,
    岗位 NVARCHAR(MAX) NULL,
    岗位编号 NVARCHAR(MAX) NULL,
    序 INT NULL
)
GO
CREATE UNIQUE INDEX IX_XZ紧急程度_紧急程度 ON XZ紧急程度 (紧急程度)
GO
CREATE TABLE 紧急程度时间段设置 (
    名称 NVARCHAR(20) NOT NULL PRIMARY KEY,
    时间长度 INT NULL,
    岗位 NVARCHAR(50) NULL
)
GO
CREATE TABLE XZ文件辅助选项 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    文件编号 NVARCHAR(50) NULL,
    选项 NVARCHAR(200) NULL
)
GO
CREATE INDEX IX_XZ文件辅助选项_文件编号 ON XZ文件辅助选项 (文件编号)
GO
