// Text that an input method commits is typed, in every window family: a stored record
// clicked in its list, Chinese text committed after what one of its boxes shows (the
// composing text, then the commit, from a queued call of the input method, as ibus and
// fcitx hand it over); then the record is typed, the list's ↓ stays on it and says why,
// a click on another record asks and 取消 keeps it, closing the window asks and 取消
// keeps the window and the text, and the screen's save stores what was committed.
#include "rowcases/RowCase.h"

#include "rowcases/accounts.h"
#include "rowcases/approval.h"
#include "rowcases/budget.h"
#include "rowcases/charges.h"
#include "rowcases/contractroutes.h"
#include "rowcases/contracts.h"
#include "rowcases/documents.h"
#include "rowcases/invoicing.h"
#include "rowcases/organisation.h"
#include "rowcases/suppliers.h"

#include "common/EditedRecord.h"
#include "common/FlexGrid.h"
#include "common/KeyedDialog.h"
#include "common/MsgBox.h"
#include "common/TreeView.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QTreeWidgetItemIterator>

namespace {
// Payment methods POS机 (remark 刷卡手续费) and 网银 (remark 网上支付), without fees.
void PosAndOnlineBanking(const TestDb& db) {
    db.Script(QStringLiteral(
        "INSERT INTO 收款方式列表 (收款方式, 手续费, 备注) VALUES ('POS机', 0, '刷卡手续费');\n"
        "INSERT INTO 收款方式列表 (收款方式, 手续费, 备注) VALUES ('网银', 0, '网上支付');\n"));
}

// One value a query reads, as text.
std::function<QString(const TestDb&)> StoredBy(const char* sql) {
    return [sql](const TestDb& db) { return db.Value(QString::fromUtf8(sql)).toString(); };
}

// A screen, the record it shows, the box the text goes into and how it is saved.
struct Committed {
    QString screen;
    std::function<QWidget*()> open;            // opens the window; unset: as the menu does
    std::function<void(QWidget*)> show;        // the stored record clicked in its list
    const char* box;                           // the box the text is committed into
    QString text;                              // committed after what the box shows
    const char* list;                          // the list whose ↓ must stay on the record
    std::function<void(QWidget*)> save;        // the screen's save, its questions answered
    std::function<QString(const TestDb&)> stored;  // the stored value of the box
    QString saved;                             // what the save stores
    // A sheet edited in its cells keeps its keys: its own check of ↓ (unset: the list's ↓
    // is held and says why), and where it shows the typed value (unset: the box).
    std::function<void(QWidget*, const QString& typed)> down = {};
    std::function<QString(QWidget*)> shows = {};
};

std::function<void(const TestDb&)> CommitAndSave(const Committed& c) {
    return [c](const TestDb& db) {
        QWidget* w = c.open ? c.open() : Drive::Open(c.screen);
        QVERIFY(w);
        c.show(w);
        QVERIFY2(!Drive::Typed(w), "nothing is typed before the commit");
        const QString before = c.stored(db);
        const QString typed = Drive::Text(w, QString::fromUtf8(c.box)) + c.text;
        const auto shows = [&] { return c.shows ? c.shows(w) : Drive::Text(w, QString::fromUtf8(c.box)); };

        CommitThroughInputMethod(Drive::Get<QWidget>(w, QString::fromUtf8(c.box)), c.text);
        QCOMPARE(shows(), typed);
        QVERIFY(Drive::Typed(w));

        Drive::ClearMessages();
        if (c.down) {
            c.down(w, typed);
        } else {
            auto* list = Drive::Get<QAbstractItemView>(w, QString::fromUtf8(c.list));
            const QModelIndex at = list->currentIndex();
            Drive::Key(w, QString::fromUtf8(c.list), Qt::Key_Down);
            QCOMPARE(list->currentIndex(), at);
            QCOMPARE(DialogHooks::StatusNotes(), QStringList{EditedRecord::KeyHeldNote()});
        }
        QCOMPARE(shows(), typed);
        QCOMPARE(Drive::Messages(), QStringList());

        // A click of the mouse on another record of the list asks as well; 取消 keeps the
        // record shown and what was committed.
        if (!c.down) {
            auto* list = Drive::Get<QAbstractItemView>(w, QString::fromUtf8(c.list));
            const auto* grid = qobject_cast<const FlexGrid*>(list);
            const int firstRow = grid ? grid->FixedRows() : 0;
            const int column = grid ? grid->FixedCols() : 0;
            const QModelIndex shown = list->currentIndex();
            QModelIndex other;
            for (int r = firstRow; r < list->model()->rowCount() && !other.isValid(); ++r) {
                const QModelIndex at = list->model()->index(r, column);
                if (at.row() != shown.row() || at.parent() != shown.parent()) other = at;
            }
            QVERIFY2(other.isValid(), "the list shows another record");
            list->scrollTo(other);
            Drive::Answer(vbCancel);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(other).center());
            Drive::Settle();
            QCOMPARE(Drive::Messages(), QStringList{EditedRecord::DropQuestion()});
            QCOMPARE(shows(), typed);
            QVERIFY(Drive::Typed(w));
            Drive::ClearMessages();
        }

        // Closing the window asks; 取消 keeps the window and what was committed.
        Drive::ClearMessages();
        Drive::Answer(vbCancel);
        auto* form = dynamic_cast<Form*>(w);
        QVERIFY(form);
        form->Unload();
        Drive::Settle();
        QCOMPARE(Drive::Messages(), QStringList{QStringLiteral("输入的内容还没有保存，确定要放弃吗？")});
        QCOMPARE(Screens::Get(c.screen), w);
        QVERIFY(w->isVisible());
        QCOMPARE(shows(), typed);
        QCOMPARE(c.stored(db), before);

        c.save(w);
        QCOMPARE(c.stored(db), c.saved);
        QVERIFY2(!Drive::Typed(w), "what was saved is no longer typed");
    };
}

