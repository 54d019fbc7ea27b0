-- Subjects assigned to an expense category, and the conversion of invoice subjects to
-- accounting subjects. A category is referred to by its name 类别, a subject by its code.
CREATE TABLE 科目类别对应科目 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    类别 NVARCHAR(100) NOT NULL,
    科目代号 NVARCHAR(50) NOT NULL,
    科目名称 NVARCHAR(100) NULL
)
GO
CREATE INDEX IX_科目类别对应科目_类别 ON 科目类别对应科目 (类别)
GO
CREATE TABLE 票据科目转换 (
    发票科目代号 NVARCHAR(50) NOT NULL,
    发票科目名称 NVARCHAR(100) NULL,
    会计科目代号 NVARCHAR(50) NULL,
    会计科目名称 NVARCHAR(100) NULL,
    备注 NVARCHAR(500) NULL,
    CzyDH NVARCHAR(50) NULL,
    Updatedate NVARCHAR(30) NULL
)
GO
CREATE INDEX IX_票据科目转换_发票科目代号 ON 票据科目转换 (发票科目代号)
GO
