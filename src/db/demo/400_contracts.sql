-- Demo contract types in the three categories (one not public, with its usage
-- departments), their approval routes with steps (one step by step, one single
-- level), a contract-affair handler with two of the types, and two contracts that
-- keep their types from being deleted.
INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目, 字, 公用) VALUES ('01', '物业服务合同', '收款合同', '6001', 'WF', 1)
GO
INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目, 字, 公用) VALUES ('02', '场地租赁合同', '收款合同', '6051', 'ZL', 1)
GO
INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目, 字, 公用) VALUES ('03', '采购合同', '付款合同', '2202', 'CG', 1)
GO
INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目, 字, 公用) VALUES ('04', '工程维修合同', '付款合同', '6602', 'GC', 0)
GO
INSERT INTO 合同类型 (合同类型编号, 合同类型, 合同类别, 对应科目, 字, 公用) VALUES ('05', '保密协议', '其他', NULL, 'BM', NULL)
GO
INSERT INTO 合同使用部门设置 (合同类型编号, 部门) VALUES ('04', '0104')
GO
INSERT INTO 合同使用部门设置 (合同类型编号, 部门) VALUES ('04', '0102')
GO
INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 路径说明, 单级流转, 开始日期, 修改日期, 修改人, 主管, LSH) VALUES ('01-0001', '物业服务合同会签', '01', '', 0, '2026-01-05', '2026-01-05', '8001', 1, 1)
GO
INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 路径说明, 单级流转, 开始日期, 修改日期, 修改人, 主管, LSH) VALUES ('03-0001', '采购合同会签', '03', '', 1, '2026-01-05', '2026-01-05', '8001', 0, 1)
GO
INSERT INTO 合同会签路径设置 (路径编号, 路径名称, 合同类型编号, 路径说明, 单级流转, 开始日期, 修改日期, 修改人, 主管, LSH) VALUES ('04-0001', '工程维修合同审批', '04', '', 0, '2026-01-05', '2026-01-05', '8001', 1, 1)
GO
INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('01-0001', '0102', '100015', 0, 1)
GO
INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('01-0001', '0101', '100003', 0, 2)
GO
INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('01-0001', '01', '100001', 1, 3)
GO
INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('03-0001', '0101', '100003', 1, 0)
GO
INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('03-0001', '0102', '100015', 0, 0)
GO
INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('04-0001', '0102', '100015', 0, 1)
GO
INSERT INTO 合同类型流转路径设置 (路径编号, 部门编号, 岗位编号, 决策权, 环节序号) VALUES ('04-0001', '01', '100001', 1, 2)
GO
INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES ('0101', '100003', 1, 1, '2026-01-05')
GO
INSERT INTO 合同事务处理人合同类型授权 (处理人ID, 合同类型, 开始日期) SELECT MAX(ID), '01', '2026-01-05' FROM 合同事务处理人
GO
INSERT INTO 合同事务处理人合同类型授权 (处理人ID, 合同类型, 开始日期) SELECT MAX(ID), '03', '2026-01-05' FROM 合同事务处理人
GO
INSERT INTO 合同信息 (合同编号, 合同名称, 合同类型) VALUES ('WF2026001', '锦绣花园物业服务合同', '01')
GO
INSERT INTO 合同信息 (合同编号, 合同名称, 合同类型) VALUES ('CG2026001', '办公用品采购合同', '03')
GO