RowCase Case(const char* name, std::function<void(const TestDb&)> fixture, const Committed& c) {
    return {name, std::move(fixture), CommitAndSave(c)};
}
void Click(QWidget* w, const char* button) { Drive::Click(w, QString::fromUtf8(button)); }

QList<RowCase> InputMethodCases() {
    return {
        Case("收费方式设置: 改 after POS机's remark 刷卡手续费", PosAndOnlineBanking,
             {"frm收费方式设置", {}, [](QWidget* w) { Drive::ClickCell(w, "MSFlexGrid2", 1, 1); }, "Text1(3)", "改",
              "MSFlexGrid2", [](QWidget* w) { Click(w, "Command2"); },
              StoredBy("SELECT 备注 FROM 收款方式列表 WHERE 收款方式 = 'POS机'"), "刷卡手续费改"}),
        Case("房屋性质设置: 楼 after 住宅", ChargesCases::HouseNatures,
             {"frm房屋性质设置", {}, [](QWidget* w) { Drive::ClickItem(w, "List9", 0); }, "Text7(1)", "楼", "List9",
              [](QWidget* w) { Click(w, "SSCommand2"); }, StoredBy("SELECT FWXZ_XZ FROM FWXZK WHERE FWXZ_DH = '01'"), "住宅楼"}),
        Case("岗位设置: 改 after PC2's name 类2", OrganisationCases::PostCategories,
             {"frm岗位设置", {},
              [](QWidget* w) {
                  Drive::Choose(w, "Combo1", "0001 管理岗");
                  Drive::ClickItem(w, "List1", "PC2 类2");
              },
              "txtName", "改", "List1", [](QWidget* w) { Click(w, "cmdOk"); },
              StoredBy("SELECT 岗位类别名称 FROM 岗位类别 WHERE 岗位类别编号 = 'PC2'"), "类2改"}),
        Case("组策略设置: 改 after group 01's name 管理组", OrganisationCases::Groups,
             {"frmRole", {}, [](QWidget* w) { Drive::ClickItem(w, "List1", 0); }, "Text2", "改", "List1",
              [](QWidget* w) { Click(w, "Command2"); }, StoredBy("SELECT GroupName FROM [Group] WHERE GroupID = '01'"), "管理组改"}),
        Case("会计科目转换: 改 after FP2's name 票2", AccountsCases::Conversions,
             {"frm会计科目转换", {}, [](QWidget* w) { Drive::ClickItem(w, "List1", 1); }, "Text2", "改", "List1",
              [](QWidget* w) { Click(w, "Command2"); },
              StoredBy("SELECT 发票科目名称 FROM 票据科目转换 WHERE 发票科目代号 = 'FP2'"), "票2改"}),
        Case("签报流程设置: 改 after SF01's name 甲", ApprovalCases::SignOffs,
             {ApprovalCases::kSignOff, {},
              [](QWidget* w) {
                  Drive::Choose(w, "Combo1", "减免签报");
                  Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
              },
              "Text2", "改", "MSFlexGrid1", [](QWidget* w) { Click(w, "Command6"); },
              StoredBy("SELECT 流程名称 FROM 签报流程 WHERE 流程代号 = 'SF01'"), "甲改"}),
        Case("文件类型及名称设置: 改 after type 01's name 行政公文", DocumentsCases::Kinds,
             {DocumentsCases::kKinds, {}, [](QWidget* w) { Drive::ClickCell(w, "MSFlexGrid1", 1, 1); }, "Text2", "改",
              "MSFlexGrid1", [](QWidget* w) { Click(w, "Command2"); },
              StoredBy("SELECT 类型名称 FROM XZ文件类型 WHERE 类型编号 = '01'"), "行政公文改"}),
        Case("合同类型设置: 改 after T1's name 物业服务", ContractsCases::Types,
             {ContractsCases::kTypes, {}, [](QWidget* w) { Drive::ClickCell(w, "MSFlexGrid1", 1, 1); }, "Text2", "改",
              "MSFlexGrid1", [](QWidget* w) { Click(w, "Command1"); },
              StoredBy("SELECT 合同类型 FROM 合同类型 WHERE 合同类型编号 = 'T1'"), "物业服务改"}),
        // The route sheet is edited in its cells: ↓ in the name cell does nothing there, and
        // the editor stays on the route's row with what was committed.
        Case("合同审批会签路径: 改 after T7-0001's name 采购会签", ContractRoutesCases::Routes,
             {ContractRoutesCases::kSheet, [] { return ContractRoutesCases::OpenSheet(); },
              [](QWidget* d) {
                  Drive::ClickCell(d, "MSFlexGrid1", ContractRoutesCases::RowOf(d, "T7-0001"), ContractRoutesCases::cName);
              },
              "Text1", "改", "MSFlexGrid1",
              [](QWidget* d) {
                  Drive::ClickCell(d, "MSFlexGrid1", ContractRoutesCases::RowOf(d, "T7-0001"), ContractRoutesCases::cSave);
              },
              StoredBy("SELECT 路径名称 FROM 合同会签路径设置 WHERE 路径编号 = 'T7-0001'"), "采购会签改",
              [](QWidget* d, const QString& typed) {
                  Drive::Key(d, "Text1", Qt::Key_Down);
                  QCOMPARE(Drive::Get<FlexGrid>(d, "MSFlexGrid1")->Row(), ContractRoutesCases::RowOf(d, "T7-0001"));
                  QCOMPARE(Drive::Text(d, "Text1"), typed);
              },
              [](QWidget* d) {
                  return Drive::Get<FlexGrid>(d, "MSFlexGrid1")
                      ->TextMatrix(ContractRoutesCases::RowOf(d, "T7-0001"), ContractRoutesCases::cName);
              }}),
        Case("开票部门对应开票终端设置: 楼 after 财务部's address 一号路1号", InvoicingCases::TerminalWithRow,
             {"frm开票部门对应开票终端设置", {}, [](QWidget* w) { Drive::ClickNode(w, "TreeView1", "$0101"); }, "Text1(4)", "楼",
              "TreeView1", [](QWidget* w) { Click(w, "Command1"); },
              StoredBy("SELECT 营业地址及电话 FROM 开票部门对应开票终端设置 WHERE 部门代号 = '0101'"), "一号路1号楼"}),
        Case("供应商设置: 改 after A1's name 甲供方", SuppliersCases::Suppliers,
             {SuppliersCases::kRegister, {}, [](QWidget* w) { Drive::ClickCell(w, "MSFlexGrid1", 1, 2); }, "Text2", "改",
              "MSFlexGrid1", [](QWidget* w) { Click(w, "Command3"); },
              StoredBy("SELECT 供应商名称 FROM 供方信息 WHERE 供应商编号 = 'A1'"), "甲供方改"}),
        Case("预算计划体系设置: 改 after S's name 甲体系", BudgetCases::Systems,
             {BudgetCases::kScreen, {}, [](QWidget* w) { Drive::ClickCell(w, "MSFlexGrid1", 1, 2); }, "Text1(1)", "改",
              "MSFlexGrid1", [](QWidget* w) { Click(w, "Command2"); },
              StoredBy("SELECT 体系名称 FROM 预算体系索引 WHERE 体系编号 = 'S'"), "甲体系改"}),
    };
}
}

