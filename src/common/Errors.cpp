#include "common/Errors.h"

#include "db/Connection.h"

#include <QAbstractButton>

namespace {
// The database's own words in the form of the screen's box.
QString Detail(const DbError& e, ErrorStyle style) {
    switch (style) {
    case ErrorStyle::NumberAndText: return e.number + QLatin1Char(' ') + e.description;
    case ErrorStyle::Labelled:
        return QStringLiteral("错误号：") + e.number + QLatin1Char('\n') + QStringLiteral("错误描述：") + e.description;
    case ErrorStyle::Text: return e.description;
    case ErrorStyle::Inline:
        return QStringLiteral("错误号: ") + e.number + QStringLiteral(" 错误描述: ") + e.description;
    case ErrorStyle::InlineCode:
        return QStringLiteral("错误码: ") + e.number + QStringLiteral(" 错误描述: ") + e.description;
    }
    return e.description;
}

// What a busy database or a lost connection means for the action the administrator took.
QString Plain(DbError::Kind kind) {
    switch (kind) {
    case DbError::Kind::Busy: return QStringLiteral("数据库正被其他用户或程序使用，本次操作没有执行。请稍后再试。");
    case DbError::Kind::Lost: return QStringLiteral("与数据库的连接已中断，本次操作没有执行。请检查网络，待连接恢复后再试。");
    case DbError::Kind::Other: break;
    }
    return {};
}

// The same after a write that went through: only the reading again failed.
QString PlainAfterWrite(DbError::Kind kind) {
    switch (kind) {
    case DbError::Kind::Busy:
        return QStringLiteral("数据库正被其他用户或程序使用，暂时无法重新读取。请稍后重新打开本窗口查看。");
    case DbError::Kind::Lost:
        return QStringLiteral("与数据库的连接已中断，暂时无法重新读取。请检查网络，待连接恢复后重新打开本窗口查看。");
    case DbError::Kind::Other: break;
    }
    return {};
}

QString WithPlain(const QString& plain, const QString& detail) {
    return plain.isEmpty() ? detail : plain + QLatin1Char('\n') + detail;
}
}

QString ErrorText(const DbError& e, ErrorStyle style) { return WithPlain(Plain(e.kind), Detail(e, style)); }

void ShowDbError(const DbError& e, const ErrorBox& box) { FailureBox(ErrorText(e, box.style), box.icon, box.title); }

bool Guarded(const ErrorBox& box, const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const DbError& e) {
        ShowDbError(e, box);
        return false;
    }
}

bool GuardedAfterWrite(const ErrorBox& box, const QString& written, const std::function<void()>& reads) {
    try {
        reads();
        return true;
    } catch (const DbError& e) {
        MsgBox(written + QLatin1Char('\n') + QStringLiteral("但重新读取时出错：") + QLatin1Char('\n') +
                   WithPlain(PlainAfterWrite(e.kind), Detail(e, box.style)),
               box.icon, box.title);
        return false;
    }
}

void OnClick(QAbstractButton* button, const ErrorBox& box, std::function<void()> handler) {
    QObject::connect(button, &QAbstractButton::clicked, button, [box, handler = std::move(handler)] { Guarded(box, handler); });
}

bool ReopenConnectionOrSay() {
    QString error;
    if (ReopenConnection(&error)) return true;
    FailureBox(QStringLiteral("错误信息：") + error, vbInformation, QStringLiteral("信息文本"));
    return false;
}
