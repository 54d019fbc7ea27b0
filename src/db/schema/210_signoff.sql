-- Sign-off request flows: one header row per flow and its ordered approval nodes.
-- A node belongs to its flow through the flow's code.
CREATE TABLE 签报流程 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    流程代号 NVARCHAR(50) NOT NULL,
    流程名称 NVARCHAR(200) NULL,
    签报类别 NVARCHAR(50) NULL,
    部门类别 NVARCHAR(50) NULL,
    设置日期 DATETIME NULL,
    终止日期 DATETIME NULL
)
GO
CREATE UNIQUE INDEX UX_签报流程_流程代号 ON 签报流程 (流程代号)
GO
CREATE INDEX IX_签报流程_签报类别 ON 签报流程 (签报类别)
GO
CREATE TABLE 签报流程设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    流程代号 NVARCHAR(50) NOT NULL,
    部门编号 NVARCHAR(50) NULL,
    岗位编号 NVARCHAR(50) NULL,
    顺序 INT NULL,
    签报类型名称 NVARCHAR(50) NULL,
    备注 NVARCHAR(500) NULL
)
GO
CREATE INDEX IX_签报流程设置_流程代号 ON 签报流程设置 (流程代号)
GO
