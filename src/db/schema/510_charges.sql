-- Charge items and the posting subject of a charge item per collection-period nature.
-- A charge item is found by its code DH everywhere (unique over the whole table,
-- deposit items included); 对应科目 and 应税科目 hold 财务科目.科目代号.
CREATE TABLE SetupSFXM (
    DH NVARCHAR(50) NULL,
    XM NVARCHAR(100) NULL,
    bz NVARCHAR(500) NULL,
    对应科目 NVARCHAR(50) NULL,
    显示名称 NVARCHAR(100) NULL,
    收费类别 NVARCHAR(50) NULL,
    票据类型 NVARCHAR(50) NULL,
    税率 DECIMAL(18,4) NULL,
    应税科目 NVARCHAR(50) NULL,
    押金 INT NULL,
    终止日期 DATETIME NULL
)
GO
-- Rows without a code stay outside the unique key.
CREATE UNIQUE INDEX UX_SetupSFXM_DH ON SetupSFXM (DH) WHERE DH IS NOT NULL
GO
CREATE INDEX IX_SetupSFXM_收费类别 ON SetupSFXM (收费类别)
GO
-- 性质: "收历年", "收当年", "预收当年", "预收明年", or an empty text for none.
-- The four columns named after the natures are kept for the billing programs.
CREATE TABLE 收款年月性质对应科目设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    收费项目代号 NVARCHAR(50) NULL,
    收费项目名称 NVARCHAR(100) NULL,
    性质 NVARCHAR(20) NULL,
    对应科目代号 NVARCHAR(50) NULL,
    收历年 INT NULL,
    收当年 INT NULL,
    预收当年 INT NULL,
    预收明年 INT NULL
)
GO
CREATE INDEX IX_收款年月性质对应科目设置_收费项目代号 ON 收款年月性质对应科目设置 (收费项目代号)
GO
