#include "common/Screens.h"

#include "common/Action.h"
#include "common/EditedRecord.h"

#include "common/MsgBox.h"
#include "db/Sql.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

Form::Form(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_DeleteOnClose); }

QWidget* Form::Window() const {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return const_cast<Form*>(this);
}

void Form::Unload() { Window()->close(); }

void Form::OnClick(const char* name, std::function<void()> handler) {
    auto* b = Find<QAbstractButton>(name);
    if (!b) qFatal("OnClick: %s has no button %s", qPrintable(objectName()), name);
    // A tick or option whose handler fails is put back, as with ::OnClick.
    KeepChoice(b);
    QObject::connect(b, &QAbstractButton::clicked, this,
                     [this, b, handler = std::move(handler)] { GuardedChoice(errorBox, b, handler); });
}

void Form::OnReturn(std::function<void()> handler) {
    onReturn_ = std::move(handler);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || !sub->mdiArea()) return;
    lastActiveSub_ = sub;
    // Moving between child windows leaves the main window active: only the area knows.
    connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
        if (!active) return;  // the main window lost the activation; see changeEvent
        const bool back = active == sub && lastActiveSub_ != sub;
        lastActiveSub_ = active;
        if (back && onReturn_) Guard(onReturn_);
    });
}

namespace {
// The windows a screen opens for a moment and returns from without having been left.
bool IsBox(const QWidget* w) {
    return qobject_cast<const QMessageBox*>(w) || qobject_cast<const QInputDialog*>(w) ||
           qobject_cast<const QFileDialog*>(w) || qobject_cast<const QProgressDialog*>(w);
}
}

// The window holding the screen gained or lost the activation; the events reach the
// screen also when it sits in a child window of the main window.
bool Form::event(QEvent* e) {
    const bool result = QWidget::event(e);
    if ((e->type() != QEvent::WindowActivate && e->type() != QEvent::WindowDeactivate) || !onReturn_) return result;
    if (e->type() == QEvent::WindowDeactivate) {
        // By now the application names the window that takes over (none: another program).
        const QWidget* next = QApplication::activeWindow();
        left_ = next && !IsBox(next);
        return result;
    }
    if (!left_) return result;
    left_ = false;
    // In the main window the screen is back only when its child window is the active one.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
        return result;
    Guard(onReturn_);
    return result;
}

void Form::closeEvent(QCloseEvent* e) {
    const Action action;
    // What is typed and not saved is not dropped without a word: 取消 keeps the screen
    // open as it was.
    if (!EditedRecord::MayDropAllOf(this)) {
        e->ignore();
        return;
    }
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel) e->ignore();
    else e->accept();
}

namespace Screens {
namespace {
struct Entry {
    ScreenKind kind;
    Factory factory;
    QPointer<QWidget> instance;
};
QHash<QString, Entry>& Table() {
    static QHash<QString, Entry> table;
    return table;
}
QPointer<QMdiArea> g_area;
std::function<bool(const QString&)> g_gate;

QWidget* Container(QWidget* screen) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget())) return sub;
    return screen;
}
}

bool Register(const QString& name, ScreenKind kind, Factory factory) {
    Table().insert(name, Entry{kind, std::move(factory), nullptr});
    return true;
}
bool IsRegistered(const QString& name) { return Table().contains(name); }
QStringList Registered() { return Table().keys(); }
ScreenKind KindOf(const QString& name) { return Table().value(name).kind; }

void SetGate(std::function<bool(const QString&)> gate) { g_gate = std::move(gate); }
bool Allowed(const QString& name) { return !g_gate || g_gate(name); }

QWidget* Get(const QString& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->instance.data();
}

namespace {
// Creates the screen, in the main window or as a window of its own, and runs its load.
// A database error in the load is reported and the half-loaded screen is discarded.
QWidget* Create(const QString& name, bool separate) {
    auto it = Table().find(name);
    // What the screen's construction writes into its boxes is what it shows, as its load.
    QWidget* w = nullptr;
    {
        const EditedRecord::Filling construction(EditedRecord::Filling::Own);
        w = it->factory();
    }
    w->setObjectName(name);
    w->setAttribute(Qt::WA_DeleteOnClose);
    it->instance = w;
    QMdiSubWindow* sub = nullptr;
    if (it->kind == ScreenKind::Child && g_area && !separate) {
        sub = g_area->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowIcon(QApplication::windowIcon());  // the console's own, not the style's
        sub->resize(sub->sizeHint().expandedTo(w->size() + QSize(8, 30)));
    } else {
        w->setWindowFlag(Qt::Window, true);
    }
    try {
        const Action opening(Action::Opening);
        if (auto* f = qobject_cast<Form*>(w)) f->Form_Load();
    } catch (const DbError& e) {
        QWidget* container = sub ? static_cast<QWidget*>(sub) : w;
        delete container;
        ShowDbError(e, ErrorStyle::NumberAndText);
        return nullptr;
    }
    return Table().value(name).instance;  // the load may have closed the screen
}

// Reads what the screen shows before it becomes visible; false when that failed (said
// once; the screen is discarded).
bool ReadBeforeShow(QWidget* w) {
    auto* f = qobject_cast<Form*>(w);
    if (!f) return true;
    const QPointer<QWidget> alive(w);
    try {
        const Action opening(Action::Opening);
        f->Form_Open();
    } catch (const DbError& e) {
        if (alive) delete Container(w);
        ShowDbError(e, ErrorStyle::NumberAndText);
        return false;
    }
    return bool(alive);  // the reads may have closed the screen
}

QWidget* Open(const QString& name, bool separate) {
    auto it = Table().find(name);
    if (it == Table().end()) return nullptr;
    if (it->instance) return it->instance;
    if (!Allowed(name)) return nullptr;
    return Create(name, separate);
}
}

