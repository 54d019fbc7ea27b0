-- Demo contract-affair handlers (one ended, one on a vacant position, one covering
-- departments) and the template subject-matter lines of two contract types.
INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) SELECT 职能部门代号, 岗位代号, 1, 0, '2026-01-08' FROM 岗位信息new WHERE 岗位代号 = '100005'
GO
INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期, 终止日期) SELECT 职能部门代号, 岗位代号, 1, 1, '2025-03-01', '2026-02-01' FROM 岗位信息new WHERE 岗位代号 = '100007'
GO
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号, 起始日期, 非本部门制单) VALUES ('109001', '合同管理员', '0101', '02', NULL, '2026-01-01', 0)
GO
INSERT INTO 合同事务处理人 (部门, 岗位, 起草, 查看, 开始日期) VALUES ('0101', '109001', 0, 1, '2026-01-09')
GO
INSERT INTO 合同事务处理人覆盖部门 (处理人ID, 部门, 开始日期) SELECT MAX(ID), '0102', '2026-01-08' FROM 合同事务处理人 WHERE 岗位 = '100005'
GO
INSERT INTO 合同类型对应标的模板 (合同类型编号, 标的名称, 计量单位, 标的数量, 标的单价, 标的金额, 标的备注, Updatedate, CzyDH) VALUES ('01', '物业管理服务', '平方米', 12000, 3.5, 42000, '按月结算', '2026-01-05 09:00:00', '管理员')
GO
INSERT INTO 合同类型对应标的模板 (合同类型编号, 标的名称, 计量单位, 标的数量, 标的单价, 标的金额, 标的备注, Updatedate, CzyDH) VALUES ('01', '公共区域保洁', '项', 1, NULL, NULL, NULL, '2026-01-05 09:05:00', '管理员')
GO
INSERT INTO 合同类型对应标的模板 (合同类型编号, 标的名称, 计量单位, 标的数量, 标的单价, 标的金额, 标的备注, Updatedate, CzyDH) VALUES ('03', '办公用品', '批', 2, 1500, 3000, NULL, '2026-01-06 10:00:00', '管理员')
GO
