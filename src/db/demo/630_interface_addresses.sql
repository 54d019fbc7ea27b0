INSERT INTO 系统设置表 (名称, 值) VALUES ('电子发票接口URL', 'https://einvoice.example.invalid/api/v1')
GO
