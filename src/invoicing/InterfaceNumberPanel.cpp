/*
 * Builds the floating numbering panel on a screen's form and fills its two digit boxes with the
 * stored numbering of the office the callback names. It keeps the red explanation line in step
 * with every edit, and on "确定" passes the typed numbers, together with what was read, to
 * SaveNumbering. Load records which office the boxes hold and that office's numbering as read.
 * Confirm writes only while the callback still names that office, so Load or Open must run before
 * any save. After a save the kept copy is brought up to what is now stored, so a second "确定"
 * compares against it.
 */
#include "invoicing/InterfaceNumberPanel.h"

#include "common/Errors.h"
#include "common/MsgBox.h"
#include "common/Screens.h"
#include "invoicing/InterfaceNumberData.h"
#include "invoicing/InvoicingItemEditing.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace InterfaceNumberData;

InterfaceNumberPanel::InterfaceNumberPanel(Form* form, std::function<QString()> officeCode, Options options)
    : QObject(form), form_(form), officeCode_(std::move(officeCode)), options_(options) {
    QList<ControlSpec> controls = {
        {"Picture4", Kind::Panel, "", {0, 0, 5760, 2760}, {.hidden = true, .border = true}},
        {"Label1(8)", Kind::Label, "接口文件编号设置", {120, 90, 3600, 285}, {.parent = "Picture4", .bold = true}},
        {"Image4", Kind::Button, "×", {5340, 45, 330, 300}, {.parent = "Picture4", .styleSheet = "border: none; font-weight: bold;"}},
        {"Label1(9)", Kind::Label, "编号字", {240, 600, 960, 255}, {.parent = "Picture4"}},
        {"Text5(0)", Kind::Text, "", {1260, 560, 900, 315}, {.parent = "Picture4", .maxLength = 3}},
        {"Label1(12)", Kind::Label, "（数字，最多3位，第一位不能为0）", {2220, 600, 3420, 255},
         {.parent = "Picture4", .styleSheet = "color: blue;"}},
        {"Label1(10)", Kind::Label, "起始编号", {240, 1060, 960, 255}, {.parent = "Picture4"}},
        // Nine digits: every start fits the number column.
        {"Text5(1)", Kind::Text, "", {1260, 1020, 1800, 315}, {.parent = "Picture4", .maxLength = 9}},
        {"Label1(11)", Kind::Label, "【说明】导出文件的编号将从000000001开始", {240, 1560, 5400, 255},
         {.parent = "Picture4", .styleSheet = "color: red;"}},
        {"Command10", Kind::Button, "确定", {3180, 2160, 1100, 375}, {.parent = "Picture4"}},
    };
    // "关闭" exists only with this option, so its click handler below is wired under the same test.
    if (options_.closeButton) controls.append({"Command14", Kind::Button, "关闭", {4440, 2160, 1100, 375}, {.parent = "Picture4"}});
    Build(form, controls);

    panel_ = form->Find<QFrame>("Picture4");
    prefix_ = form->Find<QLineEdit>("Text5(0)");
    start_ = form->Find<QLineEdit>("Text5(1)");
    line_ = form->Find<QLabel>("Label1(11)");
    for (QLineEdit* box : {prefix_, start_}) {
        box->setValidator(new DigitsValidator(box));
        box->installEventFilter(this);
        // setText in Load also fires textChanged, so the red line follows the loaded values as
        // well as typed ones.
        connect(box, &QLineEdit::textChanged, this, [this] { Refresh(); });
    }
    form->OnClick("Command10", [this] { Confirm(); });
    form->OnClick("Image4", [this] { Close(); });
    if (options_.closeButton) form->OnClick("Command14", [this] { Close(); });
}

QString InterfaceNumberPanel::ExplanationLine(const QString& prefix, const QString& start) {
    QString line = QStringLiteral("【说明】导出文件的编号将从") + prefix;
    // toLongLong drops leading zeros before padding: prefix "888" with start "007" gives
    // "88800000007". A nine-digit start is kept whole, since rightJustified pads but does not cut.
    // An empty start shows the prefix alone.
    if (!start.isEmpty()) line += QString::number(start.toLongLong()).rightJustified(8, QLatin1Char('0'));
    return line + QStringLiteral("开始");
}

