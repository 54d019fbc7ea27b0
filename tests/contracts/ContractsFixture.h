#pragma once
// A small organisation for the contract tests: D1 总部 with its sub-department D2 财务;
// D2 holds P1 会计 (held by 张三) and the vacant P2 出纳; D1 holds P3 经理 (李四) and
// P4 副经理 (王五).
#include "TestSupport.h"

#include <QString>

namespace ContractsFixture {
inline void Organisation(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '管理');\n"
        "INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('01', '管理岗');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 显示协调位置) VALUES ('D1', '总部', '01', 1);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 显示协调位置) VALUES ('D2', '财务', '01', 2);\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('D2', 'D1', '2020-01-01');\n"
        "INSERT INTO 员工档案 (工号, 姓名) VALUES ('E1', '张三');\n"
        "INSERT INTO 员工档案 (工号, 姓名) VALUES ('E3', '李四');\n"
        "INSERT INTO 员工档案 (工号, 姓名) VALUES ('E4', '王五');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('P1', '会计', 'D2', '01', 'E1');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('P2', '出纳', 'D2', '01', NULL);\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('P3', '经理', 'D1', '01', 'E3');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号, 工号) VALUES ('P4', '副经理', 'D1', '01', 'E4');\n"));
}
}