QWidget* Load(const QString& name) { return Open(name, false); }

QWidget* Show(const QString& name) {
    QWidget* w = Load(name);
    if (!w) return nullptr;
    if (!Container(w)->isVisible() && !ReadBeforeShow(w)) return nullptr;
    QWidget* c = Container(w);
    c->show();
    c->raise();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(c); sub && g_area) g_area->setActiveSubWindow(sub);
    else c->activateWindow();
    return w;
}

bool ExecModal(QWidget* w) {
    if (!w || !ReadBeforeShow(w)) return false;
    QPointer<QWidget> guard(w);
    w->setWindowFlag(Qt::Window, true);
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    loop.exec();
    return true;
}

// A modal screen is a window of its own, also when it otherwise opens in the main window.
bool ShowModal(const QString& name) { return ExecModal(Open(name, true)); }

void SetMdiArea(QMdiArea* area) { g_area = area; }
QMdiArea* MdiArea() { return g_area; }

void CloseChildren() {
    if (!g_area) return;
    for (QMdiSubWindow* sub : g_area->subWindowList()) {
        sub->close();
    }
}

bool MayEnd() {
    QList<EditedRecord*> records;
    QWidget* typed = nullptr;
    for (auto it = Table().begin(); it != Table().end(); ++it) {
        if (!it->instance) continue;
        const QList<EditedRecord*> own = it->instance->findChildren<EditedRecord*>();
        for (EditedRecord* r : own)
            if (!typed && r->IsTyped()) typed = it->instance;
        records << own;
    }
    if (!typed) return true;
    // The screen that holds the typing comes to the front, where the question is about.
    QWidget* window = Container(typed);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
    window->raise();
    window->activateWindow();
    return EditedRecord::MayDropAll(records);
}

void CloseAll() {
    QList<QPointer<QWidget>> open;
    for (auto it = Table().begin(); it != Table().end(); ++it)
        if (it->instance) open << Container(it->instance);
    for (const QPointer<QWidget>& w : open)
        if (w) w->close();
}

bool MayCloseAll() {
    QList<QWidget*> typed;
    for (auto it = Table().begin(); it != Table().end(); ++it) {
        if (!it->instance) continue;
        for (EditedRecord* r : it->instance->findChildren<EditedRecord*>()) {
            if (!r->IsTyped()) continue;
            typed << it->instance;
            break;
        }
    }
    for (QWidget* screen : typed) {
        // The screen comes to the front, where the question is about.
        QWidget* window = Container(screen);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
        window->raise();
        window->activateWindow();
        if (MsgBox(EditedRecord::DropQuestion(), vbOKCancel + vbQuestion + vbDefaultButton2, EditedRecord::DropTitle()) != vbOK)
            return false;
    }
    for (QWidget* screen : typed)
        for (EditedRecord* r : screen->findChildren<EditedRecord*>()) r->ClearTyped();
    return true;
}
}

namespace {
// Where a window of that size goes when centred in an area of that size: centred, but
// never with its top or left edge outside the area (a window larger than the area
// starts at the area's top-left corner, so that its title bar stays in reach).
QPoint CentredIn(const QSize& area, const QSize& size) {
    return {qMax(0, (area.width() - size.width()) / 2), qMax(0, (area.height() - size.height()) / 2)};
}
}

void CentreForm(QWidget* screen) {
    QMdiArea* area = Screens::MdiArea();
    if (!screen || !area) return;
    const QSize client = area->viewport()->size();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget())) {
        sub->move(CentredIn(client, sub->size()));
        return;
    }
    const QPoint origin = area->viewport()->mapToGlobal(QPoint(0, 0));
    screen->move(origin + CentredIn(client, screen->frameGeometry().size()));
}

void CentreOnDesktop(QWidget* screen) {
    if (!screen) return;
    const QScreen* s = screen->screen();
    if (!s) return;
    const QRect desk = s->availableGeometry();
    screen->move(desk.topLeft() + CentredIn(desk.size(), screen->frameGeometry().size()));
}
