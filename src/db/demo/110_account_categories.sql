-- Subjects assigned to the demo expense categories and a few invoice subjects with their accounting subjects.
INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES ('办公费', '660201', '办公费')
GO
INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES ('办公费', '66020101', '总经理办公室')
GO
INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES ('办公费', '66020102', '财务部')
GO
INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES ('差旅费', '660202', '差旅费')
GO
INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES ('差旅费', '66020201', '总经理办公室')
GO
INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES ('业务招待费', '660203', '业务招待费')
GO
INSERT INTO 科目类别对应科目 (类别, 科目代号, 科目名称) VALUES ('人工成本', '660204', '管理人员工资')
GO
INSERT INTO 票据科目转换 (发票科目代号, 发票科目名称, 会计科目代号, 会计科目名称, 备注, CzyDH, Updatedate) VALUES ('01', '办公用品', '660201', '办公费', '增值税专用发票', '8001', '2026/01/05 09:00:00')
GO
INSERT INTO 票据科目转换 (发票科目代号, 发票科目名称, 会计科目代号, 会计科目名称, 备注, CzyDH, Updatedate) VALUES ('02', '差旅住宿', '660202', '差旅费', '', '8001', '2026/01/05 09:00:00')
GO
INSERT INTO 票据科目转换 (发票科目代号, 发票科目名称, 会计科目代号, 会计科目名称, 备注, CzyDH, Updatedate) VALUES ('03', '餐饮服务', '660203', '业务招待费', '普通发票', '8001', '2026/01/05 09:00:00')
GO
