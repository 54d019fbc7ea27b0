-- Demo routes of the rental contracts: two with generated numbers (the second
-- terminated) and one with a typed number, the seal and document kind of the first
-- route, the departments the routes cover (one coverage ended), and the departments
-- the demo contract-affair handler serves.
INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 路径说明, 单级流转, 开始日期, 修改日期, 修改人, 主管, LSH, 印章名称, 对应行政文件编号, 对应行政文件名称) VALUES ('02-0001', '场地租赁合同会签', '02', '一般租赁', 0, '2026-01-06', '2026-01-06', '8001', 1, 1, '合同专用章', '0101', '公司发文')
GO
INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 路径说明, 单级流转, 开始日期, 修改日期, 修改人, 主管, LSH) VALUES ('02-0002', '短期场地租赁会签', '02', NULL, 1, '2026-01-06', '2026-02-10', '8001', 0, 2)
GO
UPDATE 合同会签路径设置 SET 终止日期 = '2026-02-10' WHERE 路径编号 = '02-0002'
GO
INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 路径说明, 单级流转, 开始日期, 修改日期, 修改人, 主管, LSH) VALUES ('ZL-长租', '长期租赁审批', '02', '租期三年以上', 0, '2026-01-08', '2026-01-08', '8001', 1, 0)
GO
INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('02-0001', '0102', '100015', 0, 1)
GO
INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('02-0001', '01', '100001', 1, 2)
GO
INSERT INTO 合同会签路径覆盖范围 (合同会签路径编号, 部门编号, 开始日期) VALUES ('01-0001', '0101', '2026-01-05')
GO
INSERT INTO 合同会签路径覆盖范围 (合同会签路径编号, 部门编号, 开始日期) VALUES ('01-0001', '0102', '2026-01-05')
GO
INSERT INTO 合同会签路径覆盖范围 (合同会签路径编号, 部门编号, 开始日期, 终止日期) VALUES ('01-0001', '0104', '2026-01-05', '2026-02-01')
GO
INSERT INTO 合同会签路径覆盖范围 (合同会签路径编号, 部门编号, 开始日期) VALUES ('02-0001', '0102', '2026-01-06')
GO
INSERT INTO 合同会签路径覆盖范围 (合同会签路径编号, 部门编号, 开始日期) VALUES ('ZL-长租', '0101', '2026-01-08')
GO
INSERT INTO 合同事务处理人覆盖部门 (处理人ID, 部门, 开始日期) SELECT MAX(ID), '0101', '2026-01-05' FROM 合同事务处理人
GO
INSERT INTO 合同事务处理人覆盖部门 (处理人ID, 部门, 开始日期) SELECT MAX(ID), '0102', '2026-01-05' FROM 合同事务处理人
GO
