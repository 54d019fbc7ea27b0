-- Default routes of the demo kinds: 公司发文 passes three levels, 部门发文 goes to two
-- positions at once; 部门发文 may be used by two departments.
INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('0101', '0102', '100015', 1, 0, 0)
GO
INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('0101', '0101', '100003', 2, 0, 1)
GO
INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('0101', '01', '100001', 3, 0, 1)
GO
INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('0102', '0101', '100003', 0, 1, 0)
GO
INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('0102', '0102', '100015', 0, 1, 0)
GO
INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES ('0102', '0101')
GO
INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES ('0102', '0102')
GO
