-- Invoicing terminals of two management-office departments: one with a paper and an
-- e-invoice terminal, one with an e-invoice terminal only.
INSERT INTO 开票部门对应开票终端设置 (部门代号, 部门名称, 管理处代码, 管理处名称, 开票终端代码, 百望云机构代码, 百望云机构名称,
    开户银行及账号, 营业地址及电话, 开票机器地点, 电票终端代码, 启用日期, 删除日期, CzyDH, Updatedate)
VALUES ('010804', '华东第1管理处', 'GL01', '华东第1管理处项目', '0012', 'BW310001', '华东第1管理处',
    '中国工商银行上海金桥支行 1001234509000123456', '华东第1管理处服务中心 0755-86000001', '服务中心前台', 'DP0012',
    '2024-01-02 09:00:00', NULL, '8001', '2024-01-02 09:00:00')
GO
INSERT INTO 开票部门对应开票终端设置 (部门代号, 部门名称, 管理处代码, 管理处名称, 开票终端代码, 百望云机构代码, 百望云机构名称,
    开户银行及账号, 营业地址及电话, 开票机器地点, 电票终端代码, 启用日期, 删除日期, CzyDH, Updatedate)
VALUES ('010805', '华东第2管理处', 'GL02', '华东第2管理处项目', NULL, 'BW310002', '华东第2管理处',
    '招商银行上海世纪大道支行 121900001110201', '华东第2管理处服务中心 0755-86000002', NULL, 'DP0013',
    '2024-01-03 10:30:00', NULL, '8001', '2024-01-03 10:30:00')
GO
-- The taxpayer data of the invoicing company. The service account (key, secret, salt,
-- user and password) is left for the administrator to enter.
INSERT INTO 开票服务器及纳税人设置 (开票服务器域名, 纳税人识别号, 纳税人名称, 纳税人地址电话, 纳税人银行账号, 百望云机构代码, CzyDH, Updatedate)
VALUES ('https://openapi.example.invalid/router/rest', '91310000MA1DEMO01X', 'Corvane物业服务有限公司',
    '上海市浦东新区金桥路88号 021-58860000', '中国工商银行上海金桥支行 1001234509000000001', 'BW310000', '8001', '2024-01-02 09:00:00')
GO
