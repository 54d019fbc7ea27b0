-- The departments covered by a contract approval and countersign route and by a
-- contract-affair handler, and the rule that a route number names one route only
-- (rows without a number, which other programs may keep, are left out of it).
CREATE UNIQUE INDEX UX_合同会签路径设置_路径编号 ON 合同会签路径设置 (路径编号) WHERE 路径编号 IS NOT NULL
GO
CREATE TABLE 合同会签路径覆盖范围 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    合同会签路径编号 NVARCHAR(60) NULL,
    部门编号 NVARCHAR(50) NULL,
    开始日期 DATETIME NULL,
    终止日期 DATETIME NULL
)
GO
CREATE INDEX IX_合同会签路径覆盖范围_合同会签路径编号 ON 合同会签路径覆盖范围 (合同会签路径编号)
GO
CREATE TABLE 合同事务处理人覆盖部门 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    处理人ID INT NULL,
    部门 NVARCHAR(50) NULL,
    开始日期 DATETIME NULL,
    终止日期 DATETIME NULL
)
GO
CREATE INDEX IX_合同事务处理人覆盖部门_处理人ID ON 合同事务处理人覆盖部门 (处理人ID)
GO
