/*
 * Builds a screen's controls from table rows. Each row goes through BuildOne, which finds its
 * parent (ParentOf), creates the widget for its kind (Create), then names it, places it in twips
 * and applies its options. Within one Build call, a name-to-widget hash lets later rows find
 * containers built by earlier rows; BuildControl has no hash and searches the form instead. A row
 * whose parent is not built yet ends the program with qFatal, so containers must come before their
 * children. FindControl and SetEnabled look controls up by objectName.
 */
#include "common/Controls.h"

#include "common/FlexGrid.h"
#include "common/StatusBar.h"
#include "common/TreeView.h"
#include "common/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {
// Controls built by one Build call, by name: a table of hundreds of controls finds each
// parent at once instead of searching the form's children for it.
using Built = QHash<QString, QWidget*>;

// An empty parent name means the form itself. A named parent is looked up first in this call's
// hash, then by searching the form. For a tab widget the child goes onto a page, not the tabs:
// page -1 (the default) gives the first page. For example, .parent = "SSTab1" with .page = 2, on
// tabs captioned "A|B|C", gives page "C". A page past the last one ends the program.
QWidget* ParentOf(QWidget* form, const ControlOptions& o, const Built* built = nullptr) {
    if (o.parent.isEmpty()) return form;
    QWidget* p = built ? built->value(o.parent) : nullptr;
    if (!p) p = FindControl(form, o.parent);
    if (!p) qFatal("control table: parent %s is not built yet", qPrintable(o.parent));
    if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
        QWidget* page = tabs->widget(o.page < 0 ? 0 : o.page);
        if (!page) qFatal("control table: %s has no page %d", qPrintable(o.parent), o.page);
        return page;
    }
    return p;
}

// Picks the Qt widget for the row's kind. For the text-bearing kinds the caption is the widget's
// initial text or title.
QWidget* Create(QWidget* parent, const ControlSpec& s) {
    const ControlOptions& o = s.options;
    switch (s.kind) {
    case Kind::Label: {
        auto* l = new QLabel(s.caption, parent);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(o.wordWrap);
        if (o.align) l->setAlignment(Qt::Alignment(o.align));
        if (o.border) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return l;
    }
    case Kind::Text: {
        auto* t = new QLineEdit(s.caption, parent);
        if (o.maxLength > 0) t->setMaxLength(o.maxLength);
        t->setReadOnly(o.readOnly);
        if (o.password) t->setEchoMode(QLineEdit::Password);
        if (o.align) t->setAlignment(Qt::Alignment(o.align));
        return t;
    }
    case Kind::MultiText: {
        auto* t = new QPlainTextEdit(s.caption, parent);
        t->setReadOnly(o.readOnly);
        return t;
    }
    case Kind::Button: return new QPushButton(s.caption, parent);
    case Kind::Check: return new QCheckBox(s.caption, parent);
    case Kind::Option: return new QRadioButton(s.caption, parent);
    case Kind::List: {
        auto* l = new QListWidget(parent);
        // The flag is only stored as a dynamic property on the list; nothing here gives the list
        // tick boxes.
        l->setProperty("checkBoxes", o.checkBoxes);
        return l;
    }
    case Kind::Combo: {
        auto* c = new QComboBox(parent);
        c->setEditable(o.editable);
        // Only an editable combo has a line edit to limit; a plain drop-down ignores maxLength.
        if (o.editable && o.maxLength > 0) c->lineEdit()->setMaxLength(o.maxLength);
        return c;
    }
    case Kind::Frame: return new QGroupBox(s.caption, parent);
    case Kind::Panel: {
        auto* f = new QFrame(parent);
        if (o.border) {
            f->setFrameShape(QFrame::Panel);
            f->setFrameShadow(QFrame::Raised);
        }
        f->setAutoFillBackground(true);
        return f;
    }
    case Kind::Picture: {
        auto* l = new QLabel(parent);
        l->setScaledContents(true);
        return l;
    }
    case Kind::Grid: return new FlexGrid(parent);
    case Kind::Tree: {
        auto* t = new TreeView(parent);
        if (o.checkBoxes) t->SetCheckBoxes(true);
        return t;
    }
    case Kind::Date: {
        auto* d = new QDateEdit(QDate::currentDate(), parent);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    }
    case Kind::Tabs: {
        auto* t = new QTabWidget(parent);
        // Each "|"-separated part becomes one empty page. An empty caption still yields one page,
        // with an empty title.
        for (const QString& title : s.caption.split(QLatin1Char('|'))) t->addTab(new QWidget(t), title);
        return t;
    }
    case Kind::StatusBar: {
        auto* b = new PanelStatusBar(parent);
        if (o.panels > 0) b->SetPanelCount(o.panels);
        return b;
    }
    case Kind::Line: {
        auto* f = new QFrame(parent);
        f->setFrameShape(QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    }
    }
    // Reached only by a Kind value outside the enumerators; it yields a bare widget.
    return new QWidget(parent);
}
}

