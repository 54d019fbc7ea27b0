/*
 * Seeds a test database with a small organisation and with bonus flows, and reads the flows back
 * in the same text form, so that tests can compare stored rows as string lists. LoadBonusFlows and
 * StoredBonusFlows share the "code#serial=departments" notation. A NULL column is written as an
 * empty part and read back as the word NULL.
 */
#pragma once
// A small organisation for the bonus-flow tests: 01 总公司 over 0101 财务部 and
// 0102 人事部 (display order 01, 0102, 0101); positions P1 (01, 王一), P2 (0101, 李二),
// P3 (0101, vacant), P4 (0102, 张三 and part-time 李二).
#include "TestSupport.h"

// No department or position gets a 终止日期 here, so tests that need an ended one set it themselves
// (0103 in saveFlow, for example). E2 holds P2 as main position (主要岗位 = 1) and P4 as a second one
// (0), so P4 has two holders. P3 has no 工号 and no 岗位员工new row.
inline void LoadBonusOrg(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('01', '总公司', 1);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('0101', '财务部', 3);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('0102', '人事部', 2);\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0101', '01', '2015-01-01');\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0102', '01', '2015-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P1', '总经理', '01', 'E1');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P2', '会计', '0101', 'E2');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P3', '出纳', '0101');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P4', '人事专员', '0102', 'E3');\n"
        "INSERT INTO 员工档案 (工号, 姓名) VALUES ('E1', '王一');\n"
        "INSERT INTO 员工档案 (工号, 姓名) VALUES ('E2', '李二');\n"
        "INSERT INTO 员工档案 (工号, 姓名) VALUES ('E3', '张三');\n"
        "INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES ('E1', 'P1', 1);\n"
        "INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES ('E2', 'P2', 1);\n"
        "INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES ('E3', 'P4', 1);\n"
        "INSERT INTO 岗位员工new (员工代号, 岗位代号, 主要岗位) VALUES ('E2', 'P4', 0);\n"));
}

// Flows given as "code#serial=departments" ("#" alone: no serial; "=" alone: none).
inline void LoadBonusFlows(const TestDb& db, const QStringList& flows) {
    for (const QString& f : flows) {
        // section('=', 1) keeps everything after the first '='. With no '=' at all, departments
        // comes out empty and is stored as NULL. Example: "JL-000002#2=|0101 财务部" gives code
        // JL-000002, serial 2 and departments "|0101 财务部"; "JL-000042#=" gives code JL-000042 with
        // both columns NULL.
        const QString head = f.section('=', 0, 0), departments = f.section('=', 1);
        const QString code = head.section('#', 0, 0), serial = head.section('#', 1);
        // Empty parts are bound as typed null QVariants, so the columns hold NULL rather than an
        // empty string or 0.
        db.Exec("INSERT INTO 奖金类审批流程设置 (编号, 提交部门, 流水号) VALUES (?, ?, ?)",
                {code, departments.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(departments),
                 serial.isEmpty() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(serial.toInt())});
    }
}

// Every flow as "code#serial=departments" (NULL for a null column), by code.
inline QStringList StoredBonusFlows(const TestDb& db) {
    QStringList out;
    // A NULL column prints as the word NULL. This tells "JL-000001#1=NULL" (no departments) apart
    // from "JL-000001#1=" (an empty string stored).
    for (const auto& r : db.Rows("SELECT 编号, 流水号, 提交部门 FROM 奖金类审批流程设置 ORDER BY 编号"))
        out << r.value(0).toString() + '#' + (r.isNull(1) ? QStringLiteral("NULL") : r.value(1).toString()) + '=' +
                   (r.isNull(2) ? QStringLiteral("NULL") : r.value(2).toString());
    return out;
}
