// The record a screen's boxes show, as the grid, the list box, the tree and the add mode
// share it: the boxes tell it what the user typed; while something is typed no key moves
// its list (or a list or combo box it holds) off it, and an action that must replace it
// asks; a tree follows the keys as a grid does; a key's follower raises no box; a box
// over a cell that goes away hands the keys to its grid, and a follower never takes
// them from its list.
#include "Driver.h"
#include "common/Action.h"

#include "common/AddMode.h"
#include "common/EditedRecord.h"
#include "common/EnterAsTab.h"
#include "common/Errors.h"
#include "common/FlexGrid.h"
#include "common/Screens.h"
#include "common/TreeView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QInputMethodEvent>
#include <QTimer>

#include <optional>

namespace {
// A small editor screen: a grid of 40 records, a list box of 10, a tree of 3 × 3 nodes,
// a name box and the buttons after them in the tab order, and its add mode over the
// three lists.
struct Screen {
    Screen() {
        host.resize(700, 400);
        grid = new FlexGrid(&host);
        grid->setObjectName("MSFlexGrid1");
        grid->setGeometry(0, 0, 400, 200);
        grid->setCols(3);
        grid->setRows(1);
        grid->SetHeaders({"序", "代号", "名称"});
        for (int i = 1; i <= 40; ++i) grid->AddItem(QString("%1\tC%1\tN%1").arg(i));
        list = new QListWidget(&host);
        list->setObjectName("List1");
        list->setGeometry(410, 0, 120, 200);
        for (int i = 1; i <= 10; ++i) list->addItem(QString("L%1").arg(i));
        tree = new TreeView(&host);
        tree->setObjectName("TreeView1");
        tree->setGeometry(540, 0, 150, 200);
        for (int i = 1; i <= 3; ++i) {
            QTreeWidgetItem* top = tree->AddNode(nullptr, QString("T%1").arg(i), QString("T%1").arg(i));
            for (int j = 1; j <= 3; ++j) tree->AddNode(top, QString("T%1%2").arg(i).arg(j), QString("T%1%2").arg(i).arg(j));
            top->setExpanded(true);
        }
        editor = new QLineEdit(&host);
        editor->hide();
        name = new QLineEdit(&host);
        name->setObjectName("Text1");
        name->setGeometry(0, 210, 200, 24);
        save = new QPushButton("保存", &host);
        save->setObjectName("Command1");
        save->setGeometry(210, 210, 80, 24);
        tick = new QCheckBox("显示已终止的", &host);
        tick->setGeometry(300, 210, 120, 24);
        add = new QPushButton("新增", &host);
        add->setObjectName("Command2");
        add->setGeometry(430, 210, 80, 24);
        combo = new QComboBox(&host);
        combo->setObjectName("Combo1");
        combo->addItems({"甲", "乙", "丙", "丁"});
        combo->setGeometry(520, 210, 80, 24);
        // The record's other boxes, shown by the cases that use them.
        editableCombo = new QComboBox(&host);
        editableCombo->setObjectName("Combo2");
        editableCombo->setEditable(true);
        editableCombo->setGeometry(0, 240, 100, 24);
        choice = new QComboBox(&host);
        choice->setObjectName("Combo3");
        choice->addItems({"一", "二"});
        choice->setGeometry(110, 240, 100, 24);
        check = new QCheckBox("停用", &host);
        check->setObjectName("Check1");
        check->setGeometry(220, 240, 80, 24);
        option = new QRadioButton("按面积计", &host);
        option->setObjectName("Option1");
        option->setGeometry(310, 240, 80, 24);
        memo = new QPlainTextEdit(&host);
        memo->setObjectName("Memo1");
        memo->setGeometry(0, 270, 200, 60);
        date = new QDateEdit(QDate(2026, 1, 1), &host);
        date->setObjectName("Date1");
        date->setGeometry(210, 270, 120, 24);
        picker = new TreeView(&host);
        picker->setObjectName("Picker1");
        picker->setGeometry(340, 270, 120, 100);
        for (const char* key : {"P1", "P2"}) picker->AddNode(nullptr, key, key);
        ticks = new QListWidget(&host);
        ticks->setObjectName("Ticks1");
        ticks->setGeometry(470, 270, 120, 100);
        for (const char* text : {"一", "二"}) {
            auto* item = new QListWidgetItem(text, ticks);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        status = new QStatusBar(&host);
        status->setGeometry(0, 376, 700, 24);
        QWidget::setTabOrder(grid, editor);
        QWidget::setTabOrder(editor, save);
        QWidget::setTabOrder(save, tick);
        addMode.Bind(&host, {.captions = {{"Command2", "新增", "取消"}}, .lists = {"MSFlexGrid1", "List1", "TreeView1"}});
        EditedRecord::Of(grid)->Watch(&host, {"Text1", "Combo2", "Combo3", "Check1", "Option1", "Memo1", "Date1", "Picker1", "Ticks1"});
        EditedRecord::Of(grid)->Hold(combo);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
    QPoint At(int r, int c) {
        grid->scrollTo(grid->model()->index(r, c));
        return grid->CellRect(r, c).center() - grid->viewport()->pos();
    }
    void Click(int r, int c) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, At(r, c)); }
    void Key(QWidget* w, int key) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key(key & ~Qt::KeyboardModifierMask), Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    }
    QWidget host;
    FlexGrid* grid;
    QListWidget* list;
    TreeView* tree;
    QLineEdit* editor;
    QLineEdit* name;
    QPushButton* save;
    QCheckBox* tick;
    QPushButton* add;
    QComboBox* combo;
    QComboBox* editableCombo;
    QComboBox* choice;
    QCheckBox* check;
    QRadioButton* option;
    QPlainTextEdit* memo;
    QDateEdit* date;
    TreeView* picker;
    QListWidget* ticks;
    QStatusBar* status;
    AddMode addMode;
};

