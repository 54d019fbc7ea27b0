INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 说明, 类别, 行数, 无票据编号)
VALUES ('01', '增值税普通发票', 0, 0, 50, 100000, '物业服务费、水电费等', '发票', 8, 0)
GO
INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 说明, 类别, 行数, 无票据编号)
VALUES ('02', '增值税专用发票', 0, 0, 25, 1000000, '一般纳税人客户', '发票', 8, 0)
GO
INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 说明, 类别, 行数, 无票据编号)
VALUES ('03', '定额发票（10元）', 1, 10, 100, 10, '临时停车费', '发票', 0, 0)
GO
INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 说明, 类别, 行数, 无票据编号)
VALUES ('04', '定额发票（50元）', 1, 50, 100, 50, NULL, '发票', 0, 0)
GO
INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 说明, 类别, 行数, 无票据编号)
VALUES ('05', '收款收据', 0, 0, 50, 0, '押金、代收代付款', '收据', 5, 0)
GO
INSERT INTO 票据类型 (票据类型代号, 票据类型, 定额, 面值, 份数, 最大额, 说明, 类别, 行数, 无票据编号)
VALUES ('06', '停车定额收据', 1, 5, 200, 5, '临时停车（无编号入库）', '收据', 0, 1)
GO
INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('01', '住宅')
GO
INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('02', '商铺')
GO
INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('03', '写字楼')
GO
INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('04', '公寓')
GO
INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('05', '车位')
GO
INSERT INTO FWXZK (FWXZ_DH, FWXZ_XZ) VALUES ('06', '仓库')
GO
