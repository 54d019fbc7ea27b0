-- Demo document types and kinds with their numbering rules and two sample-file entries.
INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '行政公文')
GO
INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('02', '内部通知')
GO
INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('03', '请示报告')
GO
INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 审批文件, 公用, 设置日期, 修改路径, 部门主管审批)
VALUES ('0101', '公司发文', '01', '多级', 1, 0, 1, 1, '2023-03-01 09:00:00', 0, 1)
GO
INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 审批文件, 公用, 设置日期, 修改路径, 部门主管审批)
VALUES ('0102', '部门发文', '01', '单级', 0, 0, 1, 0, '2023-03-01 09:05:00', 1, 0)
GO
INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 审批文件, 公用, 设置日期, 修改路径, 部门主管审批)
VALUES ('0201', '会议通知', '02', '单级', 0, 1, 0, 1, '2023-03-02 10:00:00', 0, 0)
GO
INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 审批文件, 公用, 设置日期, 修改路径, 部门主管审批)
VALUES ('0301', '费用请示', '03', '多级', 0, 0, 1, 1, '2023-03-03 11:00:00', 1, 1)
GO
INSERT INTO 编码规则 (编号, 名称, 文头, 是否部门简称, 是否含年, 是否含月, 流水号位数)
VALUES ('0101', '公司发文', '司发', 0, 1, 0, 4)
GO
INSERT INTO 编码规则 (编号, 名称, 文头, 是否部门简称, 是否含年, 是否含月, 流水号位数)
VALUES ('0102', '部门发文', '部发', 1, 1, 1, 3)
GO
INSERT INTO 编码规则 (编号, 名称, 文头, 是否部门简称, 是否含年, 是否含月, 流水号位数)
VALUES ('0201', '会议通知', '会通', 0, 1, 0, 3)
GO
INSERT INTO SystemSetup (Code, Value) VALUES ('自定义文件', '是')
GO
-- Sample-file descriptions only: their contents are uploaded through the screen
-- (no binary literal is written the same way on every database).
INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型, CzyDH, Updatedate)
SELECT ID, 文件编号, '发文格式说明', 'doc', '8001', '2023-03-01 09:30:00' FROM XZ文件名称 WHERE 文件编号 = '0101'
GO
INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型, CzyDH, Updatedate)
SELECT ID, 文件编号, '会议通知样张', 'txt', '8001', '2023-03-02 10:30:00' FROM XZ文件名称 WHERE 文件编号 = '0201'
GO
