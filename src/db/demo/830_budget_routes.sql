-- Demo plan approval routes: every budget system's plans go from the finance
-- department through the general manager's office to head office.
INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号, 起始日期, 备注, CzyDH, updatedate) SELECT S.ID, 1, '0102', (SELECT MIN(岗位代号) FROM 岗位信息new WHERE 职能部门代号 = '0102'), '2024-01-05', '财务部初审', '8001', '2024/01/05 09:00:00' FROM 预算体系索引 S
GO
INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号, 起始日期, 备注, CzyDH, updatedate) SELECT S.ID, 2, '0101', (SELECT MIN(岗位代号) FROM 岗位信息new WHERE 职能部门代号 = '0101'), '2024-01-05', NULL, '8001', '2024/01/05 09:00:00' FROM 预算体系索引 S
GO
INSERT INTO 预算审核路径设置 (体系ID, 环节序号, 部门编号, 岗位编号, 起始日期, 备注, CzyDH, updatedate) SELECT S.ID, 3, '01', (SELECT MIN(岗位代号) FROM 岗位信息new WHERE 职能部门代号 = '01'), '2024-01-05', '总经理审批', '8001', '2024/01/05 09:00:00' FROM 预算体系索引 S
GO
