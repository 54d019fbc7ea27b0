-- The demo offices in full: project type, people, telephones, bank and real-estate
-- addresses, and the property-data lock of some of them.
UPDATE 设置管理处 SET GYD_Name_eng = 'Huadong Office 1 Project', GYD_fzrName = '周建华', GYD_tel = '021-58860001',
    GYD_wxtel = '021-58860002', 传真 = '021-58860009', 联系电话2 = '13916600001',
    管理处基本情况 = '住宅小区，共十二栋高层，建筑面积约二十万平方米。', 办公地址_eng = 'No. 88 Jinqiao Road, Shanghai',
    结帐差额基数 = 0.5, 开户银行 = '中国工商银行上海金桥支行 1001234509000123456', 银行账号 = '1001234509000123456',
    不动产地址 = '上海市浦东新区金桥路88号', 不动产详细地址 = '上海市浦东新区金桥路88号1-12幢', 商用物业 = 0, 接口调用 = 1,
    czydh = '8001', Updatedate = '2024/01/02 09:00:00'
WHERE GYD_DH = 'GL01'
GO
UPDATE 设置管理处 SET GYD_Name_eng = 'Huadong Office 2 Project', GYD_fzrName = '李秀梅', GYD_tel = '021-58870001',
    GYD_wxtel = '021-58870002', 传真 = '021-58870009', 联系电话2 = '13916600002',
    管理处基本情况 = '写字楼与裙楼商铺。', 办公地址_eng = 'No. 100 Century Avenue, Shanghai',
    结帐差额基数 = 1, 开户银行 = '招商银行上海世纪大道支行 121900001110201', 银行账号 = '121900001110201',
    不动产地址 = '上海市浦东新区世纪大道100号', 不动产详细地址 = '上海市浦东新区世纪大道100号A座', 商用物业 = 1, 接口调用 = 0,
    czydh = '8001', Updatedate = '2024/01/02 09:00:00'
WHERE GYD_DH = 'GL02'
GO
UPDATE 设置管理处 SET GYD_Name_eng = 'Huadong Office 3 Project', GYD_fzrName = '王国平', GYD_tel = '021-58880001',
    GYD_wxtel = '021-58880002', 传真 = NULL, 联系电话2 = NULL,
    管理处基本情况 = '公共租赁住房。', 结帐差额基数 = 0.1,
    开户银行 = '中国建设银行上海浦东分行 3105 0161 3600 0000 1234', 银行账号 = NULL,
    不动产地址 = '上海市浦东新区张杨路500号', 商用物业 = 2,
    czydh = '8001', Updatedate = '2024/01/02 09:00:00'
WHERE GYD_DH = 'GL03'
GO
UPDATE 设置管理处 SET GYD_fzrName = '项目经理', GYD_tel = '0755-86000000', GYD_wxtel = '0755-86000001', 商用物业 = 0,
    结帐差额基数 = 0.5, 接口调用 = 0
WHERE GYD_fzrName IS NULL
GO
INSERT INTO 房产信息编辑设定 (管理处, 锁定, 日期, 设置人, CzyDH, UpdateDate)
VALUES ('GL01', 1, '2024-01-02 09:00:00', '陈启明', '8001', '2024-01-02 09:00:00')
GO
INSERT INTO 房产信息编辑设定 (管理处, 锁定, 日期, 设置人, CzyDH, UpdateDate)
VALUES ('GL02', 0, '2024-01-02 09:00:00', '陈启明', '8001', '2024-03-15 14:30:00')
GO
