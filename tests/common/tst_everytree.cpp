// Every screen the console registers, opened on the demo database: the trees, pickers,
// check lists and combo boxes of departments and subjects each window shows, the ones
// behind its buttons (▼ and … first, then the others but those that close it; one a
// press brings out, such as a cell's ▼ after 添加, next), behind a cell of its grids and
// behind the ▼ and … of a dialog it opens included, are opened, then
// another console renames every department and subject, ends a department and a subject,
// adds a department and moves one to another superior; then the window's own gestures
// that show them again (the picker opened again, another record chosen and the first one
// again, the window left and come back to) must show the departments and subjects as
// stored now: no name as it was before the rename, no ended department where the window
// showed no ended one, the moved department under its new superior. And each check list
// that belongs to a record, shown with it or on a panel a button brings out: ticked for one
// record, another record chosen (in a list on the check list's page or on another, among
// the hits of a search box, or in a combo box), it shows that record's ticks as a fresh
// window shows them, nothing of the first, and no save stores the first one's ticks for it.
#include "Driver.h"
#include "OtherAdmin.h"

#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/MsgBox.h"
#include "common/Screens.h"
#include "common/TreeView.h"
#include "db/Sql.h"
#include "documents/AttachmentViewer.h"
#include "shell/frmToExcel.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidgetItemIterator>

#include <optional>

namespace {
// Windows that still keep a copy of what they show, known today: each is said as
// expected to fail (XFAIL) until its screen reads afresh; then its line goes, and a line
// left for a window that passes fails the sweep (XPASS). Empty these lists once every
// screen reads its trees, pickers and check lists when it shows them.
// Trees, pickers and combo boxes kept from an earlier reading:
const QMap<QString, QString> kKeepsACopy = {
};
// Check lists whose ticks outlive the record they were ticked for:
const QMap<QString, QString> kTicksOutliveTheRecord = {
};
// Check lists whose ticks outlive a choice given up on them. Unlike the lists above, these
// keep them on purpose, and the sweep holds them to it (a line left for a window that
// passes fails it): the offices ticked to copy the chosen office's settings to are the
// administrator's choice for that office, kept when 关闭 or × puts the panel away, until
// another office is chosen and the list is filled anew.
const QMap<QString, QString> kTicksOutliveAGiveUp = {
    {"frm开票项目设置", "the 应用到其他项目 list keeps its ticks when × closes the panel, until another office is chosen"},
    {"frm开票项目设置New", "the 应用到其他项目 list keeps its ticks when × closes the panel, until another office is chosen"},
};

// Boxes a window's pickers wait for (a button enabled only once ticked): ticked, when not
// ticked yet, after the cells of the window's grids were clicked.
const QMap<QString, QStringList> kTickedFirst = {
    {"frm收费方式设置", {"Check1"}},  // 手续费: the fee's subject tree behind …
};
// Combo boxes a window's grid waits for (its cells edited only once an entry is chosen):
// their first entry chosen, when none is, before the cells are clicked.
const QMap<QString, QStringList> kChosenFirst = {
    {"frm开票项目设置", {"Combo1"}},     // the office: the items' 应税科目 picker behind a cell's …
    {"frm开票项目设置New", {"Combo1"}},
};

// Windows that are no screen of their own data.
const QStringList kNotSwept = {"frmLogin", "frmToExcel", "frmAbout"};

// ctest runs the screens in groups (EVERYTREE=1..kGroups): screen i of the sorted registry
// is in group i % kGroups + 1. Unset, every screen runs.
constexpr int kGroups = 4;

const QString kRenamed = QStringLiteral("改");

void DropTyping(const QWidget* w) {
    for (EditedRecord* r : w->findChildren<EditedRecord*>()) r->ClearTyped();
}

// A gesture with nothing typed; a question it asks is answered 取消.
void Poke(QWidget* w, const std::function<void()>& gesture) {
    if (w) DropTyping(w);
    Drive::ClearMessages();
    for (int i = 0; i < 3; ++i) Drive::Answer(vbCancel);
    gesture();
    Drive::Settle();
    DialogHooks::Clear();
}

bool Wordless(const QAbstractButton* b) {
    return !std::any_of(b->text().cbegin(), b->text().cend(), [](QChar c) { return c.isLetter(); });
}

// A button that closes its window.
bool Closes(const QAbstractButton* b) {
    static const QStringList closing = {"关闭", "退出", "取消", "确定", "返回"};
    return closing.contains(b->text().remove(QLatin1Char('&')).trimmed());
}
// The buttons of the window (not of a dialog it holds) that may open a picker or a dialog:
// shown, usable, not closing it; those without words (a ▼, a …) first.
QStringList Pickers(const QWidget* w) {
    QStringList wordless, worded;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled() && !Closes(b) && !b->objectName().isEmpty() && b->window() == w->window())
            (Wordless(b) ? wordless : worded) << b->objectName();
    return wordless + worded;
}

// The lists of the window the user chooses a record in: shown, usable, without check
// boxes, at least two lines.
QList<QPointer<QAbstractItemView>> RecordLists(const QWidget* w) {
    QList<QPointer<QAbstractItemView>> out;
    for (QAbstractItemView* l : w->findChildren<QAbstractItemView*>()) {
        if (!l->isVisible() || !l->isEnabled() || l->window() != w->window()) continue;
        bool inCombo = false;
        for (QWidget* p = l->parentWidget(); p && !inCombo; p = p->parentWidget()) inCombo = qobject_cast<QComboBox*>(p);
        if (inCombo) continue;
        if (auto* t = qobject_cast<TreeView*>(l); t && t->CheckBoxes()) continue;
        if (auto* g = qobject_cast<FlexGrid*>(l)) {
            if (g->Rows() - g->FixedRows() >= 2) out << l;
            continue;
        }
        if (l->model() && l->model()->rowCount() >= 2) out << l;
    }
    return out;
}

QModelIndex Line(QAbstractItemView* list, int i) {
    if (auto* g = qobject_cast<FlexGrid*>(list)) {
        int col = g->FixedCols();
        while (col < g->Cols() && (g->isColumnHidden(col) || g->columnWidth(col) <= 0)) ++col;
        return g->model()->index(g->FixedRows() + i, col);
    }
    return list->model()->index(i, 0);
}

// What the stored rows were before the other console's changes, and what it changed.
struct Organisation {
    QMultiHash<QString, QString> oldNames;  // code -> name before the rename
    QString ended;                          // a department ended meanwhile
    QString endedSubject;
    QString moved, movedTo;                 // a department moved to another superior
    QString endedBefore;                    // a department ended before the window opened
    QString endedSubjectBefore;             // a subject ended before the window opened
};

Organisation Change(const TestDb& db) {
    Organisation o;
    for (const QSqlRecord& r : db.Rows("SELECT 职能部门编号, 职能部门名称 FROM 职能部门new"))
        o.oldNames.insert(r.value(0).toString(), r.value(1).toString());
    for (const QSqlRecord& r : db.Rows("SELECT 科目代号, 科目名称 FROM 财务科目"))
        o.oldNames.insert(r.value(0).toString(), r.value(1).toString());
    // A department with a superior and none below it ends; another, with a superior and
    // none below it, moves under a top department's other child.
    const auto leaves = db.Rows(
        "SELECT d.职能部门编号, l.上级部门编号 FROM 职能部门new d JOIN 上级部门new l ON l.职能部门编号 = d.职能部门编号"
        " WHERE d.终止日期 IS NULL AND l.终止日期 IS NULL AND LENGTH(d.职能部门编号) = 6"
        " AND NOT EXISTS (SELECT 1 FROM 上级部门new c WHERE c.上级部门编号 = d.职能部门编号)"
        " ORDER BY d.职能部门编号");
    o.ended = leaves.first().value(0).toString();
    o.moved = leaves.last().value(0).toString();
    o.movedTo = leaves.first().value(1).toString();
    if (o.movedTo == leaves.last().value(1).toString()) o.movedTo = QStringLiteral("0101");
    const auto before = db.Rows("SELECT 职能部门编号 FROM 职能部门new WHERE 终止日期 IS NOT NULL ORDER BY 职能部门编号");
    if (!before.isEmpty()) o.endedBefore = before.first().value(0).toString();
    const auto subjectsBefore = db.Rows("SELECT 科目代号 FROM 财务科目 WHERE 终止日期 IS NOT NULL ORDER BY 科目代号");
    if (!subjectsBefore.isEmpty()) o.endedSubjectBefore = subjectsBefore.first().value(0).toString();
    const auto subjects = db.Rows(
        "SELECT s.科目代号 FROM 财务科目 s WHERE s.终止日期 IS NULL"
        " AND NOT EXISTS (SELECT 1 FROM 财务科目 c WHERE c.上级科目代号 = s.科目代号) ORDER BY s.科目代号 DESC");
    o.endedSubject = subjects.first().value(0).toString();

    OtherAdmin other(db);
    other.Exec("UPDATE 职能部门new SET 职能部门名称 = 职能部门名称 || ?", {kRenamed});
    other.Exec("UPDATE 财务科目 SET 科目名称 = 科目名称 || ?", {kRenamed});
    other.Exec("UPDATE 职能部门new SET 终止日期 = '2026-01-05' WHERE 职能部门编号 = ?", {o.ended});
    other.Exec("UPDATE 财务科目 SET 终止日期 = '2026-01-05' WHERE 科目代号 = ?", {o.endedSubject});
    other.Exec("INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 职能部门类别代号, 序号, 显示协调位置) VALUES ('0177', '新设部', '02', 900, 900)");
    other.Exec("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('0177', '01', '2026-01-05')");
    other.Exec("INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES (?, ?, '2026-01-05')", {o.moved, o.movedTo});
    return o;
}

