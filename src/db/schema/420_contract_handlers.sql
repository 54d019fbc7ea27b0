CREATE TABLE 合同类型对应标的模板 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    合同类型编号 NVARCHAR(50) NULL,
    标的名称 NVARCHAR(200) NULL,
    计量单位 NVARCHAR(50) NULL,
    标的数量 FLOAT NULL,
    标的单价 FLOAT NULL,
    标的金额 FLOAT NULL,
    标的备注 NVARCHAR(500) NULL,
    Updatedate DATETIME NULL,
    CzyDH NVARCHAR(50) NULL
)
GO
CREATE INDEX IX_合同类型对应标的模板_合同类型编号 ON 合同类型对应标的模板 (合同类型编号)
GO
CREATE INDEX IX_合同事务处理人_部门 ON 合同事务处理人 (部门)
GO
