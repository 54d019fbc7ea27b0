-- Name/value settings of the invoicing interfaces (the e-invoice and scan-to-pay
-- interface addresses).
CREATE TABLE 系统设置表 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    名称 NVARCHAR(100) NOT NULL,
    值 NVARCHAR(2000) NULL
)
GO
