-- Demo urgency levels, the two urgency time periods and a few auxiliary options.
INSERT INTO XZ紧急程度 (紧急程度, 时限, 岗位, 岗位编号, 序)
SELECT '特急', 4, 岗位名称, 岗位代号, 1 FROM 岗位信息new
WHERE 岗位代号 = (SELECT MIN(岗位代号) FROM 岗位信息new WHERE 职能部门代号 = '0101' AND 终止日期 IS NULL)
GO
INSERT INTO XZ紧急程度 (紧急程度, 时限, 岗位, 岗位编号, 序) VALUES ('紧急', 24, NULL, NULL, 2)
GO
INSERT INTO XZ紧急程度 (紧急程度, 时限, 岗位, 岗位编号, 序) VALUES ('一般', 0, NULL, NULL, 3)
GO
INSERT INTO 紧急程度时间段设置 (名称, 时间长度, 岗位)
SELECT '紧急', 8, MIN(岗位代号) FROM 岗位信息new WHERE 职能部门代号 = '0101' AND 终止日期 IS NULL
GO
INSERT INTO 紧急程度时间段设置 (名称, 时间长度, 岗位) VALUES ('一般', 48, NULL)
GO
INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES ('0101', '需要会签')
GO
INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES ('0101', '需要盖章')
GO
INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES ('0201', '需要回执')
GO
