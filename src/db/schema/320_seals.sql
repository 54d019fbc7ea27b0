-- Official seals, and the contract approval and countersign routes whose seal the
-- seal choice sets.
-- The picture column comes last so that reading a seal's other columns never walks
-- through its picture bytes.
CREATE TABLE XZ印章设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    编号 NVARCHAR(15) NULL,
    名称 NVARCHAR(100) NULL,
    高度 DECIMAL(18,2) NULL,
    宽度 DECIMAL(18,2) NULL,
    部门 NVARCHAR(50) NULL,
    岗位 NVARCHAR(50) NULL,
    作废日期 DATETIME NULL,
    作废原因 NVARCHAR(500) NULL,
    已销毁 BIT NULL,
    销毁日期 DATETIME NULL,
    销毁人 NVARCHAR(50) NULL,
    文件 VARBINARY(MAX) NULL
)
GO
CREATE INDEX IX_XZ印章设置_名称 ON XZ印章设置 (名称)
GO
CREATE INDEX IX_XZ印章设置_编号 ON XZ印章设置 (编号)
GO
CREATE INDEX IX_XZ印章设置_部门 ON XZ印章设置 (部门)
GO
CREATE TABLE 合同会签路径设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    路径编号 NVARCHAR(60) NULL,
    路径名称 NVARCHAR(100) NULL,
    合同类型编号 NVARCHAR(50) NULL,
    路径说明 NVARCHAR(500) NULL,
    单级流转 BIT NULL,
    开始日期 DATETIME NULL,
    终止日期 DATETIME NULL,
    修改日期 DATETIME NULL,
    修改人 NVARCHAR(50) NULL,
    主管 BIT NULL,
    LSH INT NULL,
    印章名称 NVARCHAR(100) NULL,
    对应行政文件编号 NVARCHAR(50) NULL,
    对应行政文件名称 NVARCHAR(100) NULL
)
GO
CREATE INDEX IX_合同会签路径设置_路径编号 ON 合同会签路径设置 (路径编号)
GO
CREATE INDEX IX_合同会签路径设置_合同类型编号 ON 合同会签路径设置 (合同类型编号)
GO
