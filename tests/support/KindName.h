#pragma once
// What a failure means, as the tests name it: "busy", "lost" or "other".
#include "db/DbError.h"

#include <QString>

inline QString KindName(DbError::Kind kind) {
    switch (kind) {
    case DbError::Kind::Busy: return QStringLiteral("busy");
    case DbError::Kind::Lost: return QStringLiteral("lost");
    case DbError::Kind::Other: break;
    }
    return QStringLiteral("other");
}
