-- Payment methods (POS payments carry a handling fee) and two more deposit items.
INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目, 备注) VALUES ('现金', 0, NULL, NULL, NULL)
GO
INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目, 备注) VALUES ('支票', 0, NULL, NULL, '转账支票')
GO
INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目, 备注) VALUES ('POS机', 1, 0.006, '660302', '刷卡手续费由银行按月扣收')
GO
INSERT INTO 收款方式列表 (收款方式, 手续费, 费率, 对应科目, 备注) VALUES ('网络支付', 0, NULL, NULL, NULL)
GO
INSERT INTO SetupSFXM (DH, XM, bz, 对应科目, 显示名称, 收费类别, 票据类型, 税率, 应税科目, 押金, 终止日期) VALUES ('16', '门禁卡押金', '退卡时退还', '2241', '门禁卡押金', '押金', '收据', 0, NULL, 1, NULL)
GO
INSERT INTO SetupSFXM (DH, XM, bz, 对应科目, 显示名称, 收费类别, 票据类型, 税率, 应税科目, 押金, 终止日期) VALUES ('17', '车位租赁押金', NULL, '2241', '车位押金', '押金', '收据', 0, NULL, 1, NULL)
GO
