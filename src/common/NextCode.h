#pragma once
// Generated codes: a prefix followed by a serial written with leading zeros
// ("JL-000001"). The next serial is the largest stored serial + 1, bumped while a
// row already holds its code (a code written by another program, for instance).
//
//     Sql::Transaction tx;
//     const NextCode::Code c = NextCode::Next("奖金类审批流程设置", "流水号", "编号", "JL-", 6);
//     ... insert c.text and c.serial ...
//     tx.Commit();
//
// Call it inside the transaction of the insert: it reads the table held until that
// commits (Sql::Locked), so that two consoles saving at the same moment take two codes,
// the second after the first's commit. A unique key on the code column stays the last
// guard against another program.
#include <QString>
#include <QVariant>

namespace NextCode {
struct Code {
    QString text;        // prefix + serial
    qint64 serial = 0;
};

// prefix + serial with at least `digits` digits.
QString Format(const QString& prefix, qint64 serial, int digits);

// The number after the highest one stored, for step and order numbers held as INT:
// max is what "SELECT MAX(…)" gave (null when nothing is stored yet: the next is 1).
// It is worked out in 64 bits; past 2147483647, or after a maximum that is not finite
// (NaN, infinity), no number is left, and a DbError says so, naming what is numbered
// (`what`, e.g. "审批环节序号").
int NextNumber(const QVariant& max, const QString& what);

// The next free code of a table. table, serialColumn and codeColumn are names from the
// caller's code, never from input. Throws DbError.
Code Next(const QString& table, const QString& serialColumn, const QString& codeColumn, const QString& prefix,
          int digits);
}
