/*
 * Keeps the ten session strings in one fixed-order table of pointers, so Clear, SetAll and All
 * walk them in the same order; Clear and SetAll also reset ProjectAuditRight.
 */
#include "common/Session.h"

namespace {
QString* const kValues[] = {&CurrentUserNo, &CurrentUserName, &CurrentDeptNo, &CurrentDeptName,
                            &CurrentPostCode, &CurrentPostName, &CurrentDeptClassCode,
                            &CurrentDeptClassName, &CurrentPostClassNo, &CurrentPostClassName};
}

namespace Session {
void Clear() {
    ProjectAuditRight = false;
    for (QString* v : kValues) v->clear();
}
void SetAll(const QStringList& ten) {
    ProjectAuditRight = false;
    int i = 0;
    // value(i) gives an empty string past the list's end, so a short list empties the remaining
    // values; entries past the tenth are ignored.
    for (QString* v : kValues) *v = ten.value(i++);
}
QStringList All() {
    QStringList out;
    for (QString* v : kValues) out << *v;
    return out;
}
bool IsMasterUser() { return CurrentUserNo == kMasterUserNo; }
}
