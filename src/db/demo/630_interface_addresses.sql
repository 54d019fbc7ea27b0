INSERT INTO 系统设置表 (名称, 值) VALUES (N'电子发票接口URL', N'https://einvoice.example.invalid/api/v1')
GO
