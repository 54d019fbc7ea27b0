#pragma once
// The auxiliary options of a document kind (XZ文件辅助选项): free texts, one per row,
// keyed by the kind's code (文件编号). Deleting a kind takes its options along. Every
// function runs on the shared connection and throws DbError.
#include "db/Saving.h"

#include <QList>
#include <QString>
#include <optional>

namespace KindOptionData {

struct Option {
    qint64 id = 0;
    QString text;  // 选项, as typed
};

// The options of a kind, in the order they were added.
QList<Option> LoadOptions(const QString& kindCode);

enum class Addition { Added, Taken, KindGone };
struct Added {
    Addition result = Addition::Added;
    Option option;  // the stored row, when added
};
// Inserts an option for the kind, deciding from what is stored in one transaction:
// Taken when the kind already has an option of exactly that text, KindGone when the
// kind is no longer stored (nothing written either way).
Added AddOption(const QString& kindCode, const QString& text);
// Changes the text of the option `read` (as the list read it), only while it still holds
// that text: ChangedMeanwhile when another changed it, Gone when it was deleted. The
// text is not checked against the other options.
Sql::Update UpdateOption(const Option& read, const QString& text);

}
