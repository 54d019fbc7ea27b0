-- Demo detail items of two budget systems, subjects from the demo chart of accounts;
-- the totals are computed by formulas over the items below them (R<n>E = the n-th
-- item of the system's list).
INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, 对应数据名称, 月度预算输入方式, 起始日期, 备注, CzyDH, updatedate) SELECT ID, 1, '6602', '管理费用', 1, '支出(报销)管理', NULL, NULL, '按月输入', '2024-01-01', NULL, '8001', '2024/01/03 09:00:00' FROM 预算体系索引 WHERE 体系编号 = 'YS01'
GO
INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, 对应数据名称, 月度预算输入方式, 起始日期, 备注, CzyDH, updatedate) SELECT ID, 2, '660201', '办公费', 1, '支出(报销)管理', 'SJ03', '报销费用支出', '按月输入', '2024-01-01', NULL, '8001', '2024/01/03 09:00:00' FROM 预算体系索引 WHERE 体系编号 = 'YS01'
GO
INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, 对应数据名称, 月度预算输入方式, 起始日期, 备注, CzyDH, updatedate) SELECT ID, 3, '66020101', '总经理办公室', 0, '支出(报销)管理', 'SJ03', '报销费用支出', '按月输入', '2024-01-01', NULL, '8001', '2024/01/03 09:00:00' FROM 预算体系索引 WHERE 体系编号 = 'YS01'
GO
INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, 对应数据名称, 月度预算输入方式, 起始日期, 备注, CzyDH, updatedate) SELECT ID, 4, '66020102', '财务部', 0, '支出(报销)管理', 'SJ03', '报销费用支出', '平均分摊', '2024-01-01', NULL, '8001', '2024/01/03 09:00:00' FROM 预算体系索引 WHERE 体系编号 = 'YS01'
GO
INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, 对应数据名称, 月度预算输入方式, 起始日期, 备注, CzyDH, updatedate) SELECT ID, 5, '660202', '差旅费', 0, '支出(报销)管理', 'SJ03', '报销费用支出', '按月输入', '2024-01-01', NULL, '8001', '2024/01/03 09:00:00' FROM 预算体系索引 WHERE 体系编号 = 'YS01'
GO
INSERT INTO 公式表 (体系明细ID, 公式, 起始日期, CzyDH, updatedate) SELECT D.ID, 'R2E+R3E', '2024-01-03', '8001', '2024/01/03 09:00:00' FROM 预算体系明细表 D INNER JOIN 预算体系索引 S ON D.体系ID = S.ID WHERE S.体系编号 = 'YS01' AND D.明细科目代号 = '6602'
GO
INSERT INTO 公式表 (体系明细ID, 公式, 起始日期, CzyDH, updatedate) SELECT D.ID, 'R4E+R5E', '2024-01-03', '8001', '2024/01/03 09:00:00' FROM 预算体系明细表 D INNER JOIN 预算体系索引 S ON D.体系ID = S.ID WHERE S.体系编号 = 'YS01' AND D.明细科目代号 = '660201'
GO
INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, 对应数据名称, 月度预算输入方式, 起始日期, 备注, CzyDH, updatedate) SELECT ID, 1, '6001', '主营业务收入', 1, '收入管理系统', NULL, NULL, '按月输入', '2024-01-01', NULL, '8001', '2024/01/03 09:00:00' FROM 预算体系索引 WHERE 体系编号 = 'YS02'
GO
INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, 对应数据名称, 月度预算输入方式, 起始日期, 备注, CzyDH, updatedate) SELECT ID, 2, '600101', '住宅物业服务收入', 0, '收入管理系统', 'SJ01', '物业管理费收入', '按月输入', '2024-01-01', NULL, '8001', '2024/01/03 09:00:00' FROM 预算体系索引 WHERE 体系编号 = 'YS02'
GO
INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, 对应数据名称, 月度预算输入方式, 起始日期, 备注, CzyDH, updatedate) SELECT ID, 3, '600103', '停车服务收入', 0, '收入管理系统', 'SJ02', '停车费收入', '平均分摊', '2024-01-01', NULL, '8001', '2024/01/03 09:00:00' FROM 预算体系索引 WHERE 体系编号 = 'YS02'
GO
INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, 对应数据名称, 月度预算输入方式, 起始日期, 备注, CzyDH, updatedate) SELECT ID, 4, '6401', '主营业务成本', 1, '支出(报销)管理', NULL, NULL, '按月输入', '2024-01-01', NULL, '8001', '2024/01/03 09:00:00' FROM 预算体系索引 WHERE 体系编号 = 'YS02'
GO
INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, 对应数据名称, 月度预算输入方式, 起始日期, 备注, CzyDH, updatedate) SELECT ID, 5, '6401010101', '人工费用', 0, '支出(报销)管理', 'SJ04', '人工成本', '平均分摊', '2024-01-01', NULL, '8001', '2024/01/03 09:00:00' FROM 预算体系索引 WHERE 体系编号 = 'YS02'
GO
INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, 对应数据名称, 月度预算输入方式, 起始日期, 备注, CzyDH, updatedate) SELECT ID, 6, '6401010102', '清洁费', 0, '支出(报销)管理', 'SJ03', '报销费用支出', '按月输入', '2024-01-01', NULL, '8001', '2024/01/03 09:00:00' FROM 预算体系索引 WHERE 体系编号 = 'YS02'
GO
INSERT INTO 预算体系明细表 (体系ID, 序, 明细科目代号, 科目名称, 是否有公式, 数据来源, 对应数据代号, 对应数据名称, 月度预算输入方式, 起始日期, 备注, CzyDH, updatedate) SELECT ID, 7, '6401010103', '绿化费', 0, '支出(报销)管理', 'SJ03', '报销费用支出', '按月输入', '2024-01-01', NULL, '8001', '2024/01/03 09:00:00' FROM 预算体系索引 WHERE 体系编号 = 'YS02'
GO
INSERT INTO 公式表 (体系明细ID, 公式, 起始日期, CzyDH, updatedate) SELECT D.ID, 'R2E+R3E', '2024-01-03', '8001', '2024/01/03 09:00:00' FROM 预算体系明细表 D INNER JOIN 预算体系索引 S ON D.体系ID = S.ID WHERE S.体系编号 = 'YS02' AND D.明细科目代号 = '6001'
GO
INSERT INTO 公式表 (体系明细ID, 公式, 起始日期, CzyDH, updatedate) SELECT D.ID, 'R5E+R6E+R7E', '2024-01-03', '8001', '2024/01/03 09:00:00' FROM 预算体系明细表 D INNER JOIN 预算体系索引 S ON D.体系ID = S.ID WHERE S.体系编号 = 'YS02' AND D.明细科目代号 = '6401'
GO