// The texts of what a window shows of the organisation: its trees' nodes (those made),
// its lists' lines and its combo boxes' entries, shown ones only; by where they stand.

class Scan {
public:
    Scan(const Organisation& o, QString where) : o_(o), where_(std::move(where)) {}

    // Every tree, list and combo box of the window shown now.
    void Window(const QWidget* w) {
        for (QAbstractItemView* l : w->findChildren<QAbstractItemView*>()) {
            if (!l->isVisible() || qobject_cast<FlexGrid*>(l)) continue;
            bool inCombo = false;
            for (QWidget* p = l->parentWidget(); p && !inCombo; p = p->parentWidget()) inCombo = qobject_cast<QComboBox*>(p);
            if (inCombo) continue;
            if (auto* t = qobject_cast<TreeView*>(l)) Tree(t);
            else Lines(l);
        }
        QList<QComboBox*> combos;
        for (QComboBox* c : w->findChildren<QComboBox*>()) {
            if (!c->isVisible()) continue;
            combos << c;
            for (int i = 0; i < c->count(); ++i) Text(c->objectName(), c->itemText(i));
        }
        // Two boxes that pair codes and names entry by entry (a code box and its name box).
        for (const QComboBox* codes : std::as_const(combos))
            for (const QComboBox* names : std::as_const(combos))
                if (codes != names && codes->count() == names->count())
                    for (int i = 0; i < codes->count(); ++i)
                        Text(codes->objectName() + QLatin1Char('+') + names->objectName(),
                             codes->itemText(i).trimmed() + QLatin1Char(' ') + names->itemText(i).trimmed());
    }
    QStringList faults;

private:
    void Fault(const QString& list, const QString& what) {
        const QString line = where_ + QStringLiteral(", ") + list + QStringLiteral(": ") + what;
        if (!faults.contains(line)) faults << line;
    }
    // A text that names a department or subject by its code and its name as it was.
    void Text(const QString& list, const QString& text) {
        const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (int i = 0; i + 1 < words.size(); ++i)
            if (o_.oldNames.contains(words[i], words[i + 1]) && !words[i + 1].endsWith(kRenamed))
                Fault(list, QStringLiteral("\"%1\" shown as it was before the rename").arg(text));
    }
    void Lines(QAbstractItemView* l) {
        QAbstractItemModel* m = l->model();
        if (!m) return;
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int r = 0; r < m->rowCount(parent); ++r) {
                const QModelIndex i = m->index(r, 0, parent);
                Text(l->objectName(), i.data().toString());
                walk(i);
            }
        };
        walk(QModelIndex());
    }
    void Tree(TreeView* t) {
        // A tree that showed an ended department (subject) shows ended ones.
        const bool showsEnded = (!o_.endedBefore.isEmpty() && t->MadeNode(QLatin1Char('$') + o_.endedBefore)) ||
                                (!o_.endedSubjectBefore.isEmpty() && t->MadeNode(QLatin1Char('$') + o_.endedSubjectBefore));
        for (QTreeWidgetItemIterator it(t); *it; ++it) {
            const QString key = TreeView::Key(*it);
            const QString text = (*it)->text(0);
            if (!key.startsWith(QLatin1Char('$'))) {
                Text(t->objectName(), text);
                continue;
            }
            const QString code = key.mid(1);
            for (const QString& old : o_.oldNames.values(code))
                if (text == old || text.endsWith(QLatin1Char(' ') + old))
                    Fault(t->objectName(), QStringLiteral("node %1 \"%2\" shown as it was before the rename").arg(key, text));
            if (!showsEnded && (code == o_.ended || code == o_.endedSubject) && o_.oldNames.contains(code))
                Fault(t->objectName(), QStringLiteral("node %1 shown though it ended").arg(key));
            if (code == o_.moved && (*it)->parent() && t->MadeNode(QLatin1Char('$') + o_.movedTo) &&
                TreeView::Key((*it)->parent()) != QLatin1Char('$') + o_.movedTo)
                Fault(t->objectName(), QStringLiteral("node %1 under %2, not under %3 where it moved").arg(key, TreeView::Key((*it)->parent()), o_.movedTo));
        }
    }

    const Organisation& o_;
    QString where_;
};

// Closes each window shown modally (a picker's dialog) as the user would; while a scan
// is set, scans it first.
class Modals : public QObject {
public:
    Modals() {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { Tick(); });
        timer->start(30);
    }
    std::function<void(QWidget*)> inside;
    QStringList seen;

private:
    void Tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || busy_) return;
        busy_ = true;
        const QPointer<QWidget> alive(modal);
        Drive::Settle();
        if (alive) seen << alive->objectName();
        if (alive && inside) inside(alive);
        // Its pickers opened (a ▼ or … of its own), each seen as the dialog is.
        for (QPushButton* b : alive ? alive->findChildren<QPushButton*>() : QList<QPushButton*>()) {
            if (!alive || !b->isVisible() || !b->isEnabled() || !Wordless(b) || b->window() != alive->window()) continue;
            const QPointer<QPushButton> button(b);
            Poke(alive, [&] { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); });
            if (alive && inside) inside(alive);
        }
        if (alive) {
            DropTyping(alive);
            alive->close();
        }
        busy_ = false;
    }
    bool busy_ = false;
};

// The pages of the window's tabs, the window itself first.
QList<std::pair<QPointer<QTabWidget>, int>> Pages(QWidget* w) {
    QList<std::pair<QPointer<QTabWidget>, int>> pages{{nullptr, -1}};
    for (QTabWidget* tabs : w->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) pages << std::pair{QPointer<QTabWidget>(tabs), i};
    return pages;
}
bool OnPage(QWidget* w, const QPointer<QTabWidget>& tabs, int page) {
    if (!tabs) return true;
    if (!tabs->isVisible() || !tabs->isTabEnabled(page)) return false;
    DropTyping(w);
    tabs->setCurrentIndex(page);
    Drive::Settle();
    return tabs && tabs->currentIndex() == page;
}

// The first button of the window that may open a picker and was not pressed yet.
QString NextPicker(const QWidget* w, const QStringList& pressed) {
    for (const QString& name : Pickers(w))
        if (!pressed.contains(name)) return name;
    return QString();
}

// Every cell of the first line of the window's grids (a cell may show a picker's button),
// `atEach` run after each click.
void ClickCells(QWidget* w, const std::function<void()>& atEach = {}) {
    for (const QPointer<FlexGrid> grid : w->findChildren<FlexGrid*>()) {
        if (!grid || !grid->isVisible() || grid->window() != w->window() || grid->Rows() <= grid->FixedRows()) continue;
        for (int c = grid->FixedCols(); c < grid->Cols() && c < 12; ++c) {
            if (!w || !grid || grid->Rows() <= grid->FixedRows()) break;
            if (grid->ColWidth(c) <= 0) continue;
            const QModelIndex cell = grid->model()->index(grid->FixedRows(), c);
            Poke(w, [&] { Drive::ClickAt(grid, cell); });
            if (w && atEach) atEach();
        }
    }
}

