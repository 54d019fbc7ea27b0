-- Demo document types and kinds with their numbering rules and two sample files.
INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES (N'01', N'行政公文')
GO
INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES (N'02', N'内部通知')
GO
INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES (N'03', N'请示报告')
GO
INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 审批文件, 公用, 设置日期, 修改路径, 部门主管审批)
VALUES (N'0101', N'公司发文', N'01', N'多级', 1, 0, 1, 1, '2023-03-01 09:00:00', 0, 1)
GO
INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 审批文件, 公用, 设置日期, 修改路径, 部门主管审批)
VALUES (N'0102', N'部门发文', N'01', N'单级', 0, 0, 1, 0, '2023-03-01 09:05:00', 1, 0)
GO
INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 审批文件, 公用, 设置日期, 修改路径, 部门主管审批)
VALUES (N'0201', N'会议通知', N'02', N'单级', 0, 1, 0, 1, '2023-03-02 10:00:00', 0, 0)
GO
INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 是否公告, 是否通知, 审批文件, 公用, 设置日期, 修改路径, 部门主管审批)
VALUES (N'0301', N'费用请示', N'03', N'多级', 0, 0, 1, 1, '2023-03-03 11:00:00', 1, 1)
GO
INSERT INTO 编码规则 (编号, 名称, 文头, 是否部门简称, 是否含年, 是否含月, 流水号位数)
VALUES (N'0101', N'公司发文', N'司发', 0, 1, 0, 4)
GO
INSERT INTO 编码规则 (编号, 名称, 文头, 是否部门简称, 是否含年, 是否含月, 流水号位数)
VALUES (N'0102', N'部门发文', N'部发', 1, 1, 1, 3)
GO
INSERT INTO 编码规则 (编号, 名称, 文头, 是否部门简称, 是否含年, 是否含月, 流水号位数)
VALUES (N'0201', N'会议通知', N'会通', 0, 1, 0, 3)
GO
INSERT INTO SystemSetup (Code, Value) VALUES (N'自定义文件', N'是')
GO
INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型, 模板内容, CzyDH, Updatedate)
SELECT ID, 文件编号, N'发文格式说明', N'txt', CAST('Company document: title, number, body, seal.' AS VARBINARY(MAX)), N'8001', '2023-03-01 09:30:00'
FROM XZ文件名称 WHERE 文件编号 = N'0101'
GO
