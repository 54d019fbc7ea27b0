#pragma once
// A delete of the record shown, made after another administrator's console changed it:
// one table of situations per screen. The screen opens on the record, the other's change
// is committed, the user presses 删除 (the question answered 是); the case checks what
// was said, what is stored and what the list shows, and, where the record was only
// changed, that the boxes show it as stored now and a second 删除 deletes it.
#include "RowCase.h"
#include "OtherAdmin.h"

#include <QStringList>

#include <functional>
#include <utility>

namespace DeleteAfterCases {

// The screen: its rows, how it is opened on the record deleted, how its delete is pressed
// (with the question answered), the rows compared (every column, "<null>" for a null) and
// what its list shows.
struct DeleteScreen {
    std::function<void(const TestDb&)> fixture;
    std::function<QWidget*()> show;
    std::function<void(QWidget*)> press;
    const char* stored;
    std::function<QStringList(QWidget*)> listed;
};

// What the other console does between the read and the delete, and what follows.
struct DeleteAfter {
    const char* other;       // its statements, committed together
    QStringList said;        // every box of the delete, the question included
    QStringList stored;      // the rows afterwards
    QStringList listed;      // the list afterwards
    std::pair<const char*, QString> box = {};  // a box and its text afterwards (the record as shown)
    QStringList again = {};  // when not empty: a second 删除 deletes the record shown; the rows then
};

inline RowCase DeleteCase(const char* name, const DeleteScreen& s, const DeleteAfter& a) {
    return {name, s.fixture, [s, a](const TestDb& db) {
                QWidget* w = s.show();
                QVERIFY(w);
                OtherAdmin(db).Script(QString::fromUtf8(a.other));
                Drive::ClearMessages();
                s.press(w);
                QCOMPARE(Drive::Messages(), a.said);
                QCOMPARE(JoinedRows(db, QString::fromUtf8(s.stored), QStringLiteral("<null>")), a.stored);
                if (s.listed) QCOMPARE(s.listed(w), a.listed);
                if (a.box.first) QCOMPARE(Drive::Text(w, QString::fromUtf8(a.box.first)), a.box.second);
                if (a.again.isEmpty()) return;
                Drive::ClearMessages();
                s.press(w);
                QCOMPARE(JoinedRows(db, QString::fromUtf8(s.stored), QStringLiteral("<null>")), a.again);
            }};
}

// What a refused delete says.
inline QString DeleteRefused() { return QStringLiteral("该记录已被其他用户修改，本次删除没有执行。"); }

}