// The window on each page: its pickers opened (each ▼ and … pressed; one that closed an
// open picker pressed again), then `each` run.
void OpenEverything(const QPointer<QWidget>& w, const std::function<void(const QString&)>& each) {
    for (const auto& [tabs, page] : Pages(w)) {
        if (!w || !OnPage(w, tabs, page)) continue;
        const QString at = tabs ? QStringLiteral(" (page %1)").arg(tabs->tabText(page)) : QString();
        each(at);
        QStringList pressed;
        for (int round = 0; round < 2 && w; ++round) {
            if (round == 1) {
                for (const QString& name : kChosenFirst.value(w->objectName())) {
                    const QPointer<QComboBox> combo = w ? w->findChild<QComboBox*>(name) : nullptr;
                    if (combo && combo->isVisible() && combo->isEnabled() && combo->currentIndex() < 0 && combo->count() > 0)
                        Poke(w, [&] { Drive::Choose(w, name, combo->itemText(0)); });
                }
                if (!w) return;
                // A … or ▼ a cell brings out is pressed while its cell is the current one.
                ClickCells(w, [&] {
                    for (const QString& name : Pickers(w)) {
                        const QPointer<QPushButton> b = w ? w->findChild<QPushButton*>(name) : nullptr;
                        if (!b || pressed.contains(name) || !Wordless(b)) continue;
                        pressed << name;
                        Poke(w, [b] { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); });
                        if (w) each(at + QStringLiteral(" ") + name);
                    }
                });
                for (const QString& name : kTickedFirst.value(w->objectName())) {
                    const QPointer<QCheckBox> box = w ? w->findChild<QCheckBox*>(name) : nullptr;
                    if (box && box->isVisible() && box->isEnabled() && !box->isChecked())
                        Poke(w, [box] { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2)); });
                }
            }
            // A button another brings out (a cell's ▼ after 添加) is pressed next.
            for (QString name; w && !(name = NextPicker(w, pressed)).isEmpty();) {
                pressed << name;
                const QPointer<QPushButton> b = w->findChild<QPushButton*>(name);
                if (!b || !b->isVisible() || !b->isEnabled()) continue;
                int shownBefore = 0;
                for (QAbstractItemView* l : w->findChildren<QAbstractItemView*>()) shownBefore += l->isVisible();
                Poke(w, [b] { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); });
                if (!w) return;
                int shownAfter = 0;
                for (QAbstractItemView* l : w->findChildren<QAbstractItemView*>()) shownAfter += l->isVisible();
                if (shownAfter < shownBefore && b && b->isVisible() && b->isEnabled())
                    Poke(w, [b] { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); });
                if (w) each(at + QStringLiteral(" ") + name);
            }
        }
    }
}

// The gestures that show a window's lists again: the window left for another and come
// back to, another record chosen in each record list and the first one again.
void ShowAgain(const QPointer<QWidget>& w) {
    if (!w) return;
    {
        QWidget elsewhere;
        elsewhere.resize(200, 100);
        elsewhere.show();
        elsewhere.activateWindow();
        Drive::Settle();
    }
    if (!w) return;
    w->activateWindow();
    if (QWidget* top = w->window()) top->activateWindow();
    Drive::Settle();
    for (const QPointer<QAbstractItemView>& list : RecordLists(w)) {
        if (!w || !list || !list->isVisible()) continue;
        Poke(w, [&] { Drive::ClickAt(list, Line(list, 1)); });
        if (!w || !list || !list->isVisible()) continue;
        Poke(w, [&] { Drive::ClickAt(list, Line(list, 0)); });
    }
}

// The ticks of a check list: a tree's ticked nodes, a list's ticked lines.
QStringList Ticks(QAbstractItemView* l) {
    QStringList out;
    if (auto* t = qobject_cast<TreeView*>(l)) {
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            if (TreeView::Checked(*it)) out << TreeView::Key(*it);
        return out;
    }
    QAbstractItemModel* m = l->model();
    for (int r = 0; m && r < m->rowCount(); ++r)
        if (m->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked) out << m->index(r, 0).data().toString();
    return out;
}
bool IsCheckList(QAbstractItemView* l) {
    if (!l->isVisible() || !l->isEnabled()) return false;
    if (auto* t = qobject_cast<TreeView*>(l)) return t->CheckBoxes() && t->Count() > 0;
    if (auto* lw = qobject_cast<QListWidget*>(l))
        return lw->count() > 0 && (lw->item(0)->flags() & Qt::ItemIsUserCheckable);
    return false;
}
QList<QPointer<QAbstractItemView>> CheckLists(const QWidget* w) {
    QList<QPointer<QAbstractItemView>> out;
    for (QAbstractItemView* l : w->findChildren<QAbstractItemView*>())
        if (l->window() == w->window() && IsCheckList(l)) out << l;
    return out;
}
// A click of the user on the tick box of a line (its left end, where the box stands);
// whether the line's tick changed.
bool ClickTick(QWidget* w, QAbstractItemView* l, const QModelIndex& at) {
    const QVariant before = at.data(Qt::CheckStateRole);
    l->scrollTo(at);
    const QRect r = l->visualRect(at);
    for (int x = 3; x < 30 && at.isValid(); x += 3) {
        Poke(w, [&] { QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(r.left() + x, r.center().y())); });
        if (!w || !at.isValid()) return false;
        if (at.data(Qt::CheckStateRole) != before) return true;
    }
    return false;
}
// The texts of the lines of a check list that are shown without a tick.
QStringList Unticked(QAbstractItemView* l) {
    QStringList out;
    QAbstractItemModel* m = l->model();
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int r = 0; m && r < m->rowCount(parent); ++r) {
            const QModelIndex i = m->index(r, 0, parent);
            if (i.data(Qt::CheckStateRole).toInt() != Qt::Checked) out << i.data().toString();
            if (qobject_cast<TreeView*>(l)) walk(i);
        }
    };
    walk(QModelIndex());
    return out;
}
// A tick by the user on the first line or node that is not ticked and takes a tick, one
// of the lines `first` first (lines the other record shows unticked: a tick kept would
// show there).
bool TickOne(QWidget* w, QAbstractItemView* l, const QStringList& first = {}) {
    QAbstractItemModel* m = l->model();
    QList<QPersistentModelIndex> lines;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int r = 0; r < m->rowCount(parent) && lines.size() < 20; ++r) {
            const QModelIndex i = m->index(r, 0, parent);
            if (i.data(Qt::CheckStateRole).toInt() != Qt::Checked && (i.flags() & Qt::ItemIsUserCheckable) &&
                (i.flags() & Qt::ItemIsEnabled))
                lines << i;
            if (auto* t = qobject_cast<QTreeView*>(l); t && t->isExpanded(i)) walk(i);
        }
    };
    walk(QModelIndex());
    std::stable_partition(lines.begin(), lines.end(), [&](const QPersistentModelIndex& i) { return first.contains(i.data().toString()); });
    for (const QPersistentModelIndex& i : lines)
        if (i.isValid() && ClickTick(w, l, i)) return true;
    return false;
}

QString Where(const QString& screen, const QString& at) { return screen + at; }

// The pages a widget stands on made the current ones, the outermost first: whether it
// is shown then.
bool Reveal(QWidget* w, QWidget* x) {
    if (!w || !x) return false;
    QList<std::pair<QPointer<QTabWidget>, int>> pages;
    for (QWidget* c = x; c && c != w; c = c->parentWidget()) {
        QWidget* stack = c->parentWidget();
        if (auto* tabs = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr); tabs && tabs->indexOf(c) >= 0)
            pages.prepend({tabs, tabs->indexOf(c)});
    }
    for (const auto& [tabs, page] : pages)
        if (!w || !tabs || (tabs->currentIndex() != page && !OnPage(w, tabs, page))) return false;
    return w && x->isVisible();
}