namespace {
// Text an input method commits into a list is the same letters typed by keys: the list
// searches its lines for them. A list of each kind (a list box, a grid, a tree, a dialog's
// list) with a record shown from it, and the commit reaching another of its records.
struct ListCommit {
    const char* name;
    std::function<void(const TestDb&)> fixture;
    std::function<QWidget*()> open;                // opens the window, a record shown from the list
    const char* list;
    std::function<QString(QWidget*)> shown;        // the code of the record the boxes show
    std::function<QString(QWidget*)> marked;       // the code of the line the list marks
    std::function<QString(QWidget*)> text;         // what is committed into the list
    QString reached;                               // the record it reaches (nothing typed)
    std::function<void(QWidget*)> type;            // a name typed for the record shown (unset: no boxes to type)
    std::function<void(QWidget*)> begin;           // a new record begun, its code and name typed
    QString newCode;
    std::function<void(QWidget*)> save;
    std::function<QString(const TestDb&, const QString& code)> stored;  // the name stored for a code
    QString typedName;                             // what `type` and `begin` type as the name
};
enum class Before { NothingTyped, Typed, NewNothingTyped, NewTyped };

QString CodeOfLine(QWidget* w, const char* list) {
    const QListWidgetItem* item = Drive::Get<QListWidget>(w, QString::fromUtf8(list))->currentItem();
    return item ? item->text().section(QLatin1Char(' '), 0, 0) : QString();
}
QString NodeText(QWidget* w, const char* tree, const QString& key) {
    for (QTreeWidgetItemIterator it(Drive::Get<TreeView>(w, QString::fromUtf8(tree))); *it; ++it)
        if (TreeView::Key(*it) == key) return (*it)->text(0);
    return {};
}
std::function<QString(const TestDb&, const QString&)> NameBy(const char* sql) {
    return [sql](const TestDb& db, const QString& code) { return db.Value(QString::fromUtf8(sql), {code}).toString(); };
}

// Groups GR1 一组 … GR4 四组.
void FourGroups(const TestDb& db) {
    OrganisationCases::Groups(db);
    for (const char* g : {"GR1 一组", "GR2 二组", "GR3 三组", "GR4 四组"}) {
        const QString line = QString::fromUtf8(g);
        db.Exec("INSERT INTO [Group] (GroupID, GroupName, Memo, FileLevel) VALUES (?, ?, '', 1)", {line.section(' ', 0, 0), line.section(' ', 1)});
    }
}

QList<ListCommit> ListCommits() {
    return {
        {"组策略 (a list box)", FourGroups,
         [] {
             QWidget* w = Drive::Open("frmRole");
             Drive::ClickItem(w, "List1", "GR2 二组");
             return w;
         },
         "List1", [](QWidget* w) { return Drive::Text(w, "Text1"); }, [](QWidget* w) { return CodeOfLine(w, "List1"); },
         // While a group is added a line is only picked (the typing stays): no new rows here.
         [](QWidget*) { return QStringLiteral("G"); }, "GR3", [](QWidget* w) { Drive::Type(w, "Text2", "改名"); }, {}, {},
         [](QWidget* w) { Drive::Click(w, "Command2"); }, NameBy("SELECT GroupName FROM [Group] WHERE GroupID = ?"), "改名"},
        {"收费方式设置 (a grid)", PosAndOnlineBanking,
         [] {
             QWidget* w = Drive::Open("frm收费方式设置");
             Drive::ClickCell(w, "MSFlexGrid2", 1, 1);
             return w;
         },
         "MSFlexGrid2", [](QWidget* w) { return Drive::Text(w, "Text1(0)"); },
         [](QWidget* w) {
             auto* g = Drive::Get<FlexGrid>(w, "MSFlexGrid2");
             return g->TextMatrix(g->Row(), 1);
         },
         [](QWidget*) { return QStringLiteral("网"); }, "网银", [](QWidget* w) { Drive::Type(w, "Text1(3)", "改名"); },
         [](QWidget* w) {
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1(0)", "现金");
             Drive::Type(w, "Text1(3)", "改名");
         },
         "现金", [](QWidget* w) { Drive::Click(w, "Command2"); }, NameBy("SELECT 备注 FROM 收款方式列表 WHERE 收款方式 = ?"), "改名"},
        {"会计科目设置 (a tree)", AccountsCases::Chart,
         [] {
             QWidget* w = Drive::Open("frm会计科目设置");
             Drive::ClickNode(w, "TreeView1", "$660101");
             return w;
         },
         "TreeView1", [](QWidget* w) { return Drive::Text(w, "Text1(0)"); },
         [](QWidget* w) { return AccountsCases::CurrentNode(w).mid(1); },
         [](QWidget* w) { return NodeText(w, "TreeView1", "$660102"); }, "660102",
         [](QWidget* w) { Drive::Type(w, "Text1(1)", "改名"); },
         [](QWidget* w) {
             Drive::Click(w, "comAdd");
             Drive::Type(w, "Text1(0)", "6603");
             Drive::Type(w, "Text1(1)", "改名");
         },
         "6603", [](QWidget* w) { Drive::Click(w, "comSave"); }, NameBy("SELECT 科目名称 FROM 财务科目 WHERE 科目代号 = ?"), "改名"},
        // The seal choice shows no boxes to type: the seal chosen is what 确定 stores.
        {"用印设置 (a dialog's list)", DocumentsCases::ThreeSeals,
         [] {
             QWidget* d = DocumentsCases::ShowSealChoice();
             Drive::ClickItem(d, "List1", QStringLiteral("党委章"));
             return d;
         },
         "List1", [](QWidget* d) { return Drive::Text(d, "Text1"); },
         [](QWidget* d) {
             const QListWidgetItem* item = Drive::Get<QListWidget>(d, "List1")->currentItem();
             return item ? item->text() : QString();
         },
         [](QWidget*) { return QStringLiteral("公"); }, "公章", {}, {}, {},
         [](QWidget* d) {
             Drive::Click(d, "Command1");
             Drive::Settle();
             QCOMPARE(Drive::LastMessage(), QStringLiteral("行政文件用印设置成功！"));
         },
         [](const TestDb& db, const QString&) { return db.Value("SELECT 印章名称 FROM XZ文件名称 WHERE 文件编号 = 'K1'").toString(); },
         {}},
    };
}
}