void Wheel(QWidget* w, int notches) {
    const QPoint at = w->rect().center();
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

const QList<std::pair<const char*, int>> kMovingKeys{
    {"down", Qt::Key_Down},
    {"up", Qt::Key_Up},
    {"page down", Qt::Key_PageDown},
    {"page up", Qt::Key_PageUp},
    {"ctrl+end", int(Qt::Key_End) | int(Qt::ControlModifier)},
    {"ctrl+home", int(Qt::Key_Home) | int(Qt::ControlModifier)},
    {"end", Qt::Key_End},
    {"home", Qt::Key_Home},
    {"a letter of the grid's codes", Qt::Key_C},
    {"a letter of the list's rows", Qt::Key_L},
    {"a letter of the tree's nodes", Qt::Key_T},
    {"tab", Qt::Key_Tab},
};

// A window with one list of records (a grid with a fixed row and column, a list box, or a
// tree of flat nodes) and the box that shows the record of its line: the record's show
// reads line i as "N<i>" into the box and marks the line shown.
struct OneList {
    enum Kind { Grid, ListBox, Tree };
    explicit OneList(Kind kind) : kind(kind) {
        host.resize(420, 300);
        switch (kind) {
        case Grid: {
            auto* g = new FlexGrid(&host);
            g->setCols(3);
            g->setRows(1);
            g->SetHeaders({"序", "代号", "名称"});
            for (int i = 1; i <= 8; ++i) g->AddItem(QString("%1\tC%1\tN%1").arg(i));
            g->SetFollower([this, g](int r) {
                ++shows;
                name->setText(QString("N%1").arg(r));
                g->SetEditedRow(r);
            });
            list = g;
            record = EditedRecord::Of(g);
            break;
        }
        case ListBox: {
            auto* l = new QListWidget(&host);
            for (int i = 0; i < 8; ++i) l->addItem(QString("L%1").arg(i));
            record = EditedRecord::Of(l);
            record->SetFollower([this, l](const QModelIndex& i) {
                ++shows;
                name->setText(QString("N%1").arg(i.row()));
                record->Show(i);
                l->setCurrentRow(i.row());
            });
            list = l;
            break;
        }
        case Tree: {
            auto* t = new TreeView(&host);
            for (int i = 0; i < 8; ++i) t->AddNode(nullptr, QString("T%1").arg(i), QString("T%1").arg(i));
            t->SetFollower([this, t](QTreeWidgetItem* n) {
                ++shows;
                name->setText(QString("N%1").arg(t->indexOfTopLevelItem(n)));
                t->SetEditedNode(n);
            });
            list = t;
            record = EditedRecord::Of(t);
            break;
        }
        }
        list->setGeometry(0, 0, 400, 220);
        name = new QLineEdit(&host);
        name->setObjectName("Text1");
        name->setGeometry(0, 230, 200, 24);
        record->Watch({name});
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
    // Line i of the list (a grid's row i, its first column of data).
    QModelIndex Line(int i) const { return list->model()->index(i, kind == Grid ? 1 : 0); }
    // Shows line i as a click of the user does, with nothing typed.
    void ShowLine(int i) {
        Drive::ClickAt(list, Line(i));
        shows = 0;
    }
    // The line the list marks, and the line whose record the boxes show.
    int Marked() const { return list->currentIndex().row(); }
    int Shown() const { return record->Shown().isValid() ? record->Shown().row() : -1; }
    Kind kind;
    QWidget host;
    QAbstractItemView* list = nullptr;
    EditedRecord* record = nullptr;
    QLineEdit* name = nullptr;
    int shows = 0;
};

// A window whose record's meaning counts the questions asked after its own destructor ran.
struct TakenDownWindow : QFrame {
    QLineEdit* name = nullptr;
    FlexGrid* grid = nullptr;
    QString picked;
    int pick = -1;
    static inline bool gone = false;
    static inline int askedWhenGone = 0;
    TakenDownWindow() {
        resize(300, 200);
        grid = new FlexGrid(this);
        grid->setObjectName("MSFlexGrid1");
        grid->setCols(2);
        grid->setRows(1);
        grid->AddItem("1\tN1");
        name = new QLineEdit(this);
        name->setObjectName("Text1");
        name->move(0, 150);
        new QCheckBox(this);
        EditedRecord::Of(grid)->Watch({name});
        pick = EditedRecord::Of(grid)->WatchValue([this] {
            if (gone) ++askedWhenGone;
            return QVariant(picked);
        });
    }
    ~TakenDownWindow() override { gone = true; }
};
}

class TestEditedRecord : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        TestSupport::InitEnvironment();
        EnterClicksButton::Install();
    }
    void init() { DialogHooks::Clear(); }

    // A record with something typed in its boxes, new or stored: no key in its list, in
    // the lists it holds or in the combo box it holds moves them or shows another record;
    // once shown by code again (a save), the keys follow.
    void typedRecordHoldsTheKeys_data() {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<int>("key");
        for (bool isNew : {true, false})
            for (const auto& [name, key] : kMovingKeys)
                QTest::newRow(qPrintable(QString("%1, %2").arg(isNew ? "new" : "stored", name))) << isNew << key;
    }
    void typedRecordHoldsTheKeys() {
        QFETCH(bool, isNew);
        QFETCH(int, key);
        Screen s;
        QList<int> gridShown;
        QList<QTreeWidgetItem*> treeShown;
        s.grid->SetFollower([&](int r) { gridShown << r; s.grid->SetEditedRow(r); });
        s.tree->SetFollower([&](QTreeWidgetItem* n) { treeShown << n; s.tree->SetEditedNode(n); });
        s.Click(20, 1);
        QCOMPARE(gridShown, QList<int>{20});
        gridShown.clear();
        s.list->setCurrentRow(4);
        s.tree->SetEditedNode(s.tree->Node("T21"));
        s.combo->setCurrentIndex(1);
        QSignalSpy listMoves(s.list, &QListWidget::currentRowChanged);
        QSignalSpy comboMoves(s.combo, &QComboBox::currentIndexChanged);
        if (isNew) {
            s.addMode.Set(true);
            s.grid->ClearEditedRow();
        }
        Drive::Type(&s.host, "Text1", "typed");
        QVERIFY(EditedRecord::Of(s.grid)->IsTyped());
        s.Key(s.grid, key);
        QCOMPARE(s.grid->Row(), 20);
        QCOMPARE(s.grid->currentIndex().row(), 20);
        QCOMPARE(gridShown, QList<int>());
        s.Key(s.list, key);
        QCOMPARE(s.list->currentRow(), 4);
        QCOMPARE(listMoves.count(), 0);
        s.Key(s.tree, key);
        QCOMPARE(s.tree->currentItem(), s.tree->Node("T21"));
        QCOMPARE(treeShown.size(), 0);
        if (key != Qt::Key_Tab) s.Key(s.combo, key);
        Wheel(s.combo, 1);
        QCOMPARE(s.combo->currentIndex(), 1);
        QCOMPARE(comboMoves.count(), 0);
        QCOMPARE(s.name->text(), QString("typed"));
        QCOMPARE(s.addMode.On(), isNew);

        // Shown by code (the save): nothing typed, the keys follow again.
        if (isNew) s.addMode.Set(false);
        s.grid->SetEditedRow(20);
        QVERIFY(!EditedRecord::Of(s.grid)->IsTyped());
        s.Key(s.grid, Qt::Key_Down);
        QCOMPARE(gridShown, QList<int>{21});
        s.Key(s.list, Qt::Key_Down);
        QCOMPARE(s.list->currentRow(), 5);
        s.Key(s.tree, Qt::Key_Down);
        QCOMPARE(treeShown, QList<QTreeWidgetItem*>{s.tree->Node("T22")});
        s.Key(s.combo, Qt::Key_Down);
        QCOMPARE(s.combo->currentIndex(), 2);
    }

    // 新增 with nothing typed holds nothing: the keys show stored records as clicks do,
    // and the first thing typed holds them.
    void addModeWithNothingTypedHoldsNothing() {
        Screen s;
        QList<int> gridShown;
        s.grid->SetFollower([&](int r) { gridShown << r; });
        s.Click(20, 1);
        s.grid->SetEditedRow(20);
        gridShown.clear();
        s.addMode.Set(true);
        s.grid->ClearEditedRow();
        QVERIFY(s.grid->TypingNewRecord());
        QVERIFY(!EditedRecord::Of(s.grid)->HoldsKeys());
        s.Key(s.grid, Qt::Key_Down);
        QCOMPARE(gridShown, QList<int>{21});
        QCOMPARE(s.grid->Row(), 21);
        s.list->setCurrentRow(2);
        s.Key(s.list, Qt::Key_Down);
        QCOMPARE(s.list->currentRow(), 3);
        Drive::Type(&s.host, "Text1", "x");
        s.Key(s.grid, Qt::Key_Down);
        QCOMPARE(gridShown, QList<int>{21});
        QCOMPARE(s.grid->Row(), 21);
        // 新增 again: what the mode's boxes hold is not typing.
        s.addMode.Set(false);
        s.addMode.Set(true);
        QVERIFY(!EditedRecord::Of(s.grid)->IsTyped());
    }

    // 取消 of a new record typed: the record the list marks is shown again through the
    // list's show; with none marked, or a show that marks nothing, the boxes are emptied
    // and show no record. Nothing of the new record stays, nothing is typed.
    void cancelShowsTheMarkedRecordOrNothing_data() {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("showMarks");
        QTest::newRow("line 20 marked") << true << true;
        QTest::newRow("none marked") << false << true;
        QTest::newRow("the marked line's show marks nothing") << true << false;
    }
    void cancelShowsTheMarkedRecordOrNothing() {
        QFETCH(bool, marked);
        QFETCH(bool, showMarks);
        Screen s;
        bool marks = true;
        int shows = 0;
        s.grid->SetFollower([&](int r) {
            ++shows;
            if (!marks) return;
            s.name->setText(QString("N%1").arg(r));
            s.check->setChecked(r % 2 == 0);
            s.grid->SetEditedRow(r);
        });
        EditedRecord* record = EditedRecord::Of(s.grid);
        if (marked) s.Click(20, 1);
        else s.grid->selectionModel()->clearCurrentIndex();  // the grid marks no line
        marks = showMarks;
        shows = 0;
        s.addMode.Set(true);
        {
            const EditedRecord::Filling fill;
            s.name->clear();
            s.check->setChecked(false);
        }
        Drive::Type(&s.host, "Text1", "新记录");
        Drive::Type(&s.host, "Combo2", "新");
        s.check->click();
        QVERIFY(record->IsTyped());
        s.addMode.Cancel();
        QVERIFY(!record->IsNew());
        QVERIFY(!record->IsTyped());
        QCOMPARE(shows, marked ? 1 : 0);
        if (marked && showMarks) {
            QCOMPARE(record->Shown().row(), 20);
            QCOMPARE(s.grid->Row(), 20);
            QCOMPARE(s.name->text(), QString("N20"));
            QVERIFY(s.check->isChecked());
        } else {
            QVERIFY(!record->Shown().isValid());
            QCOMPARE(s.name->text(), QString());
            QCOMPARE(s.editableCombo->currentText(), QString());
            QVERIFY(!s.check->isChecked());
        }
        QCOMPARE(s.add->text(), QString("新增"));
    }

    // The user's own edits and picks in the watched boxes mark the record typed; the
    // same changes made by the screen's code (within a fill) do not.
    void editsMarkTheRecordTyped_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("byUser");
        for (bool byUser : {true, false})
            for (const char* box : {"Text1", "Combo2", "Combo3", "Check1", "Option1", "Memo1", "Date1", "Picker1", "Ticks1"})
                QTest::newRow(qPrintable(QString("%1 by %2").arg(box, byUser ? "the user" : "code"))) << QString(box) << byUser;
    }
    void editsMarkTheRecordTyped() {
        QFETCH(QString, box);
        QFETCH(bool, byUser);
        Screen s;
        EditedRecord* record = EditedRecord::Of(s.grid);
        QWidget* w = FindControl(&s.host, box);
        QVERIFY(w);
        w->show();
        // The code fills the box as the screen's handlers do: within a fill.
        std::optional<EditedRecord::Filling> fill;
        if (!byUser) fill.emplace();
        if (box == "Text1") {
            if (byUser) Drive::Type(&s.host, box, "abc");
            else s.name->setText("abc");
        } else if (box == "Combo2") {
            if (byUser) Drive::Type(&s.host, box, "abc");
            else s.editableCombo->setEditText("abc");
        } else if (box == "Combo3") {
            if (byUser) Drive::Choose(&s.host, box, "二");
            else s.choice->setCurrentIndex(1);
        } else if (box == "Check1" || box == "Option1") {
            if (byUser) Drive::Click(&s.host, box);
            else qobject_cast<QAbstractButton*>(w)->setChecked(true);
        } else if (box == "Memo1") {
            if (byUser) Drive::Type(&s.host, box, "abc");
            else s.memo->setPlainText("abc");
        } else if (box == "Date1") {
            if (byUser) s.Key(s.date, Qt::Key_Up);
            else s.date->setDate(s.date->date().addDays(1));
        } else if (box == "Picker1") {
            if (byUser) Drive::ClickNode(&s.host, box, "P2");
            else s.picker->SelectNode(s.picker->Node("P2"));
        } else if (box == "Ticks1") {
            if (byUser) Drive::TickItem(&s.host, box, 1);
            else s.ticks->item(1)->setCheckState(Qt::Checked);
        }
        fill.reset();
        QCOMPARE(record->IsTyped(), byUser);
    }

    // Typed means changed: a box changed by the user and changed back, an entry chosen
    // that the box already showed, a tick clicked twice, leave nothing typed and no key
    // held; a change that stays is typed.
    void changedBackIsNotTyped_data() {
        QTest::addColumn<QString>("box");
        for (const char* box : {"Text1", "Combo2", "Combo3", "Check1", "Option1", "Memo1", "Date1", "Picker1", "Ticks1"})
            QTest::newRow(box) << QString(box);
    }
    void changedBackIsNotTyped() {
        QFETCH(QString, box);
        Screen s;
        EditedRecord* record = EditedRecord::Of(s.grid);
        QList<int> shown;
        s.grid->SetFollower([&](int r) { shown << r; s.grid->SetEditedRow(r); });
        // The record as the screen shows it.
        {
            const EditedRecord::Filling fill;
            s.name->setText("N3");
            s.editableCombo->setEditText("乙");
            s.choice->setCurrentIndex(0);
            s.memo->setPlainText("memo");
            s.picker->SelectNode(s.picker->Node("P1"));
        }
        s.Click(3, 1);
        QCOMPARE(shown, QList<int>{3});
        shown.clear();
        FindControl(&s.host, box)->show();
        const auto change = [&](bool back) {
            if (box == "Text1") Drive::Type(&s.host, box, back ? "N3" : "N3x");
            else if (box == "Combo2") Drive::Type(&s.host, box, back ? "乙" : "丙");
            else if (box == "Combo3") Drive::Choose(&s.host, box, back ? "一" : "二");
            else if (box == "Check1") Drive::Click(&s.host, box);
            else if (box == "Option1") Drive::Click(&s.host, box);
            else if (box == "Memo1") back ? QTest::keyClick(s.memo, Qt::Key_Backspace) : Drive::Type(&s.host, box, "memo!");
            else if (box == "Date1") s.Key(s.date, back ? Qt::Key_Down : Qt::Key_Up);
            else if (box == "Picker1") Drive::ClickNode(&s.host, box, back ? "P1" : "P2");
            else if (box == "Ticks1") Drive::TickItem(&s.host, box, 1, !back);
        };
        change(false);
        QVERIFY(record->IsTyped());
        change(true);
        QVERIFY(!record->IsTyped());
        QVERIFY(!record->HoldsKeys());
        s.Key(s.grid, Qt::Key_Down);
        QCOMPARE(shown, QList<int>{4});
        QVERIFY(record->MayDrop());
        QCOMPARE(Drive::Messages(), QStringList());
    }

    // The mouse and keys as the user works them: a button's press and its release come
    // in events of their own, with the event loop turning between them (a box changes on
    // the release), and an arrow key moves the check within a group of options. A tick is
    // typing and ticking back is not; an option picked from its group is typing, and the
    // option shown picked again is not.
    void picksAcrossEventsOfTheirOwn() {
        Screen s;
        EditedRecord* record = EditedRecord::Of(s.grid);
        auto* other = new QRadioButton("按户计", &s.host);
        other->setObjectName("Option2");
        other->setGeometry(400, 240, 80, 24);
        other->show();
        s.check->show();
        s.option->show();
        record->Watch({other});
        s.option->setChecked(true);
        s.Click(3, 1);
        s.grid->SetEditedRow(3);
        const auto click = [](QWidget* w) {
            QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
            QCoreApplication::processEvents();
            QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
            QCoreApplication::processEvents();
        };
        click(s.check);
        QVERIFY(s.check->isChecked());
        QVERIFY(record->IsTyped());
        click(s.check);
        QVERIFY(!record->IsTyped());
        click(other);
        QVERIFY(other->isChecked());
        QVERIFY(record->IsTyped());
        click(s.option);
        QVERIFY(s.option->isChecked());
        QVERIFY(!record->IsTyped());
        s.Key(s.option, Qt::Key_Right);
        QCoreApplication::processEvents();
        QVERIFY(other->isChecked());
        QVERIFY(record->IsTyped());
        s.Key(other, Qt::Key_Left);
        QCoreApplication::processEvents();
        QVERIFY(s.option->isChecked());
        QVERIFY(!record->IsTyped());
    }

    // What the code writes into boxes the user has not changed is the record shown again
    // (a re-read): not typing; what the user types after it is compared with it.
    void codeFillsAreNotTyping() {
        Screen s;
        EditedRecord* record = EditedRecord::Of(s.grid);
        s.name->setText("old");
        s.Click(3, 1);
        s.grid->SetEditedRow(3);
        s.name->setFocus();
        QTest::mouseClick(s.name, Qt::LeftButton);  // the user comes to the box
        QCoreApplication::processEvents();
        {
            const EditedRecord::Filling reread;       // later, the record is read again
            s.name->setText("fresh");
            s.check->setChecked(true);
        }
        QVERIFY(!record->IsTyped());
        Drive::Type(&s.host, "Text1", "fresh!");
        QVERIFY(record->IsTyped());
        Drive::Type(&s.host, "Text1", "fresh");
        QVERIFY(!record->IsTyped());
    }

    // A change the screen's code makes for the user (a pick from a dialog, a cell written
    // by its editor) is compared as the user's own: the value shown written again is not
    // typing.
    void changesMadeForTheUser() {
        Screen s;
        EditedRecord* record = EditedRecord::Of(s.grid);
        s.grid->SetEditedRow(2);
        const int cells = record->WatchValue([&] { return s.grid->TextMatrix(2, 2); });
        record->UserChanges(cells, [&] { s.grid->setTextMatrix(2, 2, "N2"); });
        QVERIFY(!record->IsTyped());
        record->UserChanges(cells, [&] { s.grid->setTextMatrix(2, 2, "N2 new"); });
        QVERIFY(record->IsTyped());
        record->UserChanges(s.name, [&] { s.name->setText("picked"); });
        s.grid->SetEditedRow(2);  // saved
        QVERIFY(!record->IsTyped());
        record->UserChanges(s.name, [&] { s.name->setText("picked"); });
        QVERIFY(!record->IsTyped());
        record->UserChanges(s.name, [&] { s.name->setText("other"); });
        QVERIFY(record->IsTyped());
    }

    // A record whose parts are saved by different buttons: a part saved while another
    // differs keeps the record typed and the keys held; the question's 确定 starts every
    // part afresh, so that one part typed and saved after it leaves nothing typed; a
    // question about one part leaves the others as they are.
    void partsSavedApart() {
        Screen s;
        EditedRecord* record = EditedRecord::Of(s.list);
        auto* field = new QLineEdit(&s.host);
        field->setObjectName("Text9");
        field->setGeometry(0, 340, 100, 24);
        auto* end = new QCheckBox("终止", &s.host);
        end->setObjectName("Check9");
        end->setGeometry(110, 340, 60, 24);
        field->show();
        end->show();
        record->Watch({field}, 1);
        record->Watch({end}, 2);
        s.list->setCurrentRow(3);
        Drive::Type(&s.host, "Text9", "typed");
        Drive::Click(&s.host, "Check9");
        QCOMPARE(record->TypedParts(), 3);
        record->ClearTyped(2);
        QCOMPARE(record->TypedParts(), 1);
        s.Key(s.list, Qt::Key_Down);
        QCOMPARE(s.list->currentRow(), 3);
        Drive::Answer(vbOK);
        QVERIFY(record->MayDrop());
        QCOMPARE(record->TypedParts(), 0);
        Drive::Click(&s.host, "Check9");
        QCOMPARE(record->TypedParts(), 2);
        record->ClearTyped(2);
        QVERIFY(!record->IsTyped());
        s.Key(s.list, Qt::Key_Down);
        QCOMPARE(s.list->currentRow(), 4);

        // An action that replaces the boxes of one part asks about that part alone: not
        // while only another part differs; 取消 keeps both, 确定 starts that part afresh.
        DialogHooks::Clear();
        Drive::Type(&s.host, "Text9", "other");
        QVERIFY(record->MayDrop(2));
        QCOMPARE(Drive::Messages(), QStringList());
        Drive::Click(&s.host, "Check9");
        Drive::Answer(vbCancel);
        QVERIFY(!record->MayDrop(2));
        QCOMPARE(record->TypedParts(), 3);
        Drive::Answer(vbOK);
        QVERIFY(record->MayDrop(2));
        QCOMPARE(Drive::Messages(), (QStringList{EditedRecord::DropQuestion(), EditedRecord::DropQuestion()}));
        QCOMPARE(record->TypedParts(), 1);
    }

    // A key held because the record is typed says why in the status bar, once while it
    // shows; in a tree ← and → still open and close nodes but do not leave the node.
    void heldKeysSayWhy() {
        Screen s;
        s.grid->SetFollower([&](int r) { s.grid->SetEditedRow(r); });
        s.tree->SetFollower([&](QTreeWidgetItem* n) { s.tree->SetEditedNode(n); });
        EditedRecord::Of(s.tree)->Watch({s.name});
        s.Click(3, 1);
        s.grid->SetEditedRow(3);
        s.tree->SetEditedNode(s.tree->Node("T1"));
        Drive::Type(&s.host, "Text1", "typed");
        s.Key(s.grid, Qt::Key_Down);
        s.Key(s.grid, Qt::Key_Down);
        QCOMPARE(s.grid->Row(), 3);
        QCOMPARE(s.status->currentMessage(), EditedRecord::KeyHeldNote());
        QCOMPARE(DialogHooks::StatusNotes(), QStringList{EditedRecord::KeyHeldNote()});
        QCOMPARE(Drive::Messages(), QStringList());

        QTreeWidgetItem* top = s.tree->Node("T1");
        QVERIFY(top->isExpanded());
        s.Key(s.tree, Qt::Key_Left);
        QVERIFY(!top->isExpanded());
        s.Key(s.tree, Qt::Key_Right);
        QVERIFY(top->isExpanded());
        s.Key(s.tree, Qt::Key_Right);  // would go to T11
        s.Key(s.tree, Qt::Key_Down);
        QCOMPARE(s.tree->currentItem(), top);
        QCOMPARE(s.tree->EditedNode(), top);
    }

    // Closing a screen whose record is typed asks first: 取消 keeps it open as it was,
    // 确定 closes it; with nothing typed it closes without a word.
    void closingATypedScreenAsks() {
        for (int answer : {int(vbCancel), int(vbOK)}) {
            DialogHooks::Clear();
            auto* form = new Form;
            form->setAttribute(Qt::WA_DeleteOnClose);
            const QPointer<Form> alive(form);
            auto* list = new QListWidget(form);
            list->addItems({"A", "B"});
            auto* name = new QLineEdit(form);
            name->setObjectName("Text1");
            name->move(0, 120);
            EditedRecord::Of(list)->Watch({name});
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            Drive::Type(form, "Text1", "typed");
            Drive::Answer(answer);
            form->close();
            Drive::Settle();
            QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
            QCOMPARE(DialogHooks::History().last().title, QString("提示"));
            if (answer == vbCancel) {
                QVERIFY(alive && alive->isVisible());
                QCOMPARE(name->text(), QString("typed"));
                Drive::Type(form, "Text1", "");  // typed back: closes without a word
                DialogHooks::Clear();
                form->close();
                Drive::Settle();
                QCOMPARE(Drive::Messages(), QStringList());
            }
            QVERIFY(!alive);
        }
    }

    // An action that must replace a typed record asks first: 取消 keeps what was typed,
    // 确定 drops it; with nothing typed nothing is asked.
    void replacingATypedRecordAsks() {
        Screen s;
        EditedRecord* record = EditedRecord::Of(s.grid);
        QVERIFY(record->MayDrop());
        QCOMPARE(Drive::Messages(), QStringList());
        Drive::Type(&s.host, "Text1", "typed");
        Drive::Answer(vbCancel);
        QVERIFY(!record->MayDrop());
        QCOMPARE(Drive::LastMessage(), EditedRecord::DropQuestion());
        QCOMPARE(DialogHooks::History().last().buttons(), int(vbOKCancel));
        QCOMPARE(DialogHooks::History().last().title, QString("提示"));
        QVERIFY(record->IsTyped());
        Drive::Answer(vbOK);
        QVERIFY(record->MayDrop());
        QVERIFY(!record->IsTyped());
    }

    // Two screens in one window, each with its status bar: a key's note goes to the bar
    // of the screen whose list moved, never to the other's.
    void keyNotesGoToTheirOwnScreen() {
        QWidget window;
        window.resize(800, 300);
        QWidget first(&window), second(&window);
        first.setGeometry(0, 0, 400, 300);
        second.setGeometry(400, 0, 400, 300);
        auto* firstBar = new QStatusBar(&first);
        firstBar->setGeometry(0, 270, 400, 24);
        auto* grid = new FlexGrid(&second);
        grid->setGeometry(0, 0, 400, 200);
        grid->setCols(2);
        grid->setRows(1);
        for (int i = 1; i <= 5; ++i) grid->AddItem(QString("%1\tC%1").arg(i));
        auto* secondBar = new QStatusBar(&second);
        secondBar->setGeometry(0, 270, 400, 24);
        grid->SetFollower([&](int r) {
            grid->SetEditedRow(r);
            NoteOrMsgBox(QString("row %1 has no office").arg(r), vbInformation);
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        grid->setRow(1);
        grid->SetEditedRow(1);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(secondBar->currentMessage(), QString("row 2 has no office"));
        QCOMPARE(firstBar->currentMessage(), QString());
    }

    // What a follower says with a box is said in the status bar when a key moved the
    // list, and in a box when a click did; a database error is a box either way.
    void keysSayNoBoxes() {
        Screen s;
        bool fail = false;
        s.grid->SetFollower([&](int r) {
            Guarded({}, [&] {
                s.grid->SetEditedRow(r);
                if (fail) throw DbError(QStringLiteral("5"), QStringLiteral("database is locked"));
                NoteOrMsgBox(QString("row %1 has no office").arg(r), vbInformation);
            });
        });
        QObject::connect(s.grid, &FlexGrid::Click, s.grid, [&] { MsgBox(QString("clicked %1").arg(s.grid->Row())); });
        s.Click(3, 1);
        QCOMPARE(Drive::Messages(), (QStringList{"row 3 has no office", "clicked 3"}));
        DialogHooks::Clear();
        s.Key(s.grid, Qt::Key_Down);
        s.Key(s.grid, Qt::Key_Down);
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(DialogHooks::StatusNotes(), (QStringList{"row 4 has no office", "row 5 has no office"}));
        QCOMPARE(s.status->currentMessage(), QString("row 5 has no office"));
        fail = true;
        s.Key(s.grid, Qt::Key_Down);
        QCOMPARE(Drive::Messages().size(), 1);
        QVERIFY(Drive::LastMessage().contains("database is locked"));
        QVERIFY(!EditedRecord::FollowingKey());
    }

    // A new record in a row of its own: the keys keep to that row (along it they still
    // move); a click on another row asks first and, agreed to, shows that row; the save
    // that stores it makes it the record shown.
    void newRowHoldsTheKeys() {
        Screen s;
        int followed = 0;
        s.grid->SetFollower([&](int r) { ++followed; s.grid->SetEditedRow(r); });
        s.grid->AddItem("→\t\t");
        const int fresh = s.grid->Rows() - 1;
        s.grid->setRow(fresh);
        s.grid->setCol(1);
        s.grid->StartNewRecord(fresh);
        // Typed in a box over one of its cells.
        EditedRecord::Of(s.grid)->Watch({s.editor});
        s.grid->PlaceOnCell(s.editor, fresh, 1);
        s.editor->setFocus();
        QTest::keyClicks(s.editor, "N");
        for (int key : {int(Qt::Key_Up), int(Qt::Key_PageUp), int(Qt::Key_Home) | int(Qt::ControlModifier), int(Qt::Key_N)})
            s.Key(s.grid, key);
        QCOMPARE(s.grid->Row(), fresh);
        QCOMPARE(followed, 0);
        s.Key(s.grid, Qt::Key_Right);
        QCOMPARE(s.grid->Row(), fresh);
        QCOMPARE(s.grid->Col(), 2);
        // Rows added above it leave the keys on the new row.
        s.grid->AddItem("0\tC0\tN0", 1);
        s.Key(s.grid, Qt::Key_Up);
        QCOMPARE(s.grid->Row(), fresh + 1);
        QCOMPARE(s.grid->TextMatrix(s.grid->Row(), 0), QString("→"));
        // A click on another row asks; 确定 shows it.
        Drive::Answer(vbOK);
        s.Click(3, 1);
        QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
        QCOMPARE(followed, 1);
        QCOMPARE(s.grid->Row(), 3);
        QVERIFY(!s.grid->TypingNewRecord());
        s.Key(s.grid, Qt::Key_Down);
        QCOMPARE(followed, 2);
        QCOMPARE(s.grid->EditedRow(), 4);
    }

    // A tree whose click shows a record: the keys show the reached node's record, or the
    // current node goes back to the record shown; a click the handler refuses does too.
    void treeFollowsOrHolds_data() {
        QTest::addColumn<bool>("shows");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("currentAfter");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("down shows T12") << true << int(Qt::Key_Down) << "T12" << QStringList{"T12"};
        QTest::newRow("end shows T33") << true << int(Qt::Key_End) << "T33" << QStringList{"T33"};
        QTest::newRow("page up shows T1") << true << int(Qt::Key_PageUp) << "T1" << QStringList{"T1"};
        QTest::newRow("left goes to T1") << true << int(Qt::Key_Left) << "T1" << QStringList{"T1"};
        QTest::newRow("a letter finds T12") << true << int(Qt::Key_T) << "T12" << QStringList{"T12"};
        QTest::newRow("refused down stays on T11") << false << int(Qt::Key_Down) << "T11" << QStringList{"T12"};
        QTest::newRow("refused end stays on T11") << false << int(Qt::Key_End) << "T11" << QStringList{"T33"};
    }
    void treeFollowsOrHolds() {
        QFETCH(bool, shows);
        QFETCH(int, key);
        QFETCH(QString, currentAfter);
        QFETCH(QStringList, asked);
        Screen s;
        QStringList seen;
        s.tree->SetFollower([&](QTreeWidgetItem* n) {
            seen << TreeView::Key(n);
            if (shows) s.tree->SetEditedNode(n);
        });
        s.tree->SetEditedNode(s.tree->Node("T11"));
        s.Key(s.tree, key);
        QCOMPARE(TreeView::Key(s.tree->currentItem()), currentAfter);
        QCOMPARE(TreeView::Key(s.tree->EditedNode()), shows ? currentAfter : QString("T11"));
        QCOMPARE(seen, asked);
        QVERIFY(s.tree->hasFocus());

        // A click shows the node clicked, through the same show; one whose show keeps the
        // record shown leaves the current node there.
        s.tree->SetEditedNode(s.tree->Node("T11"));
        const QRect r = s.tree->visualItemRect(s.tree->Node("T22"));
        QTest::mouseClick(s.tree->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(TreeView::Key(s.tree->currentItem()), QString(shows ? "T22" : "T11"));
        QCOMPARE(seen.last(), QString("T22"));
    }

    // A box over a cell that goes away while it has the keys hands them to its grid:
    // Enter and Space then press no button and tick no box, and what was typed reaches
    // no row.
    void placedBoxGivesTheKeysToItsGrid_data() {
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("key");
        QTest::newRow("wheel, enter") << 0 << int(Qt::Key_Return);
        QTest::newRow("wheel, space") << 0 << int(Qt::Key_Space);
        QTest::newRow("scroll bar, enter") << 1 << int(Qt::Key_Return);
        QTest::newRow("scroll bar, space") << 1 << int(Qt::Key_Space);
        QTest::newRow("hidden by the screen, enter") << 2 << int(Qt::Key_Return);
        QTest::newRow("row removed, space") << 3 << int(Qt::Key_Space);
    }
    void placedBoxGivesTheKeysToItsGrid() {
        QFETCH(int, how);
        QFETCH(int, key);
        Screen s;
        QSignalSpy saves(s.save, &QPushButton::clicked);
        QString written = "nothing";
        QObject::connect(s.editor, &QLineEdit::editingFinished, s.editor, [&] {
            const FlexGrid::Cell cell = s.grid->PlacedCell(s.editor);
            written = cell.IsValid() ? QString("row %1").arg(cell.row) : QString("nowhere");
        });
        s.Click(5, 2);
        s.grid->PlaceOnCell(s.editor, 5, 2);
        s.editor->setFocus();
        QTest::keyClicks(s.editor, "L20 new");
        QVERIFY(s.editor->hasFocus());
        switch (how) {
        case 0: Wheel(s.grid->viewport(), 3); break;
        case 1: s.grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        case 2: s.editor->hide(); break;
        case 3: s.grid->RemoveItem(5); break;
        }
        QVERIFY(s.editor->isHidden());
        QVERIFY(s.grid->hasFocus());
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, static_cast<Qt::Key>(key));
        QCOMPARE(saves.count(), 0);
        QVERIFY(!s.tick->isChecked());
        QVERIFY(written != QStringLiteral("row 5"));
    }

    // Tab and Shift+Tab leave a grid for the screen's next and previous controls, also
    // while a new record is typed; the current cell stays.
    void tabLeavesTheGrid() {
        Screen s;
        s.Click(3, 1);
        s.addMode.Set(true);
        s.Key(s.grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s.save);
        s.Key(s.grid, Qt::Key_Backtab);
        QVERIFY(!s.grid->hasFocus());
        QCOMPARE(s.grid->Row(), 3);
        QCOMPARE(s.grid->Col(), 1);
    }

    // A follower that puts the keys elsewhere (into a name box) leaves them with the
    // list: the next keys move on through the list, none is typed into the box.
    void followerLeavesTheKeysWithTheList() {
        Screen s;
        s.grid->SetFollower([&](int r) {
            s.grid->SetEditedRow(r);
            s.name->setText(s.grid->TextMatrix(r, 2));
            s.name->setFocus();
        });
        s.tree->SetFollower([&](QTreeWidgetItem* n) {
            s.tree->SetEditedNode(n);
            s.name->setText(n->text(0));
            s.name->setFocus();
        });
        s.Click(3, 1);
        s.grid->SetEditedRow(3);
        s.Key(s.grid, Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(s.grid->Row(), 5);
        QCOMPARE(s.name->text(), QString("N5"));
        s.tree->SetEditedNode(s.tree->Node("T11"));
        s.Key(s.tree, Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(TreeView::Key(s.tree->currentItem()), QString("T13"));
        QCOMPARE(s.name->text(), QString("T13"));
    }

    // Clicks as the mouse makes them, the event loop turning between press and release
    // (a button changes on the release), and Space likewise: a tick clicked is typed,
    // clicked again it is not; another option of a group chosen is typed, the one shown
    // chosen back is not.
    void clicksWithTheLoopBetweenPressAndRelease() {
        QWidget host;
        host.resize(300, 200);
        auto* list = new QListWidget(&host);
        list->setGeometry(0, 0, 100, 100);
        list->addItems({"a", "b"});
        auto* check = new QCheckBox("停用", &host);
        check->setGeometry(110, 0, 120, 24);
        auto* group = new QWidget(&host);
        group->setGeometry(110, 30, 180, 30);
        auto* one = new QRadioButton("一", group);
        one->setGeometry(0, 0, 80, 24);
        auto* two = new QRadioButton("二", group);
        two->setGeometry(90, 0, 80, 24);
        one->setChecked(true);
        EditedRecord* record = EditedRecord::Of(list);
        record->Watch({check, one, two});
        record->Show(list->model()->index(0, 0));
        // Sized to their text: a click lands on the box or its text, not beside them.
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(check), static_cast<QAbstractButton*>(one),
                                   static_cast<QAbstractButton*>(two)})
            b->adjustSize();
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const auto click = [](QAbstractButton* b) {
            QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
            QCoreApplication::processEvents();
            QTest::mouseRelease(b, Qt::LeftButton, {}, b->rect().center());
            QCoreApplication::processEvents();
        };
        click(check);
        QVERIFY(check->isChecked());
        QVERIFY(record->IsTyped());
        click(check);
        QVERIFY(!record->IsTyped());
        click(two);
        QVERIFY(two->isChecked());
        QVERIFY(record->IsTyped());
        click(one);
        QVERIFY(one->isChecked());
        QVERIFY(!record->IsTyped());
        check->setFocus();
        QTest::keyPress(check, Qt::Key_Space);
        QCoreApplication::processEvents();
        QTest::keyRelease(check, Qt::Key_Space);
        QCoreApplication::processEvents();
        QVERIFY(check->isChecked());
        QVERIFY(record->IsTyped());
    }

    // A fill (a handler, a re-read) writes boxes: what it writes into boxes that were not
    // typed is what they show; a box typed when it began stays typed, whatever it writes
    // there; a value set for the user within it stays typed; outside any fill a write is
    // the user's.
    void fillsTakeWhatTheyWrite() {
        Screen s;
        EditedRecord* record = EditedRecord::Of(s.grid);
        s.Click(3, 1);
        s.grid->SetEditedRow(3);
        Drive::Type(&s.host, "Text1", "typed");
        {
            const EditedRecord::Filling fill;
            s.name->setText("stored");
            s.check->setChecked(true);
            s.memo->setPlainText("read again");
        }
        QVERIFY(record->IsTyped());
        Drive::Type(&s.host, "Text1", "");  // the name shown before it was typed
        QVERIFY(!record->IsTyped());
        QVERIFY(s.check->isChecked());
        {
            const EditedRecord::Filling fill;
            record->UserChanges(s.editableCombo, [&] { s.editableCombo->setEditText("picked"); });
            s.choice->setCurrentIndex(1);
        }
        QVERIFY(record->IsTyped());
        record->UserChanges(s.editableCombo, [&] { s.editableCombo->setEditText(""); });
        QVERIFY(!record->IsTyped());
        s.date->setDate(s.date->date().addDays(3));  // no fill: the user's
        QVERIFY(record->IsTyped());
        // A record shown in the fill starts afresh; what the fill writes after is shown.
        {
            const EditedRecord::Filling fill;
            s.grid->SetEditedRow(4);
            s.name->setText("N4");
        }
        QVERIFY(!record->IsTyped());
    }

    // A box compares what it means: a date box's blank and no date are one value, and a
    // box given its meaning compares by it (a position by its code, whatever the list's
    // text for it).
    void boxesCompareWhatTheyMean() {
        Screen s;
        EditedRecord* record = EditedRecord::Of(s.grid);
        auto* blankDate = new QDateEdit(&s.host);
        blankDate->setGeometry(0, 340, 120, 24);
        blankDate->setMinimumDate(QDate(1900, 1, 1));
        blankDate->setSpecialValueText(" ");
        blankDate->setDate(blankDate->minimumDate());
        blankDate->show();
        auto* position = new QComboBox(&s.host);
        position->setEditable(true);
        position->addItems({"F3 前台[王五]", "F4 出纳[赵六]"});
        position->setEditText("F3 前台");
        position->setGeometry(130, 340, 160, 24);
        position->show();
        record->Watch({blankDate});
        record->Watch(position, [position] { return position->currentText().section(QLatin1Char(' '), 0, 0); });
        s.grid->SetEditedRow(3);
        s.Key(blankDate, Qt::Key_Up);
        QVERIFY(record->IsTyped());
        s.Key(blankDate, Qt::Key_Down);
        QCOMPARE(blankDate->text(), QString(" "));
        QVERIFY(!record->IsTyped());
        position->setObjectName("Combo9");
        Drive::Choose(&s.host, "Combo9", "F3 前台[王五]");
        QVERIFY(!record->IsTyped());
        Drive::Choose(&s.host, "Combo9", "F4 出纳[赵六]");
        QVERIFY(record->IsTyped());
    }

    // Text committed by an input method (how Chinese is typed: ibus and fcitx hand the
    // committed text over from a queued call of their own, which then sends the input
    // method's event to the box) is the user's typing, as keys are: the list's keys are
    // held, and the record asks before it is dropped.
    void inputMethodTextIsTyped_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("text box") << "Text1";
        QTest::newRow("editable combo box") << "Combo2";
        QTest::newRow("multi-line box") << "Memo1";
    }
    void inputMethodTextIsTyped() {
        QFETCH(QString, box);
        Screen s;
        EditedRecord* record = EditedRecord::Of(s.grid);
        s.grid->SetFollower([&](int r) { s.grid->SetEditedRow(r); });
        s.Click(3, 1);
        s.grid->SetEditedRow(3);
        QWidget* target = FindControl(&s.host, box);
        if (auto* combo = qobject_cast<QComboBox*>(target)) target = combo->lineEdit();
        target->setFocus();
        QVERIFY(target->hasFocus());
        // The queued call the input method's connection makes: the composing text first,
        // then the commit.
        QMetaObject::invokeMethod(
            qApp,
            [target] {
                QInputMethodEvent composing(QStringLiteral("gai"), {});
                QCoreApplication::sendEvent(target, &composing);
                QInputMethodEvent commit;
                commit.setCommitString(QStringLiteral("改"));
                QCoreApplication::sendEvent(target, &commit);
            },
            Qt::QueuedConnection);
        QCoreApplication::processEvents();
        QVERIFY(record->IsTyped());
        s.Key(s.grid, Qt::Key_Down);
        QCOMPARE(s.grid->Row(), 3);
        QCOMPARE(s.status->currentMessage(), EditedRecord::KeyHeldNote());
        Drive::Answer(vbCancel);
        QVERIFY(!record->MayDrop());
        QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
    }

    // Events that change nothing (a mouse moving over the window, a paint, a caret's blink,
    // a queued call) do no work for what the user typed: after a change to a box compared
    // by what it means, the meaning is asked at most once (the change decided), however
    // many such events come, and not again until the next change.
    void idleEventsAskNothing() {
        Screen s;
        EditedRecord* record = EditedRecord::Of(s.grid);
        int asked = 0;
        auto* costly = new QLineEdit(&s.host);
        costly->setGeometry(0, 340, 100, 24);
        costly->show();
        record->Watch(costly, [&] {
            ++asked;
            return QVariant(costly->text());
        });
        s.Click(3, 1);
        s.grid->SetEditedRow(3);
        costly->setFocus();
        QTest::keyClick(costly, Qt::Key_A);
        asked = 0;
        const auto idle = [&] {
            for (int i = 0; i < 50; ++i) {
                QTest::mouseMove(s.grid->viewport(), QPoint(10 + i, 40));
                s.host.repaint();
                RunLater(qApp, [] {});  // a queued call of the console
                QCoreApplication::processEvents();
            }
            QTest::qWait(600);  // the caret blinks meanwhile
        };
        idle();
        QVERIFY2(asked <= 1, qPrintable(QString::number(asked)));
        asked = 0;
        idle();
        QCOMPARE(asked, 0);
        QVERIFY(record->IsTyped());
    }

    // Whatever the gesture of the mouse on a list that chooses a record (any button, Ctrl
    // or Shift, a drag from the line shown, a double click, a grid's fixed row or column),
    // the record shown changes or is read again only through the record's show, in a grid,
    // a list box and a tree alike. While the record is typed, stored or new, the gesture
    // asks first: 取消 and nothing changes (the box, the line marked, the record shown);
    // 确定 and the chosen line is shown. With nothing typed nothing asks.
    void gesturesGoThroughTheRecord_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("gesture");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("answer");
        const char* kinds[] = {"grid", "list box", "tree"};
        const char* states[] = {"nothing typed", "stored typed", "new typed"};
        for (int kind = OneList::Grid; kind <= OneList::Tree; ++kind)
            for (Drive::Gesture g : Drive::kGestures) {
                if (kind != OneList::Grid && (g == Drive::Gesture::FixedRow || g == Drive::Gesture::FixedColumn)) continue;
                for (int state = 0; state < 3; ++state)
                    for (int answer : {int(vbCancel), int(vbOK)}) {
                        if (state == 0 && answer == vbOK) continue;
                        QTest::newRow(qPrintable(QString("%1, %2, %3%4").arg(kinds[kind], Drive::GestureName(g), states[state],
                                                                              state == 0 ? "" : answer == vbOK ? ", 确定" : ", 取消")))
                            << kind << int(g) << state << answer;
                    }
            }
    }
    void gesturesGoThroughTheRecord() {
        QFETCH(int, kind);
        QFETCH(int, gesture);
        QFETCH(int, state);
        QFETCH(int, answer);
        OneList s(static_cast<OneList::Kind>(kind));
        const int first = kind == OneList::Grid ? 1 : 0;
        const int shown = first + 1, other = first + 4;
        s.ShowLine(shown);
        QCOMPARE(s.Shown(), shown);
        if (state == 2) {
            // 新增: the boxes show a new record, the list still marks the line shown before.
            s.record->ClearShown();
            s.record->StartNew();
        }
        if (state != 0) Drive::Type(&s.host, "Text1", "typed");
        QCOMPARE(s.record->IsTyped(), state != 0);
        const QString before = s.name->text();
        DialogHooks::Clear();
        Drive::Answer(answer);

        const int chosen = Drive::MakeGesture(Drive::Gesture(gesture), s.list, s.Line(shown), s.Line(other)).row();
        Drive::Settle();

        if (state == 0) {
            QCOMPARE(Drive::Messages(), QStringList());
            QCOMPARE(s.shows, 1);
        } else {
            QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
        }
        if (state != 0 && answer == vbCancel) {
            QCOMPARE(s.shows, 0);
            QCOMPARE(s.name->text(), before);
            QVERIFY(s.record->IsTyped());
            QCOMPARE(s.Shown(), state == 2 ? -1 : shown);
            QCOMPARE(s.record->IsNew(), state == 2);
            QCOMPARE(s.Marked(), shown);
            return;
        }
        QCOMPARE(s.shows, 1);
        QCOMPARE(s.Shown(), chosen);
        QCOMPARE(s.Marked(), chosen);
        QCOMPARE(s.name->text(), QString("N%1").arg(chosen));
        QVERIFY(!s.record->IsTyped());
        QVERIFY(!s.record->IsNew());
    }

    // The question a press raises is a window of its own: the release of that press goes
    // to it, not to the list. The next press, with any button, is a gesture of its own and
    // asks again.
    void aReleaseTheQuestionTookLeavesTheNextPressAsking() {
        OneList s(OneList::Grid);
        s.ShowLine(2);
        Drive::Type(&s.host, "Text1", "typed");
        DialogHooks::Clear();
        Drive::Answer(vbCancel);
        QTest::mousePress(s.list->viewport(), Qt::LeftButton, {}, Drive::PointOf(s.list, s.Line(5)));
        QTest::mouseRelease(s.name, Qt::LeftButton);  // in the question's window
        Drive::Answer(vbCancel);
        Drive::ClickAt(s.list, s.Line(4), Qt::RightButton);
        Drive::Answer(vbOK);
        Drive::ClickAt(s.list, s.Line(3));
        QCOMPARE(Drive::Messages(), QStringList(3, EditedRecord::DropQuestion()));
        QCOMPARE(s.Shown(), 3);
        QCOMPARE(s.name->text(), QString("N3"));
    }

    // A sheet edited in its cells (a list without a show) changes no record by a click:
    // the typing stays typed and nothing asks. The branch sign of a tree's node opens and
    // closes it, and chooses nothing.
    void clicksThatChooseNoRecord() {
        OneList sheet(OneList::Grid);
        sheet.ShowLine(2);
        sheet.record->SetFollower({});
        Drive::Type(&sheet.host, "Text1", "typed");
        DialogHooks::Clear();
        Drive::ClickAt(sheet.list, sheet.Line(5));
        Drive::ClickAt(sheet.list, sheet.Line(5), Qt::RightButton);
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(sheet.name->text(), QString("typed"));
        QVERIFY(sheet.record->IsTyped());

        OneList s(OneList::Tree);
        auto* tree = qobject_cast<TreeView*>(s.list);
        tree->AddNode(tree->Node("T3"), "T31", "T31");
        s.ShowLine(1);
        Drive::Type(&s.host, "Text1", "typed");
        DialogHooks::Clear();
        QTreeWidgetItem* branch = tree->Node("T3");
        QVERIFY(!branch->isExpanded());
        const QRect node = tree->visualItemRect(branch);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(node.left() - tree->indentation() / 2, node.center().y()));
        QVERIFY(branch->isExpanded());
        QCOMPARE(Drive::Messages(), QStringList());
        QCOMPARE(s.Shown(), 1);
        QCOMPARE(s.Marked(), 1);
        QCOMPARE(s.shows, 0);
        QVERIFY(s.record->IsTyped());
    }

    // A record that holds another list (its parent list) is asked about by that list's
    // gestures too: a click on another parent asks while the child is typed.
    void aHeldListAsksForTheRecordHoldingIt() {
        OneList parent(OneList::ListBox);
        parent.ShowLine(1);
        auto* child = new QLineEdit(&parent.host);
        child->setObjectName("Text2");
        child->setGeometry(210, 230, 100, 24);
        child->show();
        auto* childRecord = new EditedRecord(nullptr, true);
        childRecord->setParent(&parent.host);
        childRecord->Watch({child});
        childRecord->Hold(parent.list);
        Drive::Type(&parent.host, "Text2", "typed");
        DialogHooks::Clear();
        Drive::Answer(vbCancel);
        Drive::ClickAt(parent.list, parent.Line(4));
        QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
        QCOMPARE(parent.Marked(), 1);
        QCOMPARE(parent.shows, 0);
        QVERIFY(childRecord->IsTyped());
        DialogHooks::Clear();
        Drive::Answer(vbOK);
        Drive::ClickAt(parent.list, parent.Line(4));
        QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
        QCOMPARE(parent.Shown(), 4);
        QVERIFY(!childRecord->IsTyped());
    }

    // A wheel notch over a held combo box while the record is typed is held, and says why
    // as a held key does.
    void heldWheelSaysWhy() {
        Screen s;
        s.Click(3, 1);
        s.grid->SetEditedRow(3);
        s.combo->setCurrentIndex(1);
        Drive::Type(&s.host, "Text1", "typed");
        Wheel(s.combo, 1);
        QCOMPARE(s.combo->currentIndex(), 1);
        QCOMPARE(s.status->currentMessage(), EditedRecord::KeyHeldNote());
        QCOMPARE(DialogHooks::StatusNotes(), QStringList{EditedRecord::KeyHeldNote()});
        QCOMPARE(Drive::Messages(), QStringList());
    }

    // Typed letters (a key, an input method's commit) search the grid's column for a line
    // that begins with them; its heading row is no line. A letter only a heading begins
    // with shows nothing and moves nothing; one that a heading and a line begin with, the
    // search wrapping round past the heading, reaches the line.
    void aSearchNeverReachesTheHeading_data() {
        QTest::addColumn<bool>("inputMethod");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("reached");  // the line shown after it
        for (const bool im : {false, true}) {
            const QByteArray how = im ? "committed" : "typed";
            QTest::newRow("代 " + how + ": only the heading 代号 begins with it") << im << 3 << 1 << "代" << 3;
            QTest::newRow("n " + how + " on the last line: the heading Name, then N1") << im << 8 << 2 << "n" << 1;
            QTest::newRow("n " + how + " on line 3: N4 comes before the heading") << im << 3 << 2 << "n" << 4;
        }
    }
    void aSearchNeverReachesTheHeading() {
        QFETCH(bool, inputMethod);
        QFETCH(int, from);
        QFETCH(int, column);
        QFETCH(QString, letter);
        QFETCH(int, reached);
        OneList s(OneList::Grid);
        auto* grid = qobject_cast<FlexGrid*>(s.list);
        grid->setTextMatrix(0, 2, "Name");
        Drive::ClickAt(grid, grid->model()->index(from, column));
        s.shows = 0;
        QCOMPARE(s.Shown(), from);
        grid->setFocus();
        if (inputMethod) {
            QInputMethodEvent commit;
            commit.setCommitString(letter);
            QApplication::sendEvent(grid, &commit);
        } else {
            QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, letter, Qt::NoModifier);
        }
        Drive::Settle();
        QCOMPARE(s.Shown(), reached);
        QCOMPARE(s.Marked(), reached);
        QCOMPARE(grid->Row(), reached);
        QCOMPARE(s.shows, reached == from ? 0 : 1);
        QCOMPARE(s.name->text(), QString("N%1").arg(reached));
        QVERIFY(!s.record->IsTyped());
        // The keys go on from the line reached.
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(s.Shown(), reached + 1);
    }

    // The user closes the node above the node shown (a click on its sign) in a tree whose
    // children are made when a node is first opened: with nothing typed the closed node is
    // shown and the keys go on from it; with something typed all stays as it was.
    void closingTheNodeAboveTheNodeShown_data() {
        QTest::addColumn<bool>("typed");
        QTest::newRow("nothing typed") << false;
        QTest::newRow("typed") << true;
    }
    void closingTheNodeAboveTheNodeShown() {
        QFETCH(bool, typed);
        QWidget host;
        host.resize(300, 300);
        auto* tree = new TreeView(&host);
        tree->setObjectName("TreeView1");
        tree->setGeometry(0, 0, 280, 240);
        auto* name = new QLineEdit(&host);
        name->setObjectName("Text1");
        name->setGeometry(0, 250, 200, 24);
        tree->SetChildFiller(
            [tree](QTreeWidgetItem* node) {
                const QString key = TreeView::Key(node);
                for (int i = 1; i <= 2; ++i) tree->AddNode(node, key + QString::number(i), key + QString::number(i));
            },
            [](const QString&) { return nullptr; });
        for (const char* key : {"A", "B", "C"}) tree->DeferChildren(tree->AddNode(nullptr, key, key), 2);
        QStringList shows;
        tree->SetFollower([&](QTreeWidgetItem* n) {
            shows << TreeView::Key(n);
            name->setText(TreeView::Key(n));
            tree->SetEditedNode(n);
        });
        EditedRecord* record = EditedRecord::Of(tree);
        record->Watch({name});
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        tree->Node("B")->setExpanded(true);  // its children are made as it opens
        Drive::ClickNode(&host, "TreeView1", "B2");
        QCOMPARE(TreeView::Key(tree->EditedNode()), QString("B2"));
        shows.clear();
        if (typed) Drive::Type(&host, "Text1", "typed");
        DialogHooks::Clear();

        QTreeWidgetItem* parent = tree->Node("B");
        const QRect node = tree->visualItemRect(parent);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(node.left() - tree->indentation() / 2, node.center().y()));
        QVERIFY(!parent->isExpanded());
        QCOMPARE(Drive::Messages(), QStringList());
        if (typed) {
            QCOMPARE(shows, QStringList());
            QCOMPARE(TreeView::Key(tree->EditedNode()), QString("B2"));
            QCOMPARE(name->text(), QString("typed"));
            QVERIFY(record->IsTyped());
            return;
        }
        QCOMPARE(shows, QStringList{"B"});
        QCOMPARE(TreeView::Key(tree->currentItem()), QString("B"));
        QCOMPARE(TreeView::Key(tree->EditedNode()), QString("B"));
        QVERIFY(!record->IsTyped());
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(TreeView::Key(tree->EditedNode()), QString("C"));
        QCOMPARE(shows, (QStringList{"B", "C"}));
    }

    // A window taken down with something typed: the events its boxes send while they go
    // (focus, hide, destroy) never ask the window's gone part what its record means.
    void typedWindowTakenDown() {
        TakenDownWindow::gone = false;
        TakenDownWindow::askedWhenGone = 0;
        auto* w = new TakenDownWindow;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->grid->SetEditedRow(1);
        w->name->setFocus();
        Drive::Type(w, "Text1", "typed");
        EditedRecord::Of(w->grid)->UserChanges(w->pick, [w] { w->picked = "P1"; });
        QVERIFY(EditedRecord::Of(w->grid)->IsTyped());
        delete w;
        QVERIFY(TakenDownWindow::gone);
        QCOMPARE(TakenDownWindow::askedWhenGone, 0);
    }
};

QTEST_MAIN(TestEditedRecord)
#include "tst_editedrecord.moc"