void InterfaceNumberPanel::Refresh() { line_->setText(ExplanationLine(prefix_->text(), start_->text())); }

void InterfaceNumberPanel::Load() {
    const QString office = officeCode_();
    // With no office, or an office without a row, loadedFor_ and read_ stay as they were. Confirm
    // then sees a different office and writes nothing.
    if (office.isEmpty()) return;
    if (const std::optional<Numbering> n = LoadNumbering(office)) {
        prefix_->setText(n->prefix);
        start_->setText(n->start);
        loadedFor_ = office;
        read_ = n;
    }
}

void InterfaceNumberPanel::Open() {
    Load();
    panel_->move((form_->width() - panel_->width()) / 2, (form_->height() - panel_->height()) / 2);
    if (options_.grid) options_.grid->setEnabled(false);
    panel_->show();
    panel_->raise();
    prefix_->setFocus();
}

void InterfaceNumberPanel::Close() {
    panel_->hide();
    if (options_.grid) options_.grid->setEnabled(true);
}

void InterfaceNumberPanel::Hide() { panel_->hide(); }

void InterfaceNumberPanel::Confirm() {
    const QString prefix = prefix_->text(), start = start_->text();
    if (prefix.isEmpty() || start.isEmpty()) {
        MsgBox(QStringLiteral("编号字和起始编号不能为空"));
        return;
    }
    const QString office = officeCode_();
    // The boxes hold the numbering of the office they were filled for.
    if (office.isEmpty() || office != loadedFor_ || !read_) return;
    // The boxes hold only digits, at most 3 and 9 of them, so toLongLong always yields the full
    // number.
    const SaveOutcome outcome = SaveNumbering(office, *read_, prefix.toLongLong(), start.toLongLong());
    switch (outcome.result) {
    case SaveResult::PrefixTaken:
        MsgBox(QStringLiteral("[") + prefix + QStringLiteral("]已经被其他项目使用，请设置另外的编号字"));
        return;
    case SaveResult::StartTooLow:
        MsgBox(QStringLiteral("起始编号必须大于等于") + QString::number(outcome.storedStart));
        return;
    case SaveResult::NoOffice:
        MsgBox(QStringLiteral("该管理处已不存在！"));
        Close();
        // Cleared so that a later "确定" writes nothing until Load finds the office again.
        loadedFor_.clear();
        read_.reset();
        if (options_.officeGone) options_.officeGone();
        return;
    case SaveResult::ChangedMeanwhile:
        // Nothing written; the boxes keep what is typed. Opened again, the panel shows the
        // numbering as stored.
        SayChangedMeanwhile(QString());
        return;
    case SaveResult::Saved:
        // What is stored from now on: the numbers the user changed, as typed.
        if (prefix.toLongLong() != read_->prefix.toLongLong()) read_->storedPrefix = prefix.toLongLong();
        if (start.toLongLong() != read_->start.toLongLong()) read_->storedStart = start.toLongLong();
        read_->prefix = prefix;
        read_->start = start;
        Close();
        return;
    }
}

bool InterfaceNumberPanel::eventFilter(QObject* watched, QEvent* event) {
    // Typed keys: digits pass, other characters are dropped, and so is a "0" at the
    // start of the box. Backspace, Delete, arrows and shortcuts (paste) go on.
    if (event->type() == QEvent::KeyPress && (watched == prefix_ || watched == start_)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Ctrl and Alt combinations pass, so paste and other shortcuts still reach the box.
        if (text.size() == 1 && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            auto* box = static_cast<QLineEdit*>(watched);
            const QChar c = text.at(0);
            // Typing over a selection replaces it from selectionStart. Selecting "12" in "12" and
            // typing "0" therefore counts as a "0" at the start and is dropped, while a "0" after
            // the first digit is kept.
            const int caret = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
            if (c < QLatin1Char('0') || c > QLatin1Char('9') || (c == QLatin1Char('0') && caret == 0)) return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
