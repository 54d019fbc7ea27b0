-- The tax-control invoicing item of a charge item at a management office: the taxable
-- subject, the number and name of the matching item on the office's tax-control
-- device, the tax rate in percent (a text of digits with at most one point) and the
-- VAT special-management text, the specific-constraint type code and the zero-rate
-- flag. 管理处 is a 设置管理处.GYD_DH, DH a SetupSFXM.DH, 应税科目 a 财务科目.科目代号.
CREATE TABLE 税控盘收费项目设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    管理处 NVARCHAR(50) NULL,
    DH NVARCHAR(50) NULL,
    应税科目 NVARCHAR(50) NULL,
    SKDH NVARCHAR(MAX) NULL,
    SKXM NVARCHAR(MAX) NULL,
    税率 NVARCHAR(MAX) NULL,
    增值税特殊管理 NVARCHAR(50) NULL,
    特定约束类型代码 NVARCHAR(10) NULL,
    零税率标识 NVARCHAR(10) NULL
)
GO
CREATE INDEX IX_税控盘收费项目设置_管理处 ON 税控盘收费项目设置 (管理处)
GO
