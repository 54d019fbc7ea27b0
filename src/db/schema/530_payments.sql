-- Payment methods: the forms in which residents pay their charges. A method with a
-- handling fee (手续费 = 1) has a rate and the posting subject of the fee
-- (对应科目 holds 财务科目.科目代号); both are null when there is no fee.
CREATE TABLE 收款方式列表 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    收款方式 NVARCHAR(50) NULL,
    手续费 BIT NULL,
    费率 DECIMAL(18,6) NULL,
    对应科目 NVARCHAR(50) NULL,
    备注 NVARCHAR(200) NULL
)
GO
