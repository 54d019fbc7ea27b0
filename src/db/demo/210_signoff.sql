-- Sign-off flows of the demo: two live fee-relief flows and an ended one, two flows
-- for charge-standard changes (one of a department category that has ended), and
-- no flow yet for renaming.
INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期, 终止日期) VALUES ('JM001', '物业费减免审批', '减免签报', '03', '2023-01-01', NULL)
GO
INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期, 终止日期) VALUES ('JM002', '违约金减免审批', '减免签报', '02', '2023-03-01', NULL)
GO
INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期, 终止日期) VALUES ('JM900', '原减免审批', '减免签报', '03', '2020-01-01', '2022-12-31')
GO
INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期, 终止日期) VALUES ('TZ001', '收费标准调整审批', '收费标准调整签报', '03', '2023-01-01', NULL)
GO
INSERT INTO 签报流程 (流程代号, 流程名称, 签报类别, 部门类别, 设置日期, 终止日期) VALUES ('TZ009', '撤销部门调整审批', '收费标准调整签报', '09', '2019-06-01', NULL)
GO
INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('JM001', '0102', '100015', 1, '减免签报')
GO
INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('JM001', '0101', '100003', 2, '减免签报')
GO
INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('JM001', '01', '100001', 3, '减免签报')
GO
INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('JM002', '0102', '100016', 1, '减免签报')
GO
INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('JM002', '01', '100001', 2, '减免签报')
GO
INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('JM900', '01', '100001', 1, '减免签报')
GO
INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('TZ001', '0102', '100015', 1, '收费标准调整签报')
GO
INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('TZ001', '0101', '100003', 2, '收费标准调整签报')
GO
INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('TZ001', '01', '100001', 3, '收费标准调整签报')
GO
INSERT INTO 签报流程设置 (流程代号, 部门编号, 岗位编号, 顺序, 签报类型名称) VALUES ('TZ009', '0107', '100075', 1, '收费标准调整签报')
GO