void Place(QWidget* w, const TwipsRect& r) {
    // Each coordinate is converted separately, so the width and height are not derived from
    // rounded edges.
    w->setGeometry(TwipsToPx(r.left), TwipsToPx(r.top), TwipsToPx(r.width), TwipsToPx(r.height));
}

void SetClientSize(QWidget* form, int widthTwips, int heightTwips, bool fixed) {
    const QSize size(TwipsToPx(widthTwips), TwipsToPx(heightTwips));
    if (fixed) form->setFixedSize(size);
    else form->resize(size);
}

namespace {
QWidget* BuildOne(QWidget* form, const ControlSpec& s, const Built* built) {
    const ControlOptions& o = s.options;
    QWidget* w = Create(ParentOf(form, o, built), s);
    if (!s.name.isEmpty()) w->setObjectName(s.name);
    // A row with zero width and height keeps Qt's default geometry rather than being sized to
    // nothing.
    if (s.rect.width > 0 || s.rect.height > 0) Place(w, s.rect);
    if (o.disabled) w->setEnabled(false);
    if (!o.toolTip.isEmpty()) w->setToolTip(o.toolTip);
    if (!o.styleSheet.isEmpty()) w->setStyleSheet(o.styleSheet);
    if (o.bold) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
    }
    if (o.hidden) w->hide();
    // A status bar sits along the bottom of its form, whatever place its row gives.
    if (auto* bar = qobject_cast<PanelStatusBar*>(w)) bar->DockAtBottom(s.rect.height > 0 ? TwipsToPx(s.rect.height) : 0);
    return w;
}

template <class Specs> QList<QWidget*> BuildAll(QWidget* form, const Specs& controls) {
    QList<QWidget*> out;
    out.reserve(qsizetype(controls.size()));
    Built built;
    built.reserve(qsizetype(controls.size()));
    for (const ControlSpec& s : controls) {
        QWidget* w = BuildOne(form, s, &built);
        // The first control of a name is the one a search of the form finds.
        if (!s.name.isEmpty() && !built.contains(s.name)) built.insert(s.name, w);
        out.append(w);
    }
    return out;
}
}

// With no hash, the parent is found by searching the form, so it must already exist there.
QWidget* BuildControl(QWidget* form, const ControlSpec& s) { return BuildOne(form, s, nullptr); }

QList<QWidget*> Build(QWidget* form, const QList<ControlSpec>& controls) { return BuildAll(form, controls); }

QList<QWidget*> Build(QWidget* form, std::initializer_list<ControlSpec> controls) { return BuildAll(form, controls); }

QWidget* FindControl(const QWidget* root, const QString& name) {
    if (!root || name.isEmpty()) return nullptr;
    // Root is checked before its children, and findChild searches every depth below it. A null
    // root or an empty name finds nothing.
    if (root->objectName() == name) return const_cast<QWidget*>(root);
    return root->findChild<QWidget*>(name);
}

// Names that match no control are skipped without notice.
void SetEnabled(const QWidget* root, const QStringList& names, bool on) {
    for (const QString& n : names)
        if (QWidget* w = FindControl(root, n)) w->setEnabled(on);
}
