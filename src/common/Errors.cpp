#include "common/Errors.h"

#include "db/Connection.h"

#include <QAbstractButton>

QString ErrorText(const DbError& e, ErrorStyle style) {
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
        MsgBox(written + QLatin1Char('\n') + QStringLiteral("但重新读取时出错：") + QLatin1Char('\n') + ErrorText(e, box.style),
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
