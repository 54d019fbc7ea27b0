-- Two bonus approval flows: the finance and human-resources departments submit
-- through the first, the information centre through the second.
INSERT INTO 奖金类审批流程设置 (编号, 提交部门, 流水号) VALUES ('JL-000001', '|0102 财务部|0103 人力资源部', 1)
GO
INSERT INTO 奖金类审批流程设置 (编号, 提交部门, 流水号) VALUES ('JL-000002', '|0107 信息中心', 2)
GO
INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES ('JL-000001', 1, '0102', '100015')
GO
INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES ('JL-000001', 2, '0103', '100027')
GO
INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES ('JL-000001', 3, '01', '100001')
GO
INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES ('JL-000002', 1, '0107', '900001')
GO
INSERT INTO 奖金类审批流程详细 (编号, 序, 部门, 岗位) VALUES ('JL-000002', 2, '01', '100001')
GO