// " (page …)" for a widget on a page of tabs: the innermost page.
QString PageOf(const QWidget* x) {
    for (const QWidget* c = x; c; c = c->parentWidget()) {
        const QWidget* stack = c->parentWidget();
        if (auto* tabs = qobject_cast<const QTabWidget*>(stack ? stack->parentWidget() : nullptr); tabs && tabs->indexOf(c) >= 0)
            return QStringLiteral(" (page %1)").arg(tabs->tabText(tabs->indexOf(c)));
    }
    return QString();
}

// Whether a list has tick boxes, shown or not, filled or not.
bool TakesTicks(const QAbstractItemView* l) {
    if (auto* t = qobject_cast<const TreeView*>(l); t && t->CheckBoxes()) return true;
    return qobject_cast<const QListWidget*>(l) && l->property("checkBoxes").toBool();
}
// Whether the window has a list with tick boxes, on any page.
bool MayHoldCheckLists(const QWidget* w) {
    const QList<QAbstractItemView*> views = w->findChildren<QAbstractItemView*>();
    return std::any_of(views.cbegin(), views.cend(), [&](const QAbstractItemView* l) { return l->window() == w->window() && TakesTicks(l); });
}

// Texts a search box of the demo data finds several records with: a name employees share,
// nothing (Enter alone), a digit numbers begin with.
QStringList SearchTexts(const TestDb& db) {
    QStringList texts;
    const auto shared = db.Rows("SELECT 姓名 FROM 员工档案 WHERE 离职日期 IS NULL AND 岗位编号 IS NOT NULL"
                                " GROUP BY 姓名 HAVING COUNT(*) > 1 ORDER BY COUNT(*) DESC, 姓名");
    if (!shared.isEmpty()) texts << shared.first().value(0).toString();
    return texts << QString() << QStringLiteral("1");
}

// Whether a list shows its line i.
bool Lists(const QAbstractItemView* list, int i) {
    if (!list || !list->isVisible()) return false;
    if (auto* g = qobject_cast<const FlexGrid*>(list)) return g->Rows() - g->FixedRows() > i;
    return list->model() && list->model()->rowCount() > i;
}
QList<QAbstractItemView*> ShownLists(const QWidget* w) {
    QList<QAbstractItemView*> out;
    for (QAbstractItemView* l : w->findChildren<QAbstractItemView*>())
        if (l->isVisible() && l->window() == w->window()) out << l;
    return out;
}
// The text typed into a search box and Enter pressed; when that lists nothing, the
// window's search buttons pressed. The list it brought out with two lines or more.
QAbstractItemView* Search(QWidget* w, QLineEdit* box, const QString& text) {
    const QList<QAbstractItemView*> before = ShownLists(w);
    const QPointer<QLineEdit> alive(box);
    Drive::Type(box->parentWidget(), box->objectName(), text);
    if (alive) QTest::keyClick(alive, Qt::Key_Return);
    Drive::Settle();
    const auto brought = [&]() -> QAbstractItemView* {
        for (QAbstractItemView* l : w ? ShownLists(w) : QList<QAbstractItemView*>())
            if (!before.contains(l) && Lists(l, 1)) return l;
        return nullptr;
    };
    if (QAbstractItemView* l = brought()) return l;
    static const QStringList searching = {"查找", "查询", "搜索", "检索"};
    for (QPushButton* b : w ? w->findChildren<QPushButton*>() : QList<QPushButton*>()) {
        if (!w || !b->isVisible() || !b->isEnabled() || b->window() != w->window() ||
            !std::any_of(searching.cbegin(), searching.cend(), [&](const QString& word) { return b->text().contains(word); }))
            continue;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        Drive::Settle();
        if (QAbstractItemView* l = brought()) return l;
    }
    return nullptr;
}

// A way the user chooses the record a window shows: a line of a list clicked, a hit of a
// search box double-clicked (the box searched again unless its hits stay listed), or an
// entry of a combo box chosen.
struct Chooser {
    QPointer<QAbstractItemView> list;
    QPointer<QLineEdit> box;
    QString text;
    QPointer<QComboBox> combo;
    QString Name() const {
        if (combo) return combo->objectName();
        if (!list) return QString();
        return box ? box->objectName() + QStringLiteral(" \"") + text + QStringLiteral("\" → ") + list->objectName() : list->objectName();
    }
};
// A button that closes the panel it stands on without storing anything.
bool ClosesPanel(const QAbstractButton* b) {
    static const QStringList closing = {"关闭", "取消", "返回", "退出", "×"};
    return closing.contains(b->text().remove(QLatin1Char('&')).trimmed());
}
// A panel of the window lying over the point of `target` the user is about to press (a
// panel a button opened, over the list it hides) is closed first by its own button, as
// the user closes it; a panel without one is left, and the press goes to the target.
void Uncover(QWidget* w, QWidget* target, const QPoint& at) {
    for (int round = 0; round < 3 && w && target; ++round) {
        QWidget* top = w->window();
        QWidget* hit = top->childAt(top->mapFromGlobal(target->mapToGlobal(at)));
        if (!hit || hit == target || target->isAncestorOf(hit)) return;
        QWidget* panel = nullptr;
        for (QWidget* p = hit; p && p != top && !p->isAncestorOf(target); p = p->parentWidget()) panel = p;
        if (!panel || panel == w) return;
        QPushButton* close = nullptr;
        for (QPushButton* b : panel->findChildren<QPushButton*>())
            if (!close && b->isVisible() && b->isEnabled() && ClosesPanel(b)) close = b;
        if (!close) return;
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        Drive::Settle();
    }
}
// Entry i of a combo box chosen as the user does: the box opened and the entry's line
// clicked; where the drop-down does not take the click, by the arrow keys from the entry
// shown.
void ChooseEntry(QComboBox* box, int i) {
    const QPointer<QComboBox> combo(box);
    combo->setFocus();
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    const QModelIndex entry = combo->model()->index(i, combo->modelColumn());
    view->scrollTo(entry);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(entry).center());
    Drive::Settle();
    if (!combo || combo->currentIndex() == i) return;
    combo->hidePopup();
    for (int step = 0; combo && combo->currentIndex() != i && step < combo->count(); ++step) {
        QTest::keyClick(combo, combo->currentIndex() < i ? Qt::Key_Down : Qt::Key_Up);
        Drive::Settle();
    }
}
bool Choose(QWidget* w, const Chooser& c, int i);

// What the window shows but a combo box of its own: the texts of its boxes, lists (shown
// or not), tick boxes and other combo boxes.
QStringList Face(const QWidget* w, const QComboBox* except) {
    QStringList out;
    for (const QWidget* x : w->findChildren<QWidget*>()) {
        if (x == except || except->isAncestorOf(x) || x->window() != w->window()) continue;
        if (auto* e = qobject_cast<const QLineEdit*>(x)) out << e->text();
        else if (auto* p = qobject_cast<const QPlainTextEdit*>(x)) out << p->toPlainText();
        else if (auto* b = qobject_cast<const QAbstractButton*>(x)) out << QString::number(b->isChecked());
        else if (auto* c = qobject_cast<const QComboBox*>(x)) out << c->currentText();
        else if (auto* t = qobject_cast<const TreeView*>(x)) {
            for (QTreeWidgetItemIterator it(const_cast<TreeView*>(t)); *it; ++it)
                out << TreeView::Key(*it) + (*it)->text(0) + QString::number(TreeView::Checked(*it));
        } else if (auto* l = qobject_cast<const QAbstractItemView*>(x); l && l->model() && !qobject_cast<const QTreeView*>(x)) {
            const QAbstractItemModel* m = l->model();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int col = 0; col < m->columnCount(); ++col)
                    out << m->index(r, col).data().toString() + QLatin1Char('/') + m->index(r, col).data(Qt::CheckStateRole).toString();
        }
    }
    return out;
}

