-- Property-data lock of the management offices: one row per office, found by the
-- office's code.
CREATE TABLE 房产信息编辑设定 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    管理处 NVARCHAR(50) NOT NULL,
    锁定 INT NOT NULL DEFAULT 0,
    日期 DATETIME NULL,
    设置人 NVARCHAR(50) NULL,
    CzyDH NVARCHAR(50) NULL,
    UpdateDate DATETIME NULL
)
GO
CREATE INDEX IX_房产信息编辑设定_管理处 ON 房产信息编辑设定 (管理处)
GO
CREATE INDEX IX_设置管理处_GYD_DH ON 设置管理处 (GYD_DH)
GO
