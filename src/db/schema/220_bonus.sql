-- Bonus approval flows: one header per flow with the departments that submit
-- through it, and the ordered approval steps of each flow (linked by the flow code).
CREATE TABLE 奖金类审批流程设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    编号 NVARCHAR(50) NOT NULL,
    提交部门 NVARCHAR(MAX) NULL,
    流水号 INT NULL
)
GO
-- Two consoles saving a new flow at once can never store the same code.
CREATE UNIQUE INDEX UX_奖金类审批流程设置_编号 ON 奖金类审批流程设置 (编号)
GO
CREATE TABLE 奖金类审批流程详细 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    编号 NVARCHAR(50) NOT NULL,
    序 INT NULL,
    部门 NVARCHAR(50) NULL,
    岗位 NVARCHAR(50) NULL
)
GO
CREATE INDEX IX_奖金类审批流程详细_编号 ON 奖金类审批流程详细 (编号, 序)
GO
