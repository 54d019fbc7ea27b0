#pragma once
// A small organisation for the employee-authorisation tests.
//
//   01 总部                      (no superior link: top level)
//     0101 财务部
//     0102 工程部
//       010201 工程一组
//       010202 工程二组
//   02 分公司
//     0201 客服部
//   03 撤销部                    (ended department)
//   04 旧部门                    (its only superior link has ended)
//
// Employees: 1001 张三 (总部), 1002 李四 (工程部; an ended assignment in 财务部),
// 1003 王五 (客服部), 1004 李四 (客服部, holds two of its positions), 1005 赵六 (left),
// 1006 钱七 (no main position), 1007 孙八 (employed, no current assignment).
// Offices: GL01 (工程部), GL02 (客服部), GL03 (工程部, ended), GL04 (no department),
// GL10 (财务部).
#include "TestSupport.h"

inline void LoadAuthFixture(const TestDb& db) {
    db.Script(QStringLiteral(R"(
INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('C1', '职能');
INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('P1', '管理');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号) VALUES ('01', '总部', 'C1', 1);
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号) VALUES ('0101', '财务部', 'C1', 2);
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号) VALUES ('0102', '工程部', 'C1', 3);
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号) VALUES ('010201', '工程一组', 'C1', 4);
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号) VALUES ('010202', '工程二组', 'C1', 5);
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号) VALUES ('02', '分公司', 'C1', 6);
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号) VALUES ('0201', '客服部', 'C1', 7);
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 终止日期) VALUES ('03', '撤销部', 'C1', 8, '2020-01-01');
INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号) VALUES ('04', '旧部门', 'C1', 9);
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0101', '01', '2010-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0102', '01', '2010-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('010201', '0102', '2010-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('010202', '0102', '2010-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0201', '02', '2010-01-01');
INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期, 终止日期) VALUES ('04', '01', '2010-01-01', '2019-01-01');
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('G01', '总经理', '01', 'P1', '1001');
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('G0101', '会计', '0101', 'P1', NULL);
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('G0102', '工程经理', '0102', 'P1', '1002');
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('G0201', '客服主管', '0201', 'P1', '1003');
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('G0202', '客服专员', '0201', 'P1', '1004');
INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('G0203', '回访专员', '0201', 'P1', '1004');
INSERT INTO 员工档案 (工号, 姓名, 岗位编号) VALUES ('1001', '张三', 'G01');
INSERT INTO 员工档案 (工号, 姓名, 岗位编号) VALUES ('1002', '李四', 'G0102');
INSERT INTO 员工档案 (工号, 姓名, 岗位编号) VALUES ('1003', '王五', 'G0201');
INSERT INTO 员工档案 (工号, 姓名, 岗位编号) VALUES ('1004', '李四', 'G0202');
INSERT INTO 员工档案 (工号, 姓名, 岗位编号, 离职日期) VALUES ('1005', '赵六', 'G0201', '2021-01-01');
INSERT INTO 员工档案 (工号, 姓名, 岗位编号) VALUES ('1006', '钱七', NULL);
INSERT INTO 员工档案 (工号, 姓名, 岗位编号) VALUES ('1007', '孙八', 'G0201');
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES ('1001', 'G01', 1);
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES ('1002', 'G0102', 1);
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位, 离岗日期) VALUES ('1002', 'G0101', 0, '2022-01-01');
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES ('1003', 'G0201', 1);
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES ('1004', 'G0202', 1);
INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES ('1004', 'G0203', 0);
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号) VALUES ('GL01', '一号项目', '0102');
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号) VALUES ('GL02', '二号项目', '0201');
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号, 终止日期) VALUES ('GL03', '三号项目', '0102', '2021-06-30');
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号) VALUES ('GL04', '四号项目', NULL);
INSERT INTO 设置管理处 (GYD_DH, GYD_Name, 对应部门代号) VALUES ('GL10', '十号项目', '0101');
)"));
}