// Every way of choosing a record, on every page of the window: its record lists, and
// its text boxes that list records found by one of the texts.
QList<Chooser> Choosers(const QPointer<QWidget>& w, const QStringList& texts) {
    QList<Chooser> out;
    const auto known = [&](const QAbstractItemView* l) {
        return std::any_of(out.cbegin(), out.cend(), [&](const Chooser& c) { return c.list == l; });
    };
    for (const auto& [tabs, page] : Pages(w)) {
        if (!w || !OnPage(w, tabs, page)) continue;
        for (const QPointer<QAbstractItemView>& l : RecordLists(w))
            if (l && !known(l)) out << Chooser{l, nullptr, QString()};
        for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
            if (!w || box->objectName().isEmpty() || !box->isVisible() || !box->isEnabled() || box->isReadOnly() ||
                box->window() != w->window() || qobject_cast<QComboBox*>(box->parentWidget()) ||
                qobject_cast<QAbstractSpinBox*>(box->parentWidget()) ||
                std::any_of(out.cbegin(), out.cend(), [&](const Chooser& c) { return c.box == box; }))
                continue;
            const QPointer<QLineEdit> alive(box);
            const QString typed = box->text();
            bool found = false;
            for (const QString& text : texts) {
                QAbstractItemView* hits = nullptr;
                Poke(w, [&] { hits = Search(w, alive, text); });
                if (!w || !alive) break;
                if ((found = hits && !known(hits))) {
                    out << Chooser{hits, alive, text};
                    break;
                }
            }
            // A box that found nothing keeps what it held.
            if (alive && !found) {
                alive->setText(typed);
                DropTyping(w);
            }
        }
        // A combo box whose other entry, chosen with nothing typed, shows another record:
        // nothing counts as typed then, and the window shows something else. One whose
        // choice is typed, or changes nothing else, is a box of the record shown (a record
        // of each list is shown first), and gets its entry back.
        QList<QPointer<QComboBox>> combos;
        for (QComboBox* combo : w ? w->findChildren<QComboBox*>() : QList<QComboBox*>())
            if (combo->isVisible() && combo->isEnabled() && combo->count() >= 2 && combo->window() == w->window() &&
                std::none_of(out.cbegin(), out.cend(), [&](const Chooser& c) { return c.combo == combo; }))
                combos << combo;
        if (combos.isEmpty()) continue;
        for (const Chooser& c : QList<Chooser>(out))
            if (w && !c.box) Poke(w, [&] { Choose(w, c, 0); });
        if (!w || !OnPage(w, tabs, page)) continue;
        for (const QPointer<QComboBox>& combo : std::as_const(combos)) {
            if (!w || !combo || !combo->isVisible() || !combo->isEnabled()) continue;
            const int shown = combo->currentIndex();
            const QStringList before = Face(w, combo);
            bool typed = false;
            Poke(w, [&] {
                ChooseEntry(combo, shown == 1 ? 0 : 1);
                typed = w && Drive::Typed(w);
            });
            if (!w) break;
            if (!typed && combo && Face(w, combo) != before) {
                out << Chooser{nullptr, nullptr, QString(), combo};
                continue;
            }
            if (combo && shown >= 0) Poke(w, [&] { ChooseEntry(combo, shown); });
            if (w) DropTyping(w);
        }
    }
    return out;
}

// Chooses the record of line i (entry i) as the user does.
bool Choose(QWidget* w, const Chooser& c, int i) {
    if (c.combo) {
        if (!Reveal(w, c.combo) || !c.combo->isEnabled() || c.combo->count() <= i) return false;
        Uncover(w, c.combo, c.combo->rect().center());
        if (c.combo) ChooseEntry(c.combo, i);
        return true;
    }
    if (!c.list || !Reveal(w, c.box ? static_cast<QWidget*>(c.box) : c.list)) return false;
    if (!c.box) {
        if (!Lists(c.list, i) || !c.list->isEnabled()) return false;
        Uncover(w, c.list->viewport(), Drive::PointOf(c.list, Line(c.list, i)));
        if (!Lists(c.list, i)) return false;
        Drive::ClickAt(c.list, Line(c.list, i));
        return true;
    }
    if (!Lists(c.list, i)) Search(w, c.box, c.text);
    if (!w || !Lists(c.list, i)) return false;
    Uncover(w, c.list->viewport(), Drive::PointOf(c.list, Line(c.list, i)));
    if (!w || !Lists(c.list, i)) return false;
    const QPoint at = Drive::PointOf(c.list, Line(c.list, i));
    QTest::mouseClick(c.list->viewport(), Qt::LeftButton, {}, at);
    if (c.list) QTest::mouseDClick(c.list->viewport(), Qt::LeftButton, {}, at);
    return true;
}

// The line of the second record: in a grid, the first line after line 1 that names
// another record in its first column (lines of one record merged under its code name
// the same one); else line 2.
int SecondLine(const Chooser& c) {
    auto* g = qobject_cast<FlexGrid*>(c.list);
    if (c.combo || c.box || !g) return 1;
    const QModelIndex first = Line(g, 0);
    for (int i = 1; Lists(g, i); ++i)
        if (g->model()->index(g->FixedRows() + i, first.column()).data() != first.data()) return i;
    return 1;
}

// The second record chosen with a tick made for the first: the tick is given up when the
// window asks. False when the window does not let it be chosen (a list disabled while a
// panel of the record is open).
bool ChooseTheNext(QWidget* w, const Chooser& c) {
    DropTyping(w);
    Drive::ClearMessages();
    for (int i = 0; i < 3; ++i) Drive::Answer(vbOK);
    const bool chosen = Choose(w, c, SecondLine(c));
    Drive::Settle();
    DialogHooks::Clear();
    return chosen;
}

// How a check list comes out for the record chosen: with the record itself, or by a
// button pressed (a panel), where the button stands on a cell after a click on the cell
// of the record's line in a grid.
struct Opener {
    int col = -1;    // the column of the record's line clicked first; -1: none
    QString button;  // empty: shown with the record
};
// A check list of the window as a record showed it: where it stands, its ticks and what
// brought it out.
struct CheckList {
    QPointer<QAbstractItemView> list;
    QString at;  // " (page …)" for a list on a page of tabs
    QStringList ticks;
    Opener opener;
    QStringList unticked;  // the texts of its lines shown without a tick
    QString Name() const {
        if (!list) return QString();
        return opener.button.isEmpty() ? list->objectName() : list->objectName() + QStringLiteral(" (") + opener.button + QLatin1Char(')');
    }
};

// The buttons of the window that may bring out a panel: shown, usable, neither storing
// (a caption that is a word of storing alone), closing nor deleting; those without words
// first.
QStringList Openers(const QWidget* w) {
    static const QStringList storing = {"添加", "保存", "确定", "授权", "应用", "存盘"};
    QStringList wordless, worded;
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        const QString text = b->text().remove(QLatin1Char('&')).trimmed();
        if (!b->isVisible() || !b->isEnabled() || b->objectName().isEmpty() || b->window() != w->window() || Closes(b) ||
            ClosesPanel(b) || storing.contains(text) || text.contains(QStringLiteral("删除")))
            continue;
        (Wordless(b) ? wordless : worded) << b->objectName();
    }
    return wordless + worded;
}

// The cell of line i in column col of a grid.
QModelIndex Cell(QAbstractItemView* list, int i, int col) {
    auto* g = qobject_cast<FlexGrid*>(list);
    return g ? g->model()->index(g->FixedRows() + i, col) : QModelIndex();
}

// The check list brought out for the record of line i as it came out first, unless it is
// shown: its cell clicked and its button pressed.
bool BringOut(const QPointer<QWidget>& w, const Chooser& c, int i, const CheckList& l) {
    if (!w || !l.list) return false;
    if (Reveal(w, l.list) || l.opener.button.isEmpty()) return w && l.list && l.list->isVisible();
    if (l.opener.col >= 0) {
        if (!c.list || !Reveal(w, c.list) || !Lists(c.list, i)) return false;
        const QModelIndex cell = Cell(c.list, i, l.opener.col);
        Uncover(w, c.list->viewport(), Drive::PointOf(c.list, cell));
        if (!w || !c.list) return false;
        Poke(w, [&] { Drive::ClickAt(c.list, cell); });
    }
    const QPointer<QPushButton> b = w ? w->findChild<QPushButton*>(l.opener.button) : nullptr;
    if (!b || !Reveal(w, b) || !b->isEnabled()) return false;
    Poke(w, [&] { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); });
    return w && l.list && Reveal(w, l.list);
}