class TestInputMethod : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::InitEnvironment(); }

    void committedTextIsTyped_data() {
        QTest::addColumn<RowCase>("c");
        for (const RowCase& c : InputMethodCases()) QTest::newRow(c.name) << c;
    }
    void committedTextIsTyped() {
        QFETCH(RowCase, c);
        ScreenFixture::Options options;
        options.demo = c.demo;
        ScreenFixture fx(options);
        if (c.fixture) c.fixture(fx.db);
        c.run(fx.db);
    }

    // Text committed into a list with nothing typed shows the record it reaches, as the key
    // of the same letter does; while a record is typed (a new one too) the list stays on it
    // and the status bar says why. Either way the list marks the record the boxes show, and
    // the save writes that record.
    void commitIntoList_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("before");
        const QList<ListCommit> cases = ListCommits();
        for (int i = 0; i < cases.size(); ++i) {
            const auto row = [&](Before b, const char* state) {
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromUtf8(cases[i].name), QString::fromUtf8(state))))
                    << i << int(b);
            };
            row(Before::NothingTyped, "nothing typed");
            if (cases[i].type) row(Before::Typed, "typed");
            if (cases[i].begin) {
                row(Before::NewNothingTyped, "new, nothing typed");
                row(Before::NewTyped, "new, typed");
            }
        }
    }
    void commitIntoList() {
        QFETCH(int, which);
        QFETCH(int, before);
        const ListCommit c = ListCommits().at(which);
        const auto state = Before(before);
        ScreenFixture fx;
        c.fixture(fx.db);
        QWidget* w = c.open();
        QVERIFY(w);
        const QString first = c.shown(w);
        QCOMPARE(c.marked(w), first);
        const QString reachedBefore = c.stored(fx.db, c.reached), firstBefore = c.stored(fx.db, first);
        if (state == Before::Typed) c.type(w);
        if (state == Before::NewNothingTyped) Drive::Click(w, w->findChild<QAbstractButton*>("comAdd") ? "comAdd" : "Command1");
        if (state == Before::NewTyped) c.begin(w);
        const bool typed = state == Before::Typed || state == Before::NewTyped;
        QCOMPARE(Drive::Typed(w), typed);
        auto* list = Drive::Get<QAbstractItemView>(w, QString::fromUtf8(c.list));
        const QModelIndex at = list->currentIndex();
        const QString boxes = c.shown(w);

        Drive::ClearMessages();
        CommitThroughInputMethod(list, c.text(w));
        Drive::Settle();
        QCOMPARE(Drive::Messages(), QStringList());
        if (typed) {
            // Held: the list and the boxes stay, and the status bar says why.
            QCOMPARE(list->currentIndex(), at);
            QCOMPARE(c.shown(w), boxes);
            QCOMPARE(DialogHooks::StatusNotes(), QStringList{EditedRecord::KeyHeldNote()});
            QVERIFY(Drive::Typed(w));
        } else {
            QCOMPARE(c.shown(w), c.reached);
            QCOMPARE(c.marked(w), c.reached);
            QVERIFY(!Drive::Typed(w));
        }
        if (state != Before::NewTyped) QCOMPARE(c.marked(w), c.shown(w));
        QVERIFY(list->hasFocus());

        // The save writes the record the boxes show.
        const QPointer<QWidget> window(w);
        if (state == Before::NothingTyped || state == Before::NewNothingTyped) {
            if (c.type) c.type(w);
            c.save(w);
            QCOMPARE(c.stored(fx.db, c.reached), c.type ? c.typedName : c.reached);
        } else if (state == Before::Typed) {
            c.save(w);
            QCOMPARE(c.stored(fx.db, first), c.typedName);
            QCOMPARE(c.stored(fx.db, c.reached), reachedBefore);
        } else {
            c.save(w);
            QCOMPARE(c.stored(fx.db, c.newCode), c.typedName);
            QCOMPARE(c.stored(fx.db, first), firstBefore);
            QCOMPARE(c.stored(fx.db, c.reached), reachedBefore);
        }
        // (A dialog closes with its save.)
        if (window) QVERIFY2(!Drive::Typed(w), "what was saved is no longer typed");
    }
};

QTEST_MAIN(TestInputMethod)
#include "tst_inputmethod.moc"
