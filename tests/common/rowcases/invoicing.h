#pragma once
#include "RowCase.h"

#include <QApplication>
#include <QLineEdit>
#include <QWheelEvent>

namespace InvoicingCases {
// Items 01 物业费 and 02 停车费; office A with no stored settings.
inline void Items(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO SetupSFXM (DH, XM) VALUES ('01', '物业费');\n"
        "INSERT INTO SetupSFXM (DH, XM) VALUES ('02', '停车费');\n"
        "INSERT INTO 设置管理处 (GYD_DH, GYD_Name) VALUES ('A', '甲项目');\n"));
}
inline QLineEdit* Editor(const QWidget* w) { return Drive::Get<QLineEdit>(w, "Text1"); }
inline void Enter(const QWidget* w) { QTest::keyClick(Editor(w), Qt::Key_Return); }
inline void TypeKeys(const QWidget* w, const char* keys) {
    for (const char* k = keys; *k; ++k) QTest::keyClick(Editor(w), *k);
}
// The number typed into 物业费's cell, the down key, Enter: the editor went with its
// cell, so Enter writes nothing and the number reaches no row. The save then finds
// nothing to refuse.
inline void NumberTypedThenDown(const TestDb& db, const char* screen, int numberCol, bool asks) {
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    Drive::Choose(w, "Combo1", "A 甲项目");
    Drive::ClickCell(w, "MSFlexGrid1", 1, numberCol);
    TypeKeys(w, "42");
    GridKey(w, "MSFlexGrid1", Qt::Key_Down);
    QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
    QVERIFY(!Editor(w)->isVisible());
    Enter(w);
    QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", numberCol), (QStringList{"", ""}));
    Drive::ClearMessages();
    if (asks) Drive::Answer(vbYes);
    Drive::Click(w, "Command1");
    for (const QString& m : Drive::Messages()) QVERIFY2(!m.contains(QStringLiteral("数据不完整")), qPrintable(m));
    QCOMPARE(db.Count("税控盘收费项目设置"), 0);
}
// Items 01, 02 and 10 to 69: more than the grid shows at once.
inline void ManyItems(const TestDb& db) {
    Items(db);
    for (int i = 10; i < 70; ++i)
        db.Exec("INSERT INTO SetupSFXM (DH, XM) VALUES (?, ?)", {QString::number(i), QStringLiteral("项目%1").arg(i)});
}
// A number typed into row 40's cell, the wheel, then Enter and Space: the keys reach
// the grid alone (nothing is saved, nothing is asked), and the number the user typed
// stays in its own cell, not saved.
inline void NumberTypedThenWheel(const TestDb& db, const char* screen) {
    QWidget* w = Drive::Open(QString::fromUtf8(screen));
    auto* grid = Drive::Get<FlexGrid>(w, "MSFlexGrid1");
    Drive::Choose(w, "Combo1", "A 甲项目");
    Drive::ClickCell(w, "MSFlexGrid1", 40, 4);
    TypeKeys(w, "42");
    const int top = grid->TopRow();
    const QPoint at = grid->viewport()->rect().center();
    QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 360), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(grid->viewport(), &wheel);
    QVERIFY(grid->TopRow() < top);
    QVERIFY(!Editor(w)->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(grid));
    Drive::ClearMessages();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(Drive::Messages(), QStringList());
    QCOMPARE(db.Count("税控盘收费项目设置"), 0);
    QStringList numbers(grid->Rows() - 1);
    numbers[39] = QStringLiteral("42");
    QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 4), numbers);
    // A changed cell, as after Enter: the office's stored settings are no longer what
    // the grid shows, so they cannot be applied to other offices from here.
    QVERIFY(!Drive::Get<QWidget>(w, "Label2(0)")->isEnabled());
}
}

inline QList<RowCase> InvoicingRowCases() {
    using namespace InvoicingCases;
    return {
        {"开票项目设置New: number typed in row 40, wheel, Enter, Space", ManyItems,
         [](const TestDb& db) { NumberTypedThenWheel(db, "frm开票项目设置New"); }},
        {"开票项目设置 (earlier): number typed in row 40, wheel, Enter, Space", ManyItems,
         [](const TestDb& db) { NumberTypedThenWheel(db, "frm开票项目设置"); }},
        {"开票项目设置New: number typed in 01, down, Enter, 保存", Items,
         [](const TestDb& db) { NumberTypedThenDown(db, "frm开票项目设置New", 4, true); }},
        {"开票项目设置 (earlier): number typed in 01, down, Enter, 保存", Items,
         [](const TestDb& db) { NumberTypedThenDown(db, "frm开票项目设置", 4, false); }},
        {"开票项目设置New: number of 01 entered, down, 保存 stores 01 only", Items, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm开票项目设置New");
             Drive::Choose(w, "Combo1", "A 甲项目");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 4);
             TypeKeys(w, "42");
             Enter(w);  // on to the name, offered 物业费
             Enter(w);  // on to the rate
             TypeKeys(w, "6");
             Enter(w);  // on to 增值税特殊管理, locked, with its picker button
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QVERIFY(!Drive::Get<QWidget>(w, "Command3")->isVisible());
             Enter(w);
             Drive::Answer(vbYes);
             Drive::Click(w, "Command1");
             QCOMPARE(db.Value("SELECT DH || ':' || SKDH || ':' || SKXM || ':' || 税率 FROM 税控盘收费项目设置").toString(),
                      QStringLiteral("01:42:物业费:6"));
             QCOMPARE(db.Count("税控盘收费项目设置"), 1);
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 2).mid(3, 7), (QStringList{"", "", "", "", "", "", ""}));
         }},
    };
}
