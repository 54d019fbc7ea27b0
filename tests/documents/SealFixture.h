#pragma once
// A small organisation and three seals for the seal tests.
//   0101 办公室: P1 (held by 张三), P3 (vacant), P4 (ended, held by 王五)
//   0102 财务部: P2 (held by 李四)
//   公章   0101 / P1, in use, 4 × 4 cm, a readable picture
//   财务章 0102 / P2, terminated
//   孤章   department 9999 and position X9, neither of which exists, in use
#include "TestSupport.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace SealFixture {

// A PNG of w × h pixels.
inline QByteArray Png(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline void Organisation(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '职能部门');\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 显示协调位置) VALUES ('0101', '办公室', '01', 1, 1);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 显示协调位置) VALUES ('0102', '财务部', '01', 2, 2);\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P1', '主任', '0101', '1001');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P2', '会计', '0102', '1002');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号) VALUES ('P3', '文员', '0101', NULL);\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 工号, 终止日期) VALUES ('P4', '秘书', '0101', '1003', '2020-01-01');\n"
        "INSERT INTO 员工档案 (工号, 姓名) VALUES ('1001', '张三');\n"
        "INSERT INTO 员工档案 (工号, 姓名) VALUES ('1002', '李四');\n"
        "INSERT INTO 员工档案 (工号, 姓名) VALUES ('1003', '王五');\n"));
}

inline void Seals(const TestDb& db) {
    db.Exec(QStringLiteral("INSERT INTO XZ印章设置 (编号, 名称, 高度, 宽度, 部门, 岗位, 文件) VALUES ('AAAAAAAAAAAAAAA', '公章', 4, 4, '0101', 'P1', ?)"),
            {Png(40, 40)});
    db.Exec(QStringLiteral("INSERT INTO XZ印章设置 (编号, 名称, 高度, 宽度, 部门, 岗位, 作废日期, 作废原因) VALUES ('BBBBBBBBBBBBBBB', '财务章', 3, 3, '0102', 'P2', '2024-01-02', '换新')"));
    db.Exec(QStringLiteral("INSERT INTO XZ印章设置 (编号, 名称, 高度, 宽度, 部门, 岗位, 文件) VALUES ('CCCCCCCCCCCCCCC', '孤章', 2.5, 3.5, '9999', 'X9', 'bad')"));
}

inline void All(const TestDb& db) {
    Organisation(db);
    Seals(db);
}
}