// The record of line i chosen, then its check lists read: those shown with it, on every
// page, and, while the window has lists taking ticks that are not shown, those a button
// brings out, each button pressed with the record just chosen (in a grid, also each one a
// click on a cell of the record's line brings out).
QList<CheckList> ChooseAndRead(const QPointer<QWidget>& w, const Chooser& c, int i) {
    QList<CheckList> out;
    if (!Choose(w, c, i)) return out;
    Drive::Settle();
    for (const auto& [tabs, page] : Pages(w)) {
        if (!w || !OnPage(w, tabs, page)) continue;
        for (const QPointer<QAbstractItemView>& l : CheckLists(w))
            if (std::none_of(out.cbegin(), out.cend(), [&](const CheckList& x) { return x.list == l; }))
                out << CheckList{l, PageOf(l), Ticks(l), {}, Unticked(l)};
    }
    if (!w) return out;
    const QList<QAbstractItemView*> views = w->findChildren<QAbstractItemView*>();
    if (std::none_of(views.cbegin(), views.cend(), [&](const QAbstractItemView* l) {
            return l->window() == w->window() && TakesTicks(l) &&
                   std::none_of(out.cbegin(), out.cend(), [&](const CheckList& x) { return x.list == l; });
        }))
        return out;
    // A button pressed: the check lists it brought out, each with that button once.
    const auto press = [&](const QString& name, int col) {
        const QPointer<QPushButton> b = w ? w->findChild<QPushButton*>(name) : nullptr;
        if (!b || !b->isVisible() || !b->isEnabled()) return;
        const QList<QPointer<QAbstractItemView>> shown = CheckLists(w);
        Poke(w, [&] { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); });
        for (const QPointer<QAbstractItemView>& l : w ? CheckLists(w) : QList<QPointer<QAbstractItemView>>())
            if (!shown.contains(l) && std::none_of(out.cbegin(), out.cend(), [&](const CheckList& x) {
                    return x.list == l && x.opener.button == name && x.opener.col == col;
                }))
                out << CheckList{l, PageOf(l), Ticks(l), Opener{col, name}, Unticked(l)};
    };
    QStringList tried;
    for (const auto& [tabs, page] : Pages(w)) {
        if (!w || !OnPage(w, tabs, page)) continue;
        for (const QString& name : Openers(w)) {
            if (tried.contains(name)) continue;
            tried << name;
            Poke(w, [&] { Choose(w, c, i); });
            const QPointer<QPushButton> b = w ? w->findChild<QPushButton*>(name) : nullptr;
            if (b && Reveal(w, b)) press(name, -1);
        }
    }
    if (c.box) return out;
    for (int col = 0; w && qobject_cast<FlexGrid*>(c.list) && col < qobject_cast<FlexGrid*>(c.list)->Cols(); ++col) {
        auto* g = qobject_cast<FlexGrid*>(c.list);
        if (col < g->FixedCols() || g->isColumnHidden(col) || g->ColWidth(col) <= 0) continue;
        Poke(w, [&] { Choose(w, c, i); });
        if (!w || !c.list || !Reveal(w, c.list) || !Lists(c.list, i)) break;
        const QStringList before = Openers(w);
        const QModelIndex cell = Cell(c.list, i, col);
        Poke(w, [&] { Drive::ClickAt(c.list, cell); });
        for (const QString& name : w ? Openers(w) : QStringList())
            if (!before.contains(name)) press(name, col);
    }
    return out;
}

// The code a tick stands for: a node's key without its kind ("$0102" → "0102"), a
// line's first word ("GL01 华东第1管理处项目" → "GL01").
QString CodeOf(const QAbstractItemView* list, const QString& tick) {
    if (qobject_cast<const TreeView*>(list) && (tick.startsWith(QLatin1Char('$')) || tick.startsWith(QLatin1Char('G'))))
        return tick.mid(1);
    return tick.section(QLatin1Char(' '), 0, 0);
}
// For each code, the stored rows of every table that hold it in a column of their own, or
// as one of a list kept in a text column ("|0101 财务部|0102 人事部", "G01|G02", "01,02";
// an item's first word).
QMap<QString, int> Mentions(const TestDb& db, const QStringList& codes) {
    QMap<QString, int> n;
    for (const QString& code : codes) n[code] = 0;
    const QSet<QString> wanted(codes.cbegin(), codes.cend());
    static const QRegularExpression separators(QStringLiteral("[|,;]"));
    const QString list = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(codes)).toJson(QJsonDocument::Compact));
    for (const QSqlRecord& t : db.Rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")) {
        const QString table = t.value(0).toString();
        QStringList cells, texts, listing;
        for (const QSqlRecord& c : db.Rows(QStringLiteral("SELECT name, UPPER(type) FROM pragma_table_info(?)"), {table})) {
            const QString cell = QStringLiteral("t.\"%1\"").arg(c.value(0).toString());
            cells << cell + QStringLiteral(" = j.value");
            const QString type = c.value(1).toString();
            if (!type.contains(QStringLiteral("CHAR")) && !type.contains(QStringLiteral("TEXT"))) continue;
            texts << cell;
            for (const char* separator : {"|", ",", ";"}) listing << QStringLiteral("INSTR(%1, '%2') > 0").arg(cell, QLatin1String(separator));
        }
        if (cells.isEmpty()) continue;
        for (const QSqlRecord& r : db.Rows(QStringLiteral("SELECT j.value, COUNT(*) FROM json_each(?) j JOIN \"%1\" t ON %2 GROUP BY j.value")
                                               .arg(table, cells.join(QStringLiteral(" OR "))), {list}))
            n[r.value(0).toString()] += r.value(1).toInt();
        if (texts.isEmpty()) continue;
        for (const QSqlRecord& r : db.Rows(QStringLiteral("SELECT %1 FROM \"%2\" t WHERE %3").arg(texts.join(QStringLiteral(", ")), table, listing.join(QStringLiteral(" OR "))))) {
            QSet<QString> found;
            for (int i = 0; i < r.count(); ++i)
                for (const QString& item : r.value(i).toString().split(separators, Qt::SkipEmptyParts))
                    if (const QString code = item.trimmed().section(QLatin1Char(' '), 0, 0); wanted.contains(code)) found.insert(code);
            for (const QString& code : std::as_const(found)) ++n[code];
        }
    }
    return n;
}
// How deep the innermost widget holding both stands.
int SharedDepth(const QWidget* a, const QWidget* b) {
    int depth = 0;
    for (const QWidget* p = a; p; p = p->parentWidget())
        if (p == b || p->isAncestorOf(b)) ++depth;
    return depth;
}
// The buttons of the window that store what it shows for the record chosen, those
// standing nearest the check list (on its panel) first.
QStringList SaveButtons(const QWidget* w, const QWidget* list) {
    static const QStringList saving = {"添加", "保存", "确定", "授权", "应用", "存盘"};
    QList<QPushButton*> found;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled() && b->window() == w->window() && !b->objectName().isEmpty() &&
            std::any_of(saving.cbegin(), saving.cend(), [&](const QString& word) { return b->text().contains(word); }))
            found << b;
    std::stable_sort(found.begin(), found.end(), [&](const QPushButton* a, const QPushButton* b) { return SharedDepth(a, list) > SharedDepth(b, list); });
    QStringList out;
    for (const QPushButton* b : std::as_const(found)) out << b->objectName();
    return out;
}

// The ticks a list shows as a check list; none when it is hidden or shows no tick boxes.
std::optional<QStringList> ShownTicks(QAbstractItemView* l) {
    if (!l || !l->isVisible()) return std::nullopt;
    if (auto* t = qobject_cast<TreeView*>(l); t && !t->CheckBoxes()) return std::nullopt;
    if (auto* lw = qobject_cast<QListWidget*>(l); lw && (lw->count() == 0 || !(lw->item(0)->flags() & Qt::ItemIsUserCheckable)))
        return std::nullopt;
    return Ticks(l);
}
// The button that gives up a choice made on a check list: a 关闭, 取消, 返回, 退出 or × of
// a panel holding the list, the nearest first, else the window's 取消.
QPointer<QPushButton> GiveUpButton(const QWidget* w, const QWidget* list) {
    QList<QPushButton*> panel, window;
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || b->window() != w->window() || b->objectName().isEmpty() || !ClosesPanel(b)) continue;
        if (SharedDepth(b, list) > SharedDepth(w, list)) panel << b;
        else if (b->text().remove(QLatin1Char('&')).trimmed() == QStringLiteral("取消")) window << b;
    }
    std::stable_sort(panel.begin(), panel.end(), [&](const QPushButton* a, const QPushButton* b) { return SharedDepth(a, list) > SharedDepth(b, list); });
    return !panel.isEmpty() ? panel.first() : !window.isEmpty() ? window.first() : nullptr;
}
// A press of the user that gives something up: a question it asks is answered 确定.
void PressGivingUp(QWidget* w, QPushButton* b) {
    Drive::ClearMessages();
    for (int i = 0; i < 3; ++i) Drive::Answer(vbOK);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    Drive::Settle();
    DialogHooks::Clear();
    Q_UNUSED(w);
}
// The registered screens open now that were keyed by their opener (a Tag given).
QStringList KeyedOpen() {
    QStringList out;
    for (const QString& name : Screens::Registered())
        if (auto* f = dynamic_cast<Form*>(Screens::Get(name)); f && !f->Tag.trimmed().isEmpty()) out << name;
    return out;
}

