-- Chart of accounts: the accounting subjects and the expense categories.
-- Other tables refer to a subject by its code 科目代号 and to a category by its name 类别.
CREATE TABLE 财务科目 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    科目代号 NVARCHAR(50) NOT NULL,
    科目名称 NVARCHAR(100) NULL,
    上级科目代号 NVARCHAR(50) NULL,
    预算 BIT NULL,
    非预算 BIT NULL,
    其他 BIT NULL,
    支出项 BIT NULL,
    费用类别 NVARCHAR(100) NULL,
    备注 NVARCHAR(500) NULL,
    CzyDH NVARCHAR(50) NULL,
    Updatedate DATETIME NULL,
    终止日期 DATETIME NULL
)
GO
CREATE INDEX IX_财务科目_科目代号 ON 财务科目 (科目代号)
GO
CREATE INDEX IX_财务科目_上级科目代号 ON 财务科目 (上级科目代号)
GO
CREATE TABLE 科目类别 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    类别 NVARCHAR(100) NOT NULL,
    税额科目 NVARCHAR(50) NULL,
    终止 BIT NOT NULL DEFAULT 0
)
GO
CREATE INDEX IX_科目类别_类别 ON 科目类别 (类别)
GO
