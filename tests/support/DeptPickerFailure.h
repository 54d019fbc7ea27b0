#pragma once
// A department picker whose read fails: the table of the departments is renamed away
// before, the picker is opened by its button and shows the error with the tree hidden;
// the table back, the next opening shows the tree.
#include "Driver.h"

inline void DeptPickerReadFailsThenRecovers(const TestDb& db, QWidget* screen, const QString& button) {
    Drive::ClearMessages();
    Drive::Click(screen, button);
    QVERIFY2(Drive::LastMessage().contains("上级部门new"), qPrintable(Drive::LastMessage()));
    QVERIFY(!Drive::Get<QWidget>(screen, "TreeView1")->isVisible());
    db.Exec("ALTER TABLE 上级部门old RENAME TO 上级部门new");
    Drive::Click(screen, button);
    QVERIFY(Drive::Get<QWidget>(screen, "TreeView1")->isVisible());
}