// Each check list of a window ticked and the choice given up: shown with the record
// chosen, brought out by a button, or turned into a check list by one (tick boxes appear
// on a list after a press). The windows a press opens keyed by this one are swept too.
class GiveUps {
public:
    explicit GiveUps(const TestDb& db) : db_(db) {}
    QStringList faults;
    bool any = false;

    void Window(const QPointer<QWidget>& w, const QString& where, bool reach) {
        if (!w) return;
        if (reach) Reach(w, where);
        const QList<QTreeView*> trees = w ? w->findChildren<QTreeView*>() : QList<QTreeView*>();
        if (!w || (!MayHoldCheckLists(w) && std::none_of(trees.cbegin(), trees.cend(), [&](const QTreeView* t) { return t->window() == w->window(); })))
            return;
        QList<Chooser> records = Choosers(w, SearchTexts(db_));
        records << Chooser{};
        for (const Chooser& c : std::as_const(records))
            if (w) Record(w, where, c, c.list || c.combo ? SecondLine(c) : 0);
    }

private:
    static void Choose(const QPointer<QWidget>& w, const Chooser& c, int i) {
        if (w && (c.list || c.combo)) Poke(w, [&] { ::Choose(w, c, i); });
    }
    // The windows the window's buttons open keyed by it, each swept once a key: its buttons
    // pressed with the first and the second record of each of its lists chosen, and of
    // each list such a choice fills (the kinds of a type).
    void Reach(const QPointer<QWidget>& w, const QString& where) {
        const auto pressAll = [&](const std::function<void()>& choose) {
            QStringList pressed;
            while (w) {
                choose();
                QString name;
                for (const QString& n : w ? Openers(w) : QStringList())
                    if (name.isEmpty() && !pressed.contains(n)) name = n;
                if (name.isEmpty()) return;
                pressed << name;
                const QPointer<QPushButton> b = w ? w->findChild<QPushButton*>(name) : nullptr;
                if (!b || !b->isVisible() || !b->isEnabled()) continue;
                const QStringList keyed = KeyedOpen();
                Poke(w, [&] { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); });
                for (const QString& opened : KeyedOpen()) {
                    const QPointer<QWidget> other(Screens::Get(opened));
                    const QString key = opened + QLatin1Char(' ') + dynamic_cast<Form*>(other.data())->Tag.trimmed();
                    if (keyed.contains(opened) || reached_.contains(key)) continue;
                    reached_ << key;
                    Window(other, where + QStringLiteral(" → ") + name + QStringLiteral(" → ") + opened, false);
                    if (auto* f = dynamic_cast<Form*>(other.data())) {
                        DropTyping(f);
                        f->Unload();
                        Drive::Settle();
                    }
                }
            }
        };
        const QList<QPointer<QAbstractItemView>> lists = RecordLists(w);
        for (const QPointer<QAbstractItemView>& l : lists) {
            const Chooser c{l, nullptr, QString()};
            for (const int i : {0, SecondLine(c)}) {
                if (!w || !l) return;
                pressAll([&] { Choose(w, c, i); });
                Choose(w, c, i);
                for (const QPointer<QAbstractItemView>& filled : w ? RecordLists(w) : QList<QPointer<QAbstractItemView>>()) {
                    if (lists.contains(filled)) continue;
                    const Chooser d{filled, nullptr, QString()};
                    for (const int j : {0, SecondLine(d)})
                        pressAll([&] {
                            Choose(w, c, i);
                            Choose(w, d, j);
                        });
                }
            }
        }
    }
    void Record(const QPointer<QWidget>& w, const QString& where, const Chooser& c, int i) {
        Choose(w, c, i);
        for (const auto& [tabs, page] : Pages(w)) {
            if (!w || !OnPage(w, tabs, page)) continue;
            for (const QPointer<QAbstractItemView>& l : CheckLists(w)) Try(w, where, c, i, l, Opener{});
        }
        QStringList pressed;
        for (const auto& [tabs, page] : Pages(w)) {
            if (!w || !OnPage(w, tabs, page)) continue;
            for (const QString& name : Openers(w)) {
                if (!w || pressed.contains(name)) continue;
                pressed << name;
                Choose(w, c, i);
                const QPointer<QPushButton> b = w ? w->findChild<QPushButton*>(name) : nullptr;
                if (!b || !Reveal(w, b) || !b->isEnabled()) continue;
                const QList<QPointer<QAbstractItemView>> before = CheckLists(w);
                Poke(w, [&] { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); });
                for (const QPointer<QAbstractItemView>& l : w ? CheckLists(w) : QList<QPointer<QAbstractItemView>>())
                    if (!before.contains(l)) Try(w, where, c, i, l, Opener{-1, name});
            }
        }
    }
    // The list ticked as brought out, the choice given up, then the list as it shows
    // still, as a ▼ or … shows it, and brought out again the way it came out.
    void Try(const QPointer<QWidget>& w, const QString& where, const Chooser& c, int i, const QPointer<QAbstractItemView>& l, const Opener& opener) {
        if (!w || !l || tried_.contains({l.data(), opener.button})) return;
        tried_ << std::pair{l.data(), opener.button};
        const QStringList first = Ticks(l);
        const int changes = sqlite3_total_changes(SharedSqlite());
        if (!TickOne(w, l) || !w || !l) return;
        if (sqlite3_total_changes(SharedSqlite()) != changes) return;  // a tick stored at once
        const QPointer<QPushButton> giveUp = GiveUpButton(w, l);
        if (!giveUp) return;
        const QString by = giveUp->objectName() + QStringLiteral(" \"") + giveUp->text() + QLatin1Char('"');
        PressGivingUp(w, giveUp);
        if (!w || !w->isVisible() || !l) return;  // the window closed
        any = true;
        const QString list = opener.button.isEmpty() ? l->objectName() : l->objectName() + QStringLiteral(" (") + opener.button + QLatin1Char(')');
        const auto check = [&](const QString& how) {
            const std::optional<QStringList> now = ShownTicks(l);
            if (now && *now != first)
                faults << QStringLiteral("%1%2, %3 ticked and given up by %4, %5: %6 ticked, %7 shown first")
                              .arg(where, PageOf(l), list, by, how, now->join(','), first.join(','));
        };
        check(QStringLiteral("shown still"));
        for (const QString& name : Openers(w)) {
            const QPointer<QPushButton> b = w ? w->findChild<QPushButton*>(name) : nullptr;
            if (!l || l->isVisible() || !b || !Wordless(b) || name == opener.button) continue;
            Poke(w, [&] { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); });
            if (w && l && l->isVisible()) check(QStringLiteral("shown by ") + name);
        }
        if (!w || !l) return;
        Choose(w, c, i);
        if (!w || !l) return;
        if (!opener.button.isEmpty() && !l->isVisible()) BringOut(w, c, i, CheckList{l, PageOf(l), first, opener, {}});
        else Reveal(w, l);
        if (w && l) check(opener.button.isEmpty() ? QStringLiteral("the record chosen again") : QStringLiteral("brought out again by ") + opener.button);
        // Left as it came: a choice still shown given up once more.
        if (w && l && ShownTicks(l))
            if (const QPointer<QPushButton> again = GiveUpButton(w, l)) PressGivingUp(w, again);
    }

    const TestDb& db_;
    QList<std::pair<QAbstractItemView*, QString>> tried_;
    QStringList reached_;
};
}

