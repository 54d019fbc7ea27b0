#pragma once
// The auxiliary options of a document kind (XZ文件辅助选项): free texts, one per row,
// keyed by the kind's code (文件编号). Deleting a kind takes its options along. Every
// function runs on the shared connection and throws DbError.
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
// Inserts an option for the kind and returns the stored row; nothing when the kind
// already has an option of exactly that text.
std::optional<Option> AddOption(const QString& kindCode, const QString& text);
// Changes the text of a stored option and returns the stored row; nothing when the
// option is not there any more. The text is not checked against the other options.
std::optional<Option> UpdateOption(qint64 id, const QString& text);

}