class TestEveryTree : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitEnvironment();
        AttachmentViewer::SetCacheFolder(cache_.path());
        AttachmentViewer::SetOpener([](const QUrl&) { return true; });
        DesktopOpen::SetOpener([](const QUrl&) { return true; });
    }

    void showsWhatIsStored_data() { Rows(); }
    // Opened, changed by another console, shown again by the window's own gestures: what
    // it shows is what is stored now.
    void showsWhatIsStored() {
        QFETCH(QString, screen);
        ScreenFixture fx(Demo());
        Modals modals;
        Drive::ClearMessages();
        QPointer<QWidget> w(Screens::Show(screen));
        if (!w) QSKIP("the window does not open without an opener's key");
        Drive::Settle();
        OpenEverything(w, [](const QString&) {});
        if (!w || !w->isVisible()) {
            w = Screens::Show(screen);
            if (!w) QSKIP("the window closed itself");
            Drive::Settle();
        }
        const Organisation o = Change(fx.db);
        QStringList faults;
        modals.inside = [&](QWidget* dialog) {
            Scan scan(o, screen + QStringLiteral(" → ") + dialog->objectName());
            scan.Window(dialog);
            faults << scan.faults;
        };
        ShowAgain(w);
        OpenEverything(w, [&](const QString& at) {
            if (!w) return;
            Scan scan(o, Where(screen, at));
            scan.Window(w);
            for (const QString& f : std::as_const(scan.faults))
                if (!faults.contains(f)) faults << f;
        });
        Report(kKeepsACopy, screen, faults);
    }

    void checkListsBelongToTheirRecord_data() { Rows(); }
    // A check list that belongs to the record chosen: ticked for one record, another
    // record chosen (the unsaved tick given up), it shows the ticks of that record as a
    // window that shows it first does.
    void checkListsBelongToTheirRecord() {
        QFETCH(QString, screen);
        ScreenFixture fx(Demo());
        Modals modals;
        QPointer<QWidget> w(Screens::Show(screen));
        if (!w) QSKIP("the window does not open without an opener's key");
        Drive::Settle();
        if (!MayHoldCheckLists(w)) QSKIP("no check list that belongs to a record");
        QStringList faults;
        bool any = false;
        for (const Chooser& records : Choosers(w, SearchTexts(fx.db))) {
            // The second record's ticks as its first showing shows them, on every page and
            // behind the buttons.
            QList<CheckList> second;
            Poke(w, [&] { second = ChooseAndRead(w, records, SecondLine(records)); });
            if (!w) break;
            for (const CheckList& l : std::as_const(second)) {
                Poke(w, [&] { Choose(w, records, 0); });
                if (!w || !l.list || !BringOut(w, records, 0, l) || !TickOne(w, l.list, l.unticked)) continue;
                if (!ChooseTheNext(w, records) || !w || !l.list || !BringOut(w, records, SecondLine(records), l)) continue;
                any = true;
                if (Ticks(l.list) != l.ticks)
                    faults << Where(screen, l.at) + QStringLiteral(", %1 after %2's line %3 was chosen: %4 ticked, %5 shown first")
                                                        .arg(l.Name(), records.Name(), QString::number(SecondLine(records) + 1),
                                                             Ticks(l.list).join(','), l.ticks.join(','));
            }
        }
        if (!any) QSKIP("no check list that belongs to a record");
        Report(kTicksOutliveTheRecord, screen, faults);
    }

    void nothingTickedForOneRecordIsSavedForAnother_data() { Rows(); }
    // Ticked for one record, another record chosen (the unsaved tick given up), the
    // window's save pressed: no row of what was ticked for the first is stored by it.
    void nothingTickedForOneRecordIsSavedForAnother() {
        QFETCH(QString, screen);
        ScreenFixture fx(Demo());
        Modals modals;
        QPointer<QWidget> w(Screens::Show(screen));
        if (!w) QSKIP("the window does not open without an opener's key");
        Drive::Settle();
        if (!MayHoldCheckLists(w)) QSKIP("no check list that belongs to a record");
        QStringList faults;
        bool any = false;
        for (const Chooser& records : Choosers(w, SearchTexts(fx.db))) {
            if (any || !w) break;
            QList<CheckList> second;
            Poke(w, [&] { second = ChooseAndRead(w, records, SecondLine(records)); });
            for (const CheckList& l : std::as_const(second)) {
                if (!w || !l.list) break;
                Poke(w, [&] { Choose(w, records, 0); });
                if (!w || !l.list || !BringOut(w, records, 0, l)) continue;
                const QStringList before = Ticks(l.list);
                if (!TickOne(w, l.list, l.unticked)) continue;
                QMap<QString, QString> ticked;  // tick -> its code
                for (const QString& t : Ticks(l.list))
                    if (!before.contains(t) && !l.ticks.contains(t)) ticked[t] = CodeOf(l.list, t);
                if (ticked.isEmpty() || !ChooseTheNext(w, records)) continue;
                any = true;
                // The buttons of the check list's page, its panel's first; the panel
                // brought out again for each one that closed it.
                if (!w || !l.list || !BringOut(w, records, SecondLine(records), l)) continue;
                const QString list = l.Name();
                for (const QString& button : SaveButtons(w, l.list)) {
                    if (!w || !l.list) break;
                    BringOut(w, records, SecondLine(records), l);
                    if (!w) break;
                    const QMap<QString, int> stored = Mentions(fx.db, ticked.values());
                    auto* b = w->findChild<QPushButton*>(button);
                    if (!b || !b->isVisible() || !b->isEnabled()) continue;
                    Drive::ClearMessages();
                    for (int i = 0; i < 4; ++i) Drive::Answer(vbYes);
                    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
                    Drive::Settle();
                    DialogHooks::Clear();
                    const QMap<QString, int> now = Mentions(fx.db, ticked.values());
                    for (const auto& [t, code] : ticked.asKeyValueRange())
                        if (now.value(code) > stored.value(code))
                            faults << QStringLiteral("%1: %2 ticked in %3%4 for %5's line 1, stored by %6 for line %7")
                                          .arg(screen, t, list, l.at, records.Name(), button)
                                          .arg(SecondLine(records) + 1);
                }
            }
        }
        if (!any) QSKIP("no check list that belongs to a record");
        Report(kTicksOutliveTheRecord, screen, faults);
    }

    void aChoiceGivenUpLeavesNoTicks_data() { Rows(); }
    // A choice made on a check list and given up (the 取消, 关闭, 返回 or × of its panel,
    // or the window's 取消) leaves no tick behind: the list, shown still, shown by a ▼ or
    // …, or brought out again the way it came out (the record chosen again, its button
    // pressed), shows the ticks its first bringing-out showed. A window that opens keyed
    // by another's button (a kind's route) is reached through that button.
    void aChoiceGivenUpLeavesNoTicks() {
        QFETCH(QString, screen);
        ScreenFixture fx(Demo());
        Modals modals;
        QPointer<QWidget> w(Screens::Show(screen));
        if (!w) QSKIP("the window does not open without an opener's key");
        Drive::Settle();
        GiveUps giveUps(fx.db);
        giveUps.Window(w, screen, true);
        if (!giveUps.any) QSKIP("no choice on a check list to give up");
        Report(kTicksOutliveAGiveUp, screen, giveUps.faults);
    }

private:
    static ScreenFixture::Options Demo() {
        ScreenFixture::Options options;
        options.demo = true;
        return options;
    }
    static void Rows() {
        QTest::addColumn<QString>("screen");
        QStringList screens = Screens::Registered();
        screens.sort();
        const int group = qEnvironmentVariableIntValue("EVERYTREE");
        for (int i = 0; i < screens.size(); ++i) {
            const QString& s = screens[i];
            if (kNotSwept.contains(s) || (group > 0 && i % kGroups + 1 != group)) continue;
            QTest::newRow(qPrintable(s)) << s;
        }
    }
    static void Report(const QMap<QString, QString>& known, const QString& screen, const QStringList& faults) {
        if (known.contains(screen)) {
            const QString why = known.value(screen);
            // What a known window still does wrong, for the one mending it.
            if (!faults.isEmpty()) qInfo().noquote() << faults.mid(0, 25).join('\n');
            QEXPECT_FAIL("", qPrintable(why), Abort);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.mid(0, 25).join('\n')));
    }

    QTemporaryDir cache_;
};

QTEST_MAIN(TestEveryTree)
#include "tst_everytree.moc"
