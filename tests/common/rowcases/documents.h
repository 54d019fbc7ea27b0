/*
 * Drives the document-settings screens through their named widgets and checks both what they show
 * and what they store. The screens cover document types and kinds with their attachment files,
 * default routes, auxiliary options, urgency levels and periods, seals, the seal choice and body
 * templates. Each RowCase pairs a name with a fixture that seeds a TestDb and a body that opens
 * screens through Drive and Screens, clicks, types and presses keys. The body then compares rows
 * read back with TableRows, Stored or Steps against fixed strings. Drive keeps one message log for
 * every step, so a body calls ClearMessages before the action whose boxes it counts, and queues
 * replies with Answer before the click that asks. OtherAdmin commits a second user's change
 * between a read and a save, DatabaseHeld keeps the database busy while it lives, and
 * DocumentsRowCases joins its own list with DocumentsDeleteCases and DocumentsPickCases, declared
 * ahead and defined below it.
 */
#pragma once
#include "RowCase.h"
#include "DeleteAfter.h"
#include "../../documents/SealFixture.h"
#include "DatabaseHeld.h"
#include "OtherAdmin.h"
#include "ReadsRefused.h"

#include "common/EditedRecord.h"
#include "common/Errors.h"
#include "common/KeyedDialog.h"
#include "common/TreeView.h"
#include "documents/AttachmentViewer.h"
#include "documents/BodyTemplateData.h"
#include "documents/TemplateCache.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <memory>

namespace DocumentsCases {
// Screen names exactly as the program registers them. Drive::Open, Screens::Show and Screens::Get
// look windows up by these strings, and Get yields nothing for a window that is not loaded;
// OpenedWhileHeld reads that as the window having stayed closed.
const QString kKinds = QStringLiteral("FrmXZ文件类型及名称设置");
const QString kRoute = QStringLiteral("frmXZ文件默认流转路径设置");
const QString kLevels = QStringLiteral("frm文件紧急程度及处理时限设置");
const QString kTemplate = QStringLiteral("frmXZ文件模板设置");
// OpenOptions spells this same name out instead of using kOptions, so a rename has to be made in
// both places.
const QString kOptions = QStringLiteral("frmXZ文件辅助选项设置");
const QString kPeriods = QStringLiteral("frm紧急程度时间段设置");
const QString kSeals = QStringLiteral("frm印章设置");

// Matched by prefix in SaidBusyOnce and in one levels case, so text the program adds after this
// sentence does not break those checks.
const QString kBusy = QStringLiteral("数据库正被其他用户或程序使用，本次操作没有执行。");
// The boxes of the kinds screen, with the buttons a shown type or kind enables.
const QStringList kKindsBoxes{"Text1", "Text2", "Text3", "Text4", "Text7", "Text8", "Check1", "Check6", "Option1(0)",
                              "Option2(2)", "Text6", "Combo1", "Command1", "Command4", "Command5", "Command6",
                              "Command7", "Command9", "Command11"};

// One box, saying that the database is busy.
inline void SaidBusyOnce() {
    // Exactly one box: a busy error reported twice, or followed by any other box, fails here even
    // when the text matches.
    QCOMPARE(Drive::Messages().size(), 1);
    // The message itself is printed on failure, so a wrong box shows what was said instead.
    QVERIFY2(Drive::LastMessage().startsWith(kBusy), qPrintable(Drive::LastMessage()));
}
// A window opened while another program holds the database: it stays closed, and one
// box says why.
inline void OpenedWhileHeld(const TestDb& db, const QString& screen, const std::function<void()>& open) {
    // The hold lasts until this function returns, so the open and both checks run while the
    // database is busy; the caller's next step runs with it released.
    DatabaseHeld held(db);
    // Cleared after the hold is taken, so SaidBusyOnce counts only the boxes raised by the open.
    Drive::ClearMessages();
    open();
    // Lets queued events run, so a window that would appear from a deferred event is caught rather
    // than passing because it was late.
    Drive::Settle();
    // A name that Screens::Get still finds means the window loaded despite the hold; the screen
    // name is printed on failure.
    QVERIFY2(!Screens::Get(screen), qPrintable(screen + QStringLiteral(" opened")));
    SaidBusyOnce();
}
// Clicks the button that opens a modal dialog: when it opens, the check runs inside it,
// then it closes. True when it opened.
inline bool ClickOpensModal(const QWidget* w, const char* button, const QString& dialog,
                            std::function<void(QWidget*)> check = {}) {
    // Kept in a shared pointer because the timer lambda holds a copy: the flag stays valid for
    // whichever of the two, the lambda or this function, finishes last.
    const auto opened = std::make_shared<bool>(false);
    // A zero-delay timer runs only when an event loop turns. When the click opens a modal dialog,
    // that dialog's own loop runs the lambda while Drive::Click is still blocked, which is how the
    // check gets inside the dialog.
    QTimer::singleShot(0, [opened, dialog, check] {
        auto* d = dynamic_cast<Form*>(Screens::Get(dialog));
        // No visible dialog of that name means the click opened none, as when it is refused while
        // the database is held; the flag then stays false.
        if (!d || !d->isVisible()) return;
        *opened = true;
        // Lets the dialog finish loading before the check reads its boxes.
        Drive::Settle();
        if (check) check(d);
        // Looked up again because the check may already have closed the dialog; Unload ends its
        // modal loop so the blocked click can return.
        if (Screens::Get(dialog)) d->Unload();
    });
    Drive::Click(w, QString::fromUtf8(button));
    // Runs pending events, including the timer itself when no modal loop ran it.
    Drive::Settle();
    // True only if the lambda found the dialog visible, whatever the check then did.
    return *opened;
}
// The template cache in a folder of the case's own while it lives.
struct OwnTemplateCache {
    // A member, so it exists before the constructor body hands its path to TemplateCache; it is
    // removed only after the destructor body has reset the root.
    QTemporaryDir dir;
    // The root is an HTMLTemplate folder inside the temporary directory, so template files the
    // case writes land there and go with it.
    OwnTemplateCache() { TemplateCache::SetRoot(dir.filePath(QStringLiteral("HTMLTemplate"))); }
    // Reset to empty so later cases do not point at a folder that is about to be deleted.
    ~OwnTemplateCache() { TemplateCache::SetRoot(QString()); }
};

// What a screen shows: each named box's text (a ticked box "✓", a greyed one "×") and
// each named grid's current row and rows.
inline QStringList Look(const QWidget* w, const QStringList& boxes, const QStringList& grids = {}) {
    // Meant for comparing two looks of one screen, before and after an action: the strings only
    // need to be equal when nothing on the screen changed.
    QStringList out;
    for (const QString& name : boxes) {
        // Drive::Get may give nothing for an unknown name; then both casts are null, and the entry
        // carries only the name and text with neither mark.
        auto* box = Drive::Get<QWidget>(w, name);
        auto* button = qobject_cast<QAbstractButton*>(box);
        // Each entry is name, "=", the text, then "✓" for a checked button and "×" for a disabled
        // box; a ticked, greyed Check6 ends in "✓×".
        out << name + QLatin1Char('=') + Drive::Text(w, name) + (button && button->isChecked() ? "✓" : "") +
                   (box && !box->isEnabled() ? "×" : "");
    }
    for (const QString& name : grids) {
        // Unlike the boxes, every grid name must exist: the pointer is used without a check.
        auto* grid = Drive::Get<FlexGrid>(w, name);
        // The current row comes first, as "MSFlexGrid1@2", so a change of selection alone shows up
        // as a difference.
        out << name + QLatin1Char('@') + QString::number(grid->Row());
        // Starts after the fixed header rows, so only data rows are listed, each with its cells
        // joined by "|".
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r) out << Drive::GridRow(w, name, r).join(QLatin1Char('|'));
    }
    return out;
}

// Types 01 行政公文 (kinds K001 发文, public, with two attachments, and K002 收文) and
// 02 通知 (kind K003 会议), and 03 备用 without kinds.
inline void Kinds(const TestDb& db) {
    // The attachment rows name 行政文件ID 1 and later cases open template ID 1, relying on K001 being
    // the first row of an empty table. The two attachments get IDs 1 and 2 in this order, which
    // the attachment cases address directly, and their single bytes X'01' and X'02' come out of
    // TableRows as "01" and "02".
    db.Script(QStringLiteral(
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '行政公文');\n"
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('02', '通知');\n"
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('03', '备用');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 审批文件, 公用) VALUES ('K001', '发文', '01', '多级', 1, 1);\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 审批文件, 公用) VALUES ('K002', '收文', '01', '多级', 0, 0);\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 审批文件, 公用) VALUES ('K003', '会议', '02', '单级', 0, 1);\n"
        "INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型, 模板内容) VALUES (1, 'K001', '样本一', 'doc', X'01');\n"
        "INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型, 模板内容) VALUES (1, 'K001', '样本二', 'txt', X'02');\n"));
}
inline QString Stored(const TestDb& db, const char* sql, const QVariantList& params = {}) {
    // The first value the query yields, as text; a null value comes out as an empty string, which
    // is how cases check that a column such as 印章名称 was left empty.
    return db.Value(QString::fromUtf8(sql), params).toString();
}
// Every stored row of a query, each column's value ("-" for a null, bytes in hex), so
// that a case sees any column written, the dates and stamps included.
inline QStringList TableRows(const TestDb& db, const char* sql) {
    // Compared whole between a snapshot taken before an action and a read taken after it, so a
    // write to any column of a row that should be untouched, an update stamp included, shows as a
    // difference.
    QStringList out;
    // Every record the query returns, in its own order; the callers give an ORDER BY so that two
    // reads line up row for row.
    for (const QSqlRecord& r : db.Rows(QString::fromUtf8(sql))) {
        QStringList cells;
        for (int i = 0; i < r.count(); ++i) {
            const QVariant v = r.value(i);
            // A null and an empty string differ here, "-" against "", so a cleared column and a
            // never-set one are told apart; bytes are hex, so X'01' reads "01".
            cells << (v.isNull() ? QStringLiteral("-")
                      : v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                            : v.toString());
        }
        // The cells joined by "|", as in "1|样本一|01" for the first attachment read by ID, title and
        // content.
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The kinds screen with type 01 and its kind K001 shown.
inline QWidget* ShowK001() {
    // Rows count from 1 below the header, so cell (1, 1) is the first data row's code: type 01 in
    // the types grid, then K001 among the kinds that type lists.
    QWidget* w = Drive::Open(kKinds);
    // Clicking a type fills MSFlexGrid2 with that type's kinds, so the second click must come
    // after this one.
    Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
    Drive::ClickCell(w, "MSFlexGrid2", 1, 1);
    return w;
}

// D1 总部 over D2 财务; D2 holds P1 会计 and P2 出纳, D1 holds P3 经理. Kind K1 (type 01)
// routes through P1, P2 and P3 as steps 1, 2 and 3, none needing a reply.
inline void Route(const TestDb& db) {
    // D2 sits under D1 through 上级部门new and each post names its department. The route rows number
    // K1's steps 1 to 3 with 单级流转 and 需要回复 both 0, so Steps starts as "P1 1 0", "P2 2 0", "P3 3
    // 0".
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('D1', '总部', 1);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('D2', '财务', 2);\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('D2', 'D1', '2020-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P1', '会计', 'D2');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P2', '出纳', 'D2');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P3', '经理', 'D1');\n"
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '公文');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 公用) VALUES ('K1', '发文', '01', '多级', 1);\n"
        "INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('K1', 'D2', 'P1', 1, 0, 0);\n"
        "INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('K1', 'D2', 'P2', 2, 0, 0);\n"
        "INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('K1', 'D1', 'P3', 3, 0, 0);\n"));
}
// The steps by 环节序号: "post number reply".
inline QStringList Steps(const TestDb& db) {
    QStringList out;
    // Ordered by number and then by ID, so two steps given the same number come out in insertion
    // order: with P3 renumbered 2 the list reads "P1 1 0", "P2 2 0", "P3 2 0".
    for (const QSqlRecord& r : db.Rows("SELECT 岗位编号, 环节序号, 需要回复 FROM XZ文件默认流转路径设置 ORDER BY 环节序号, ID"))
        out << QStringLiteral("%1 %2 %3").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    return out;
}
// The route screen of K1, opened by the kinds screen's "流程设置".
inline QWidget* OpenRoute() {
    // The same path as ShowK001, then 流程设置 (Command7). The kinds screen stays open behind the
    // route screen, and cases fetch it again with Screens::Get(kKinds).
    QWidget* kinds = Drive::Open(kKinds);
    Drive::ClickCell(kinds, "MSFlexGrid1", 1, 1);
    Drive::ClickCell(kinds, "MSFlexGrid2", 1, 1);
    Drive::Click(kinds, "Command7");
    Drive::Settle();
    // The short wait between two Settle calls gives events posted with a delay time to run, so the
    // route screen is loaded before it is looked up.
    QTest::qWait(20);
    Drive::Settle();
    // Gives nothing when the screen did not open, hence the QVERIFY(route) after each call.
    return Screens::Get(kRoute);
}

// The auxiliary options 会签 and 盖章 of kind K1, and 回执 of K2.
inline void Options(const TestDb& db) {
    // K1's options are inserted in the order 会签, 盖章, so the list opens on 会签; K2's 回执 must never
    // appear on K1's screen.
    db.Script(QStringLiteral(
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型) VALUES ('K1', '发文', '01', '多级');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型) VALUES ('K2', '收文', '01', '多级');\n"
        "INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES ('K1', '会签');\n"
        "INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES ('K1', '盖章');\n"
        "INSERT INTO XZ文件辅助选项 (文件编号, 选项) VALUES ('K2', '回执');\n"));
}
// The options screen keyed for kind K1, as its opener shows it.
inline QWidget* OpenOptions() {
    const QString name = QStringLiteral("frmXZ文件辅助选项设置");
    // Loaded but not yet shown, so its boxes can be filled first.
    QWidget* f = Screens::Load(name);
    // The code and name go in before Show, as the screen's opener fills them; the options read
    // when it shows are those of K1.
    Drive::Get<QLineEdit>(f, "Text1(0)")->setText(QStringLiteral("K1"));
    Drive::Get<QLineEdit>(f, "Text1(1)")->setText(QStringLiteral("发文"));
    // Shown by name; Settle lets the screen finish reading before the caller looks at it.
    Screens::Show(name);
    Drive::Settle();
    return f;
}

// The urgency levels 特急 (4 hours, exempting P1 会计), 紧急 (24 hours) and 一般 (72
// hours), with the organisation of Route.
inline void Levels(const TestDb& db) {
    // Only 特急 exempts a position, by name and by code, so StoredLevels prints the other two with
    // an empty third field; 序 fixes the order 1, 2, 3.
    db.Script(QStringLiteral(
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('D1', '总部', 1);\n"
        "INSERT INTO 职能部门new (职能部门编号, 职能部门名称, 显示协调位置) VALUES ('D2', '财务', 2);\n"
        "INSERT INTO 上级部门new (职能部门编号, 上级部门编号, 起始日期) VALUES ('D2', 'D1', '2020-01-01');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P1', '会计', 'D2');\n"
        "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号) VALUES ('P2', '出纳', 'D2');\n"
        "INSERT INTO XZ紧急程度 (紧急程度, 时限, 岗位, 岗位编号, 序) VALUES ('特急', 4, '会计', 'P1', 1);\n"
        "INSERT INTO XZ紧急程度 (紧急程度, 时限, 序) VALUES ('紧急', 24, 2);\n"
        "INSERT INTO XZ紧急程度 (紧急程度, 时限, 序) VALUES ('一般', 72, 3);\n"));
}
// The stored levels by 序: "name hours codes".
inline QStringList StoredLevels(const TestDb& db) {
    QStringList out;
    for (const QSqlRecord& r : db.Rows("SELECT 紧急程度, 时限, 岗位编号 FROM XZ紧急程度 ORDER BY 序, ID"))
        out << QStringLiteral("%1 %2 %3").arg(r.value(0).toString(), QString::number(r.value(1).toDouble()), r.value(2).toString());
    return out;
}
// The editor, the row marker and the picker button are put away.
inline bool EditorsAway(const QWidget* w) {
    // Each of the three names must exist on the screen, since each is dereferenced; true only when
    // none of them is visible.
    for (const char* name : {"Text1", "Picture2", "Command7"})
        if (Drive::Get<QWidget>(w, QString::fromUtf8(name))->isVisible()) return false;
    return true;
}

// A file with these bytes in dir.
inline QString FileWith(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    // The path comes back whether or not the write worked; a failed open leaves nothing at it.
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

// The seals 公章 (0101, P1, 4 × 4 cm) and 财务章 (0102, P2, 3 × 3 cm), both in use.
inline void Seals(const TestDb& db) {
    // SealFixture::Organisation lays out the departments 0101 and 0102 and the posts the seals
    // name; the picture bytes come from SealFixture::Png.
    SealFixture::Organisation(db);
    // The 编号 values are fixed fifteen-character keys, and the picture goes in as a bound parameter
    // rather than inside the SQL text.
    db.Exec("INSERT INTO XZ印章设置 (编号, 名称, 高度, 宽度, 部门, 岗位, 文件) VALUES ('AAAAAAAAAAAAAAA', '公章', 4, 4, '0101', 'P1', ?)",
            {SealFixture::Png(40, 40)});
    db.Exec("INSERT INTO XZ印章设置 (编号, 名称, 高度, 宽度, 部门, 岗位, 文件) VALUES ('BBBBBBBBBBBBBBB', '财务章', 3, 3, '0102', 'P2', ?)",
            {SealFixture::Png(30, 30)});
    // K1 starts with 公章 as its seal, which the seal choice shows first.
    db.Script(QStringLiteral(
        "INSERT INTO XZ文件类型 (类型编号, 类型名称) VALUES ('01', '公文');\n"
        "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 印章名称) VALUES ('K1', '发文', '01', '多级', '公章');\n"));
}
// The seals, and 党委章 (0101, P3) in use too.
inline void ThreeSeals(const TestDb& db) {
    // A third seal in use under 0101, so the choice has a seal another user can end or a kind can
    // switch to.
    Seals(db);
    db.Exec("INSERT INTO XZ印章设置 (编号, 名称, 高度, 宽度, 部门, 岗位, 文件) VALUES ('CCCCCCCCCCCCCCC', '党委章', 4, 4, '0101', 'P3', ?)",
            {SealFixture::Png(40, 40)});
}
// The seal choice of kind K1, shown.
inline QWidget* ShowSealChoice() {
    QWidget* d = Screens::Load(QStringLiteral("frm用印设置"));
    // Keyed with the kind code before it is shown, so the dialog opens on K1's stored seal.
    KeyedDialog::SetTag(d, QStringLiteral("K1"));
    Screens::Show(QStringLiteral("frm用印设置"));
    Drive::Settle();
    return d;
}
// 公章 shown in the seal register, another's change committed, then saved by 确定 with
// its 高度 typed 5. The register.
inline QWidget* SaveSealHeightAfter(const TestDb& db, const char* others) {
    // The order matters: the click reads the row, then another user commits, then the typing and
    // the save, so the save meets a row that differs from what the screen read.
    QWidget* w = Drive::Open(kSeals);
    Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
    // OtherAdmin runs the statement as a separate user and commits it before the typing.
    OtherAdmin(db).Exec(others);
    Drive::Type(w, "Text3", "5");
    // Cleared just before the save, so the callers' Messages() holds only what 确定 raised.
    Drive::ClearMessages();
    // Command6 is the register's save; the caller checks the result.
    Drive::Click(w, "Command6");
    return w;
}
// 公章 shown in the seal register, another's change committed, then its use ended (Yes to
// the question, reason 遗失, 确定). The register.
inline QWidget* EndSealAfter(const TestDb& db, const char* others) {
    QWidget* w = Drive::Open(kSeals);
    Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
    OtherAdmin(db).Exec(others);
    Drive::ClearMessages();
    // Yes is queued before the click, for the question about stopping the seal; the reason then
    // goes into Text11 and Command13 confirms it.
    Drive::Answer(vbYes);
    Drive::Click(w, "Command7");
    Drive::Type(w, "Text11", "遗失");
    Drive::Click(w, "Command13");
    return w;
}
}

// Declared here and defined after DocumentsRowCases, whose return appends both lists to its own.
inline QList<RowCase> DocumentsDeleteCases();
inline QList<RowCase> DocumentsPickCases();

// Each case is a name, a fixture that seeds the TestDb, and a body. QtTest macros return at the
// first failing check, so any global state a body sets must be undone before its checks.
inline QList<RowCase> DocumentsRowCases() {
    using namespace DocumentsCases;
    return QList<RowCase>{
        // ---- document types ----
        {"文件类型: click 01, down, save", Kinds, [](const TestDb& db) {
             // Down in the types grid both fills the boxes with 02 and lists its only kind, K003,
             // so the save that follows belongs to 02.
             QWidget* w = Drive::Open(kKinds);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("02"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), QStringList{"K003"});
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             Drive::Type(w, "Text2", "通知公告");
             Drive::Click(w, "Command2");
             // 01 keeps its name: the save went to the row shown after the key, not to the one
             // first clicked.
             QCOMPARE(Stored(db, "SELECT 类型名称 FROM XZ文件类型 WHERE 类型编号 = '01'"), QStringLiteral("行政公文"));
             QCOMPARE(Stored(db, "SELECT 类型名称 FROM XZ文件类型 WHERE 类型编号 = '02'"), QStringLiteral("通知公告"));
             // Renaming a type leaves its kinds on the same code: 01 still has two and 02 one.
             QCOMPARE(db.Count("XZ文件名称", "文件类型 = '01'"), 2);
             QCOMPARE(db.Count("XZ文件名称", "文件类型 = '02'"), 1);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"01", "02", "03"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"行政公文", "通知公告", "备用"}));
         }},
        {"文件类型: 01's code typed while another renamed it: theirs kept, the type shown as stored", Kinds,
         [](const TestDb& db) {
             QWidget* w = Drive::Open(kKinds);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // Another renames 01 after the screen read it; only the code is typed here, so this
             // user never touched the name.
             OtherAdmin(db).Exec("UPDATE XZ文件类型 SET 类型名称 = '行政文件' WHERE 类型编号 = '01'");
             Drive::Type(w, "Text1", "09");
             Drive::Click(w, "Command2");
             // The stored row carries the typed code 09 with the other user's name: only the
             // changed field is written.
             QCOMPARE(Stored(db, "SELECT 类型名称 FROM XZ文件类型 WHERE 类型编号 = '09'"), QStringLiteral("行政文件"));
             // Both kinds of 01 moved with the code to 09.
             QCOMPARE(db.Count("XZ文件名称", "文件类型 = '09'"), 2);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("09"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("行政文件"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"行政文件", "通知", "备用"}));
         }},
        {"文件类型: click 02, PageDown, delete", Kinds, [](const TestDb& db) {
             QWidget* w = Drive::Open(kKinds);
             // Row 2 is 02; PageDown from it lands on the last of the three rows, 03, which has no
             // kinds.
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             GridKey(w, "MSFlexGrid1", Qt::Key_PageDown);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("03"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), QStringList());
             Drive::Click(w, "Command3");
             // No box at all: 03 has no kinds, and the delete runs at once.
             QCOMPARE(Drive::LastMessage(), QString());
             QCOMPARE(db.Count("XZ文件类型"), 2);
             QCOMPARE(db.Count("XZ文件类型", "类型编号 = '03'"), 0);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"01", "02"}));
         }},

        {"文件类型: 新增 77, down, save", Kinds, [](const TestDb& db) {
             QWidget* w = Drive::Open(kKinds);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // Snapshot taken before 新增, so the comparison after the save proves no other type
             // row, stamps included, was written.
             const QStringList before = TableRows(db, "SELECT * FROM XZ文件类型 ORDER BY ID");
             Drive::Click(w, "Command1");
             Drive::Type(w, "Text1", "77");
             Drive::Type(w, "Text2", "公函");
             // While a new type is being added, Down, PageDown and a letter neither move the row
             // nor replace what was typed.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             GridKey(w, "MSFlexGrid1", Qt::Key_PageDown);
             GridKey(w, "MSFlexGrid1", Qt::Key_0);  // a letter searches the codes
             // The new type stays in the boxes, still being added.
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("77"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("公函"));
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 1);
             Drive::Click(w, "Command2");
             // Every other row is unchanged, and the new row 77 holds the typed name.
             QCOMPARE(TableRows(db, "SELECT * FROM XZ文件类型 WHERE 类型编号 <> '77' ORDER BY ID"), before);
             QCOMPARE(Stored(db, "SELECT 类型名称 FROM XZ文件类型 WHERE 类型编号 = '77'"), QStringLiteral("公函"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"01", "02", "03", "77"}));
         }},

        // ---- document kinds ----
        {"文件名称: click K001, down, save", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             // Down in the kinds grid shows K002; its name is changed and Command5 saves it.
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K002"));
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("收文"));
             Drive::Type(w, "Text4", "收文登记");
             Drive::Click(w, "Command5");
             // K001 keeps its name: the save went to the kind shown.
             QCOMPARE(Stored(db, "SELECT 文件名称 FROM XZ文件名称 WHERE 文件编号 = 'K001'"), QStringLiteral("发文"));
             QCOMPARE(Stored(db, "SELECT 文件名称 FROM XZ文件名称 WHERE 文件编号 = 'K002'"), QStringLiteral("收文登记"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"K001", "K002"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 2), (QStringList{"发文", "收文登记"}));
         }},
        {"文件名称: click K002, up, delete", Kinds, [](const TestDb& db) {
             QWidget* w = Drive::Open(kKinds);
             // Row 2 of the kinds is K002; Up goes back to K001, which Command4 then deletes.
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
             GridKey(w, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K001"));
             Drive::Click(w, "Command4");
             QCOMPARE(db.Count("XZ文件名称", "文件编号 = 'K001'"), 0);
             QCOMPARE(db.Count("XZ文件名称", "文件编号 = 'K002'"), 1);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), QStringList{"K002"});
             // After the delete the remaining kind K002 fills the boxes.
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K002"));
         }},
        {"文件名称: click K001, down, 公用", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             // K002 starts not 公用; the click on Check6 stores the tick at once, with no save.
             QVERIFY(!Drive::Get<QAbstractButton>(w, "Check6")->isChecked());
             Drive::Click(w, "Check6");
             // K001 was 公用 in the fixture, so both read 1 after K002's tick.
             QCOMPARE(db.Value("SELECT 公用 FROM XZ文件名称 WHERE 文件编号 = 'K001'").toInt(), 1);
             QCOMPARE(db.Value("SELECT 公用 FROM XZ文件名称 WHERE 文件编号 = 'K002'").toInt(), 1);
             // Each row keeps its own switch when shown again.
             Drive::ClickCell(w, "MSFlexGrid2", 1, 1);
             QVERIFY(Drive::Get<QAbstractButton>(w, "Check6")->isChecked());
             // Unticking K001 stores 0 at once while K002's 1 stays: the box follows each row as
             // it is shown.
             Drive::Click(w, "Check6");
             Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
             QVERIFY(Drive::Get<QAbstractButton>(w, "Check6")->isChecked());
             QCOMPARE(db.Value("SELECT 公用 FROM XZ文件名称 WHERE 文件编号 = 'K001'").toInt(), 0);
         }},
        {"文件名称: click K001, down, 流程设置", Kinds, [](const TestDb&) {
             QWidget* w = ShowK001();
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             // 流程设置 opens the route screen for the kind shown, K002 after Down, not the K001 first
             // clicked.
             Drive::Click(w, "Command7");
             Drive::Settle();
             QWidget* route = Screens::Get(kRoute);
             QVERIFY(route);
             // The heading is the code, the name, two spaces and the routing type.
             QCOMPARE(Drive::Text(route, "Label1(0)"), QStringLiteral("K002 收文  多级流转"));
         }},

        {"文件名称: 新增 K099, down, ctrl+home, a letter, down in the types, save", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             const QStringList kinds = TableRows(db, "SELECT * FROM XZ文件名称 ORDER BY ID");
             // 编码规则 is taken too, because a new kind stores its 文头, typed in Text7, there under
             // the kind's code.
             const QStringList rules = TableRows(db, "SELECT * FROM 编码规则 ORDER BY UniqueID");
             Drive::Click(w, "Command6");
             Drive::Type(w, "Text3", "K099");
             Drive::Type(w, "Text4", "公函");
             Drive::Type(w, "Text7", "行");
             // While adding, Down, Ctrl+Home and a letter leave the kinds grid alone, and Down in
             // the types keeps type 01.
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             Drive::Key(w, "MSFlexGrid2", Qt::Key_Home, Qt::ControlModifier);
             GridKey(w, "MSFlexGrid2", Qt::Key_K);  // a letter searches the codes
             // The kind belongs to the type shown: the types list stays on it too.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("01"));
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K099"));
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("公函"));
             QCOMPARE(Drive::Text(w, "Text7"), QStringLiteral("行"));
             QCOMPARE(Drive::Text(w, "Command6"), QStringLiteral("取消"));
             Drive::ClearMessages();
             // Command5 saves the new kind under the type shown, 01, with no box.
             Drive::Click(w, "Command5");
             QCOMPARE(Drive::LastMessage(), QString());
             // Every other kind and every other coding rule is unchanged, so the new rows are the
             // only writes.
             QCOMPARE(TableRows(db, "SELECT * FROM XZ文件名称 WHERE 文件编号 <> 'K099' ORDER BY ID"), kinds);
             QCOMPARE(TableRows(db, "SELECT * FROM 编码规则 WHERE 编号 <> 'K099' ORDER BY UniqueID"), rules);
             // Name and type concatenated in SQL: "公函" followed by "01".
             QCOMPARE(Stored(db, "SELECT 文件名称 || 文件类型 FROM XZ文件名称 WHERE 文件编号 = 'K099'"), QStringLiteral("公函01"));
             QCOMPARE(Stored(db, "SELECT 文头 FROM 编码规则 WHERE 编号 = 'K099'"), QStringLiteral("行"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"K001", "K002", "K099"}));
             // Saved, the kind is shown and the lists follow the keys again.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             // After the save the screen leaves adding, so Down in the types now moves to 02.
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("02"));
         }},

        // ---- attachments of a kind ----
        {"附件: click 样本一, down, delete", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             // The attachments grid lists K001's two files; Down moves from 样本一 to 样本二, which
             // Command9 deletes.
             Drive::ClickCell(w, "MSFlexGrid3", 1, 1);
             GridKey(w, "MSFlexGrid3", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("样本二"));
             Drive::Click(w, "Command9");
             QCOMPARE(db.Count("XZ文件附件模板"), 1);
             QCOMPARE(Stored(db, "SELECT 模板标题 FROM XZ文件附件模板"), QStringLiteral("样本一"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid3", 2), QStringList{"样本一"});
         }},
        {"附件: click 样本一, down, upload", Kinds, [](const TestDb& db) {
             QTemporaryDir dir;
             const QString source = dir.filePath("new.txt");
             {
                 // In its own block so the file is closed and flushed before the screen reads it.
                 QFile f(source);
                 QVERIFY(f.open(QIODevice::WriteOnly));
                 f.write("new bytes");
             }
             QWidget* w = ShowK001();
             Drive::ClickCell(w, "MSFlexGrid3", 1, 1);
             GridKey(w, "MSFlexGrid3", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("样本二"));
             Drive::Type(w, "Text6", "样本二新");
             // Text5 holds the path of the file to upload; Command10 writes the title and the
             // file's bytes into the row shown, ID 2.
             Drive::Type(w, "Text5", source);
             Drive::Click(w, "Command10");
             // Row 1 keeps its title and its single byte 01.
             QCOMPARE(Stored(db, "SELECT 模板标题 FROM XZ文件附件模板 WHERE ID = 1"), QStringLiteral("样本一"));
             QCOMPARE(db.Value("SELECT 模板内容 FROM XZ文件附件模板 WHERE ID = 1").toByteArray(), QByteArray("\x01"));
             QCOMPARE(Stored(db, "SELECT 模板标题 FROM XZ文件附件模板 WHERE ID = 2"), QStringLiteral("样本二新"));
             QCOMPARE(db.Value("SELECT 模板内容 FROM XZ文件附件模板 WHERE ID = 2").toByteArray(), QByteArray("new bytes"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid3", 2), (QStringList{"样本一", "样本二新"}));
         }},
        {"附件: click 样本一, down, view", Kinds, [](const TestDb&) {
             QTemporaryDir dir;
             // The cache folder and the opener are redirected, so viewing writes into a temporary
             // folder and only records the URL instead of launching a program.
             AttachmentViewer::SetCacheFolder(dir.filePath("cache"));
             QList<QUrl> opened;
             // The lambda holds opened by reference, so it must be cleared before this function
             // returns.
             AttachmentViewer::SetOpener([&](const QUrl& u) { opened << u; return true; });
             QWidget* w = ShowK001();
             Drive::ClickCell(w, "MSFlexGrid3", 1, 1);
             GridKey(w, "MSFlexGrid3", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("样本二"));
             Drive::Click(w, "Command14");
             // Reset before the checks: a failing QCOMPARE returns at once and would leave a
             // global opener pointing at a dead local list.
             AttachmentViewer::SetOpener({});
             AttachmentViewer::SetCacheFolder({});
             QCOMPARE(opened.size(), 1);
             // The expected name 2.txt matches the shown attachment's row ID 2 and its 'txt' type
             // in Kinds.
             QCOMPARE(QFileInfo(opened[0].toLocalFile()).fileName(), QStringLiteral("2.txt"));
         }},

        {"附件: 新增, down, upload", Kinds, [](const TestDb& db) {
             QTemporaryDir dir;
             const QString source = dir.filePath("new.txt");
             {
                 QFile f(source);
                 QVERIFY(f.open(QIODevice::WriteOnly));
                 f.write("third");
             }
             QWidget* w = ShowK001();
             Drive::ClickCell(w, "MSFlexGrid3", 1, 1);
             // Snapshot of the two existing attachments taken before 新增.
             const QStringList before = TableRows(db, "SELECT * FROM XZ文件附件模板 ORDER BY ID");
             // Command11 starts a new attachment; Combo1 takes its file type and Text5 the source
             // path.
             Drive::Click(w, "Command11");
             Drive::Type(w, "Text6", "样本三");
             Drive::Type(w, "Combo1", "txt");
             Drive::Type(w, "Text5", source);
             // Down while adding leaves the typed title, the path and the 取消新增 caption in place.
             GridKey(w, "MSFlexGrid3", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("样本三"));
             QCOMPARE(Drive::Text(w, "Text5"), source);
             QCOMPARE(Drive::Text(w, "Command11"), QStringLiteral("取消新增"));
             Drive::ClearMessages();
             Drive::Click(w, "Command10");
             QCOMPARE(Drive::LastMessage(), QString());
             // Rows 1 and 2 are byte-for-byte unchanged, and a third row holds the uploaded bytes.
             QCOMPARE(TableRows(db, "SELECT * FROM XZ文件附件模板 WHERE ID <= 2 ORDER BY ID"), before);
             QCOMPARE(db.Count("XZ文件附件模板"), 3);
             QCOMPARE(db.Value("SELECT 模板内容 FROM XZ文件附件模板 WHERE 模板标题 = '样本三'").toByteArray(), QByteArray("third"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid3", 2), (QStringList{"样本一", "样本二", "样本三"}));
         }},

        // ---- default route of a kind ----
        {"流转路径: click step 1, down, save", Route, [](const TestDb& db) {
             QWidget* route = OpenRoute();
             QVERIFY(route);
             // Row 1 is P1; Down shows step 2, P2, whose number fills Text14 and whose position
             // text, column 2 of the grid, fills Text1.
             Drive::ClickCell(route, "MSFlexGrid2", 1, 1);
             GridKey(route, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("2"));
             QCOMPARE(Drive::Text(route, "Text1"), Drive::GridRow(route, "MSFlexGrid2", 2).value(2));
             // Check2 is the reply switch of the step shown; Command9 stores it in 需要回复 of P2
             // only.
             Drive::Click(route, "Check2");
             Drive::Click(route, "Command9");
             QCOMPARE(Steps(db), (QStringList{"P1 1 0", "P2 2 1", "P3 3 0"}));
             // Column 4 shows each reply as 是 or 否.
             QCOMPARE(Drive::GridColumn(route, "MSFlexGrid2", 4), (QStringList{"否", "是", "否"}));
         }},
        {"流转路径: click step 1, down, delete", Route, [](const TestDb& db) {
             QWidget* route = OpenRoute();
             QVERIFY(route);
             Drive::ClickCell(route, "MSFlexGrid2", 1, 1);
             GridKey(route, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("2"));
             // Command8 deletes step 2; P3 moves from 3 to 2 so the numbers stay consecutive, and
             // the position box is cleared.
             Drive::Click(route, "Command8");
             QCOMPARE(Steps(db), (QStringList{"P1 1 0", "P3 2 0"}));
             QCOMPARE(Drive::GridColumn(route, "MSFlexGrid2", 2).size(), 2);
             QCOMPARE(Drive::Text(route, "Text1"), QString());
         }},
        {"流转路径: steps P2 and P3 both numbered 2: ↑ on P3 moves it before P2, numbered by places; ↑ again moves it first",
         Route, [](const TestDb& db) {
             // Run before the screen opens, so the route is read with two steps numbered 2: P1 1,
             // P2 2, P3 2 by number and ID.
             OtherAdmin(db).Exec("UPDATE XZ文件默认流转路径设置 SET 环节序号 = 2 WHERE 岗位编号 = 'P3'");
             QWidget* route = OpenRoute();
             QVERIFY(route);
             Drive::ClickCell(route, "MSFlexGrid2", 3, 1);
             // ↑ on row 3, P3, puts it before P2 and renumbers all by place, giving 1, 2, 3, with
             // no box for the tie.
             Drive::Click(route, "Command32(0)");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(Steps(db), (QStringList{"P1 1 0", "P3 2 0", "P2 3 0"}));
             QCOMPARE(Drive::Get<FlexGrid>(route, "MSFlexGrid2")->Row(), 2);
             // A second ↑ from row 2 puts P3 first and P1 second.
             Drive::Click(route, "Command32(0)");
             QCOMPARE(Steps(db), (QStringList{"P3 1 0", "P1 2 0", "P2 3 0"}));
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("1"));
         }},
        {"流转路径: K1 deleted by another: 部门主管审批 and 允许起草人修改路径 ticked write nothing, say the kind is gone, the box "
         "shows it unticked", Route, [](const TestDb& db) {
             QWidget* route = OpenRoute();
             QVERIFY(route);
             // Both the kind and its route are deleted by another after the screen read them.
             OtherAdmin(db).Script("DELETE FROM XZ文件名称 WHERE 文件编号 = 'K1'; DELETE FROM XZ文件默认流转路径设置 WHERE 文件编号 = 'K1'");
             // Each of these switches belongs to the kind: ticking it writes nothing, raises one
             // box and springs back unticked.
             for (const char* box : {"Check3", "Check1"}) {
                 Drive::ClearMessages();
                 QVERIFY(!Drive::Get<QAbstractButton>(route, box)->isChecked());
                 Drive::Click(route, box);
                 QCOMPARE(Drive::Messages(), QStringList{"该文件名称已不存在"});
                 QVERIFY(!Drive::Get<QAbstractButton>(route, box)->isChecked());
             }
             QCOMPARE(db.Count("XZ文件名称"), 0);
             // The grid, read again, is left with its header rows only.
             QCOMPARE(Drive::Get<FlexGrid>(route, "MSFlexGrid2")->Rows(), Drive::Get<FlexGrid>(route, "MSFlexGrid2")->FixedRows());
         }},
        {"文件名称: K001 shown, another deletes it: 公用 unticked writes nothing, says the kind is gone, the kinds read again",
         Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             // K001 starts 公用 from the fixture.
             QVERIFY(Drive::Get<QAbstractButton>(w, "Check6")->isChecked());
             OtherAdmin(db).Exec("DELETE FROM XZ文件名称 WHERE 文件编号 = 'K001'");
             // Unticking tries to store at once, finds the kind gone, says so and reloads 01's
             // kinds, which no longer list K001.
             Drive::Click(w, "Check6");
             QCOMPARE(Drive::Messages(), QStringList{"该文件名称已不存在"});
             QCOMPARE(db.Count("XZ文件名称", "文件编号 = 'K001'"), 0);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), QStringList{"K002"});
         }},
        {"流转路径: click step 1, down, move up", Route, [](const TestDb& db) {
             QWidget* route = OpenRoute();
             QVERIFY(route);
             // Down to step 2, P2, then Command32(0) moves it up: P2 becomes 1 and P1 becomes 2.
             Drive::ClickCell(route, "MSFlexGrid2", 1, 1);
             GridKey(route, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("2"));
             Drive::Click(route, "Command32(0)");
             QCOMPARE(Steps(db), (QStringList{"P2 1 0", "P1 2 0", "P3 3 0"}));
             // The moved step stays shown, on its new row.
             QCOMPARE(Drive::Text(route, "Text1"), Drive::GridRow(route, "MSFlexGrid2", 1).value(2));
             QCOMPARE(Drive::Get<FlexGrid>(route, "MSFlexGrid2")->Row(), 1);
         }},
        {"流转路径: click step 3, up, move down", Route, [](const TestDb& db) {
             QWidget* route = OpenRoute();
             QVERIFY(route);
             // Row 3 then Up shows P2; Command32(1) moves it down past P3, and the current row
             // follows it to 3.
             Drive::ClickCell(route, "MSFlexGrid2", 3, 1);
             GridKey(route, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("2"));
             Drive::Click(route, "Command32(1)");
             QCOMPARE(Steps(db), (QStringList{"P1 1 0", "P3 2 0", "P2 3 0"}));
             QCOMPARE(Drive::Get<FlexGrid>(route, "MSFlexGrid2")->Row(), 3);
         }},

        {"流转路径: 新增, up, page up, save", Route, [](const TestDb& db) {
             // P4 文书 of D1, not on the route; the tree lists positions of categorised
             // departments and posts.
             db.Script(QStringLiteral(
                 "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '管理');\n"
                 "INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('01', '管理岗');\n"
                 "UPDATE 职能部门new SET 职能部门类别代号 = '01' WHERE 职能部门编号 = 'D1';\n"
                 "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('P4', '文书', 'D1', '01');\n"));
             // The script above categorises D1 and P4, so the tree offers P4 under D1.
             QWidget* route = OpenRoute();
             QVERIFY(route);
             const QStringList before = TableRows(db, "SELECT * FROM XZ文件默认流转路径设置 ORDER BY ID");
             // Command6 starts a new step numbered one past the last: 3 + 1 = 4.
             Drive::Click(route, "Command6");
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("4"));
             // Command10 opens the position tree; "$D1" is the department node, and a double click
             // on "GP4" picks the position into Text1.
             Drive::Click(route, "Command10");
             Drive::ClickNode(route, "TreeView1", "$D1");
             Drive::DblClickNode(route, "TreeView1", "GP4");
             Drive::Click(route, "Check2");
             // Up and PageUp while adding leave the new step's boxes in place.
             GridKey(route, "MSFlexGrid2", Qt::Key_Up);
             GridKey(route, "MSFlexGrid2", Qt::Key_PageUp);
             QVERIFY(Drive::Text(route, "Text1").startsWith(QStringLiteral("P4 文书")));
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("4"));
             QCOMPARE(Drive::Text(route, "Command6"), QStringLiteral("取消"));
             Drive::ClearMessages();
             Drive::Click(route, "Command9");
             QCOMPARE(Drive::LastMessage(), QString());
             // The existing steps are untouched; the new one is P4, number 4, reply ticked.
             QCOMPARE(TableRows(db, "SELECT * FROM XZ文件默认流转路径设置 WHERE 岗位编号 <> 'P4' ORDER BY ID"), before);
             QCOMPARE(Steps(db), (QStringList{"P1 1 0", "P2 2 0", "P3 3 0", "P4 4 1"}));
             QCOMPARE(Drive::GridColumn(route, "MSFlexGrid2", 3), (QStringList{"1", "2", "3", "4"}));
         }},
        {"流转路径: 新增 of P4 for K1, which another withdrew meanwhile: said once, nothing written, the route read again, the pick kept",
         Route, [](const TestDb& db) {
             db.Script(QStringLiteral(
                 "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '管理');\n"
                 "INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('01', '管理岗');\n"
                 "UPDATE 职能部门new SET 职能部门类别代号 = '01' WHERE 职能部门编号 = 'D1';\n"
                 "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('P4', '文书', 'D1', '01');\n"));
             // The same pick as the case above, after which another withdraws the kind before the
             // save.
             QWidget* route = OpenRoute();
             QVERIFY(route);
             Drive::Click(route, "Command6");
             Drive::Click(route, "Command10");
             Drive::ClickNode(route, "TreeView1", "$D1");
             Drive::DblClickNode(route, "TreeView1", "GP4");
             QVERIFY(Drive::Text(route, "Text1").startsWith(QStringLiteral("P4 文书")));
             // Setting 撤消日期 withdraws K1 without deleting it; the save treats that as the kind no
             // longer existing.
             OtherAdmin(db).Exec("UPDATE XZ文件名称 SET 撤消日期 = '2026-01-05' WHERE 文件编号 = 'K1'");
             Drive::ClearMessages();
             Drive::Click(route, "Command9");
             QCOMPARE(Drive::Messages(), QStringList{"该文件名称已不存在"});
             // Nothing is written; the grid is read again with its three steps and the picked
             // position stays in Text1.
             QCOMPARE(Steps(db), (QStringList{"P1 1 0", "P2 2 0", "P3 3 0"}));
             QCOMPARE(Drive::GridColumn(route, "MSFlexGrid2", 3), (QStringList{"1", "2", "3"}));
             QVERIFY(Drive::Text(route, "Text1").startsWith(QStringLiteral("P4 文书")));
         }},

        // ---- auxiliary options of a kind ----
        {"辅助选项: 新增, shift+tab, down, end, 确定", Options, [](const TestDb& db) {
             QWidget* f = OpenOptions();
             QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("会签"));
             const QStringList before = TableRows(db, "SELECT * FROM XZ文件辅助选项 ORDER BY ID");
             // Command1 starts a new option; Text2 takes its text.
             Drive::Click(f, "Command1");
             Drive::Type(f, "Text2", "存档");
             // Back to the list with Shift+Tab, then down and to its end.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
             QCOMPARE(QApplication::focusWidget(), Drive::Get<QWidget>(f, "List1"));
             // Down and End in the list while adding leave the typed option and the 取消 caption.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
             QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("存档"));
             QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("取消"));
             Drive::ClearMessages();
             Drive::Click(f, "Command2");
             QCOMPARE(Drive::LastMessage(), QString());
             // Only the new row is added, and the list now ends with 存档 under K1.
             QCOMPARE(TableRows(db, "SELECT * FROM XZ文件辅助选项 WHERE 选项 <> '存档' ORDER BY ID"), before);
             QCOMPARE(Drive::Items(f, "List1"), (QStringList{"会签", "盖章", "存档"}));
             QCOMPARE(db.Count("XZ文件辅助选项", "文件编号 = 'K1' AND 选项 = '存档'"), 1);
         }},

        // ---- urgency levels, edited in the grid ----
        {"紧急程度: click 特急's hours, down, save", Levels, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLevels);
             // Column 2 holds the hours; clicking it puts the editor Text1 over the cell, holding
             // 4.
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("4"));
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             // The editor never stays over 特急 while 紧急 is the current row.
             QVERIFY(EditorsAway(w));
             // Saving right after the row change stores nothing new: the editor went away with it.
             Drive::Click(w, "Command4");
             QCOMPARE(StoredLevels(db), (QStringList{"特急 4 P1", "紧急 24 ", "一般 72 "}));
             // Clicked again, 紧急's hours take 48, and this save stores it; column 2 then reads 4,
             // 48, 72.
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             Drive::Type(w, "Text1", "48");
             Drive::Click(w, "Command4");
             QCOMPARE(StoredLevels(db), (QStringList{"特急 4 P1", "紧急 48 ", "一般 72 "}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"4", "48", "72"}));
         }},
        {"紧急程度: click 特急's hours, down, delete", Levels, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLevels);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QVERIFY(EditorsAway(w));
             // Yes is queued for the question; it names the level shown after Down, 紧急, not the
             // clicked 特急.
             Drive::Answer(vbYes);
             Drive::Click(w, "Command5");
             QCOMPARE(Drive::LastMessage(), QStringLiteral("是否要删除紧急?"));
             QCOMPARE(StoredLevels(db), (QStringList{"特急 4 P1", "一般 72 "}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"特急", "一般"}));
         }},
        {"紧急程度: click 紧急's hours, up, move down", Levels, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLevels);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             QVERIFY(EditorsAway(w));
             // Command8(1) moves the current row down one place: 紧急 and 特急 trade their 序.
             Drive::Click(w, "Command8(1)");
             QCOMPARE(StoredLevels(db), (QStringList{"紧急 24 ", "特急 4 P1", "一般 72 "}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"紧急", "特急", "一般"}));
         }},
        {"紧急程度: click 特急's positions, picker, down", Levels, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLevels);
             // Column 3 holds exempt positions; Command7 opens the picker and TickNode ticks P2 in
             // it.
             Drive::ClickCell(w, "MSFlexGrid1", 1, 3);
             Drive::Click(w, "Command7");
             Drive::TickNode(w, "TreeView1", "GP2");
             // Down closes the picker without storing the tick, so 特急 keeps P1 alone.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             // The picker went with the button of 特急's row: its 确定 cannot reach 紧急.
             QVERIFY(!Drive::Get<QWidget>(w, "Picture1")->isVisible());
             QVERIFY(EditorsAway(w));
             QCOMPARE(StoredLevels(db), (QStringList{"特急 4 P1", "紧急 24 ", "一般 72 "}));
             Drive::ClickCell(w, "MSFlexGrid1", 2, 3);
             Drive::Click(w, "Command7");
             Drive::TickNode(w, "TreeView1", "GP2");
             // Command1 is the picker's 确定; it stores P2 for 紧急, which column 3 shows by name.
             Drive::Click(w, "Command1");
             QCOMPARE(StoredLevels(db), (QStringList{"特急 4 P1", "紧急 24 P2", "一般 72 "}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 3), (QStringList{"会计", "出纳", ""}));
         }},

        // ---- lists that show the record chosen ----
        {"印章设置: click 公章, down, save", Seals, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm印章设置");
             // Down from 公章 to 财务章; the height typed next goes to 财务章 only.
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("财务章"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 2);
             Drive::Type(w, "Text3", "5");
             Drive::Click(w, "Command6");
             QCOMPARE(db.Value("SELECT 高度 FROM XZ印章设置 WHERE 名称 = '公章'").toDouble(), 4.0);
             QCOMPARE(db.Value("SELECT 高度 FROM XZ印章设置 WHERE 名称 = '财务章'").toDouble(), 5.0);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"4", "5"}));
         }},
        {"印章设置: 新增, up, page down, save", Seals, [](const TestDb& db) {
             QTemporaryDir dir;
             const QString picture = dir.filePath(QStringLiteral("seal.png"));
             {
                 QFile f(picture);
                 QVERIFY(f.open(QIODevice::WriteOnly));
                 f.write(SealFixture::Png(20, 20));
             }
             QWidget* w = Drive::Open("frm印章设置");
             const QStringList before = TableRows(db, "SELECT * FROM XZ印章设置 ORDER BY ID");
             // Command5 starts a new seal; Command1 opens the department tree, "$0101" is clicked
             // and Command10 confirms it.
             Drive::Click(w, "Command5");
             Drive::Type(w, "Text2", "合同章");
             Drive::Type(w, "Text3", "4.5");
             Drive::Type(w, "Text4", "4");
             Drive::Click(w, "Command1");
             Drive::ClickNode(w, "TreeView1", "$0101");
             Drive::Click(w, "Command10");
             // Command2 lists the positions of the department picked; item 1 is taken.
             Drive::Click(w, "Command2");
             Drive::ClickItem(w, "List1", 1);  // P3 文员, vacant
             // The path is queued for the next file dialog, which the click on the prompt label
             // opens to choose the seal picture.
             DialogHooks::QueuePath(picture);
             auto* prompt = Drive::Get<QLabel>(w, "Label2");
             QTest::mouseClick(prompt, Qt::LeftButton, {}, prompt->rect().center());
             // Up and PageDown while adding leave the new seal's boxes and caption in place.
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             GridKey(w, "MSFlexGrid1", Qt::Key_PageDown);
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("合同章"));
             QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("P3 文员"));
             QCOMPARE(Drive::Text(w, "Command5"), QStringLiteral("取消新增"));
             Drive::ClearMessages();
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::LastMessage(), QString());
             QCOMPARE(TableRows(db, "SELECT * FROM XZ印章设置 WHERE 名称 <> '合同章' ORDER BY ID"), before);
             // Department, post and height joined in SQL: "0101 P3 4.5", the typed 4.5 keeping its
             // decimal.
             QCOMPARE(Stored(db, "SELECT 部门 || ' ' || 岗位 || ' ' || 高度 FROM XZ印章设置 WHERE 名称 = '合同章'"),
                      QStringLiteral("0101 P3 4.5"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"公章", "财务章", "合同章"}));
         }},
        // ---- what is typed stays ----
        {"文件类型: open, down, up with nothing typed", Kinds, [](const TestDb&) {
             QWidget* w = Drive::Open(kKinds);
             // The screen opens adding a type, with nothing typed: the keys show the types.
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("02"));
             // Down leaves adding, so the caption is 新增 again.
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("新增"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), QStringList{"K003"});
             GridKey(w, "MSFlexGrid1", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("01"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), (QStringList{"K001", "K002"}));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 1);
         }},
        {"文件名称: 新增 with nothing typed, down in the kinds, down in the types", Kinds, [](const TestDb&) {
             QWidget* w = ShowK001();
             // 新增 with nothing typed clears the boxes; Down then shows K002 and ends adding, so 新增
             // is pressed again before Down in the types.
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::Text(w, "Text3"), QString());
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K002"));
             QCOMPARE(Drive::Text(w, "Command6"), QStringLiteral("新增"));
             Drive::Click(w, "Command6");
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("02"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), QStringList{"K003"});
         }},
        {"文件类型: click 01, type its name, down, save", Kinds, [](const TestDb& db) {
             QWidget* w = Drive::Open(kKinds);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // Snapshot of the other types, since 01 is the row to be saved.
             const QStringList before = TableRows(db, "SELECT * FROM XZ文件类型 WHERE 类型编号 <> '01' ORDER BY ID");
             Drive::Type(w, "Text2", "公文");
             // With 01's name typed, Down and Ctrl+End keep 01 in the boxes and on row 1.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             GridKey(w, "MSFlexGrid1", Qt::Key_End, Qt::ControlModifier);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("01"));
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("公文"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 1);
             Drive::Click(w, "Command2");
             QCOMPARE(Stored(db, "SELECT 类型名称 FROM XZ文件类型 WHERE 类型编号 = '01'"), QStringLiteral("公文"));
             QCOMPARE(TableRows(db, "SELECT * FROM XZ文件类型 WHERE 类型编号 <> '01' ORDER BY ID"), before);
             // Saved, the keys show the types again.
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("02"));
         }},
        {"文件名称: click K001, type its name, down in the kinds and the types, save", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             // Snapshot of every kind but K001.
             const QStringList others = TableRows(db, "SELECT * FROM XZ文件名称 WHERE 文件编号 <> 'K001' ORDER BY ID");
             Drive::Type(w, "Text4", "发文稿");
             // Keys in the kinds grid and in the types grid all hold while K001's name is typed.
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             GridKey(w, "MSFlexGrid1", Qt::Key_PageDown);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("01"));
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K001"));
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("发文稿"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid2")->Row(), 1);
             Drive::Click(w, "Command5");
             QCOMPARE(Stored(db, "SELECT 文件名称 FROM XZ文件名称 WHERE 文件编号 = 'K001'"), QStringLiteral("发文稿"));
             QCOMPARE(TableRows(db, "SELECT * FROM XZ文件名称 WHERE 文件编号 <> 'K001' ORDER BY ID"), others);
         }},
        {"文件名称: type K001's name, 新增 asks: cancel, then OK", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             const QStringList kinds = TableRows(db, "SELECT * FROM XZ文件名称 ORDER BY ID");
             Drive::Type(w, "Text4", "发文稿");
             // Cancel is queued for the drop question that 新增 asks because K001's name is typed.
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::LastMessage(), EditedRecord::DropQuestion());
             // Cancelled: the typed name stays and the caption remains 新增.
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K001"));
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("发文稿"));
             QCOMPARE(Drive::Text(w, "Command6"), QStringLiteral("新增"));
             // OK drops the typing: the boxes clear and the caption turns to 取消, with nothing
             // stored.
             Drive::Answer(vbOK);
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::Text(w, "Text4"), QString());
             QCOMPARE(Drive::Text(w, "Command6"), QStringLiteral("取消"));
             QCOMPARE(TableRows(db, "SELECT * FROM XZ文件名称 ORDER BY ID"), kinds);
         }},
        {"文件名称: type K001's name, save the type: the kind stays typed", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             Drive::Type(w, "Text4", "发文稿");
             // Typing in the kind and in the type are separate: saving the type with Command2
             // stores 公文 and keeps the typed kind name.
             Drive::Type(w, "Text2", "公文");
             Drive::Click(w, "Command2");
             QCOMPARE(Stored(db, "SELECT 类型名称 FROM XZ文件类型 WHERE 类型编号 = '01'"), QStringLiteral("公文"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"公文", "通知", "备用"}));
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K001"));
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("发文稿"));
             // The kind is stored as 发文 until its own save.
             QCOMPARE(Stored(db, "SELECT 文件名称 FROM XZ文件名称 WHERE 文件编号 = 'K001'"), QStringLiteral("发文"));
             Drive::Click(w, "Command5");
             QCOMPARE(Stored(db, "SELECT 文件名称 FROM XZ文件名称 WHERE 文件编号 = 'K001'"), QStringLiteral("发文稿"));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 2), (QStringList{"发文稿", "收文"}));
         }},
        {"附件: type 样本二's name, keys in the three lists, save the kind, upload", Kinds, [](const TestDb& db) {
             QTemporaryDir dir;
             const QString source = FileWith(dir, "new.txt", "new bytes");
             QWidget* w = ShowK001();
             // Row 2 is 样本二; its title and a file path are typed, then keys go to all three grids.
             Drive::ClickCell(w, "MSFlexGrid3", 2, 1);
             Drive::Type(w, "Text6", "样本二新");
             Drive::Type(w, "Text5", source);
             GridKey(w, "MSFlexGrid3", Qt::Key_Up);
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("01"));
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K001"));
             QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("样本二新"));
             // The attachments stay on row 2, and the types and kinds on 01 and K001.
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid3")->Row(), 2);
             // Saving the kind leaves the attachment typed for it as it is.
             Drive::Type(w, "Text4", "发文稿");
             Drive::Click(w, "Command5");
             QCOMPARE(Stored(db, "SELECT 文件名称 FROM XZ文件名称 WHERE 文件编号 = 'K001'"), QStringLiteral("发文稿"));
             QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("样本二新"));
             QCOMPARE(Drive::Text(w, "Text5"), source);
             Drive::ClearMessages();
             Drive::Click(w, "Command10");
             QCOMPARE(Drive::LastMessage(), QString());
             // Row 2 holds the new title and the hex of "new bytes"; row 1 keeps 样本一 and its byte
             // 01.
             QCOMPARE(TableRows(db, "SELECT ID, 模板标题, 模板内容 FROM XZ文件附件模板 ORDER BY ID"),
                      (QStringList{"1|样本一|01", "2|样本二新|" + QString::fromLatin1(QByteArray("new bytes").toHex())}));
         }},
        {"附件: type 样本一's name, 新增 asks", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             // Typing 样本一's title makes 新增 ask: Cancel keeps it, OK clears it and starts a new
             // attachment captioned 取消新增.
             Drive::ClickCell(w, "MSFlexGrid3", 1, 1);
             Drive::Type(w, "Text6", "样本一新");
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command11");
             QCOMPARE(Drive::LastMessage(), EditedRecord::DropQuestion());
             QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("样本一新"));
             QCOMPARE(Drive::Text(w, "Command11"), QStringLiteral("新增"));
             Drive::Answer(vbOK);
             Drive::Click(w, "Command11");
             QCOMPARE(Drive::Text(w, "Text6"), QString());
             QCOMPARE(Drive::Text(w, "Command11"), QStringLiteral("取消新增"));
             // The dropped title was never stored.
             QCOMPARE(Stored(db, "SELECT 模板标题 FROM XZ文件附件模板 WHERE ID = 1"), QStringLiteral("样本一"));
         }},

        {"流转路径: click step 1, tick reply, down, back from another window, save", Route, [](const TestDb& db) {
             QWidget* route = OpenRoute();
             QVERIFY(route);
             Drive::ClickCell(route, "MSFlexGrid2", 1, 1);
             // Step 1's reply is ticked, so Down stays on step 1.
             Drive::Click(route, "Check2");
             GridKey(route, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("1"));
             // Written straight through db, as a change made outside this screen; ActivatedAgain
             // makes the screen read the route again.
             db.Exec("INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('K1', 'D1', 'P3', 4, 0, 0)");
             ActivatedAgain(route);
             // Read again, the typed step still in its boxes and on its row.
             QCOMPARE(Drive::GridColumn(route, "MSFlexGrid2", 3), (QStringList{"1", "2", "3", "4"}));
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("1"));
             QVERIFY(Drive::Get<QAbstractButton>(route, "Check2")->isChecked());
             GridKey(route, "MSFlexGrid2", Qt::Key_Down);
             // Still typed, the grid stays on row 1 at the next Down.
             QCOMPARE(Drive::Get<FlexGrid>(route, "MSFlexGrid2")->Row(), 1);
             Drive::Click(route, "Command9");
             // Only step 1's reply is stored, and the extra step 4 stays as inserted.
             QCOMPARE(Steps(db), (QStringList{"P1 1 1", "P2 2 0", "P3 3 0", "P3 4 0"}));
         }},
        {"流转路径: click step 2, tick reply, move up: the tick goes with the step", Route, [](const TestDb& db) {
             QWidget* route = OpenRoute();
             QVERIFY(route);
             Drive::ClickCell(route, "MSFlexGrid2", 2, 1);
             Drive::Click(route, "Check2");
             // The tick on P2 moves with it to place 1.
             Drive::Click(route, "Command32(0)");
             QCOMPARE(Steps(db), (QStringList{"P2 1 0", "P1 2 0", "P3 3 0"}));
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("1"));
             QVERIFY(Drive::Get<QAbstractButton>(route, "Check2")->isChecked());
             // Up again from the first step: nothing moves and the tick stays.
             Drive::Click(route, "Command32(0)");
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("1"));
             Drive::Click(route, "Command9");
             // The save then stores the reply on P2 at place 1.
             QCOMPARE(Steps(db), (QStringList{"P2 1 1", "P1 2 0", "P3 3 0"}));
         }},
        {"流转路径: 新增 with nothing typed, up", Route, [](const TestDb&) {
             QWidget* route = OpenRoute();
             QVERIFY(route);
             Drive::Click(route, "Command6");
             // 新增 proposes 4; Up with nothing typed ends adding and shows step 2.
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("4"));
             GridKey(route, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("2"));
             QCOMPARE(Drive::Text(route, "Text1"), Drive::GridRow(route, "MSFlexGrid2", 2).value(2));
             QCOMPARE(Drive::Text(route, "Command6"), QStringLiteral("新增"));
         }},
        {"流转路径: a step typed, 流程设置 of another kind asks", Route, [](const TestDb& db) {
             // A second kind K2 under 01, with one step of its own, P2 at 1.
             db.Script(QStringLiteral(
                 "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 公用) VALUES ('K2', '收文', '01', '多级', 1);\n"
                 "INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('K2', 'D2', 'P2', 1, 0, 0);\n"));
             QWidget* route = OpenRoute();
             QVERIFY(route);
             Drive::ClickCell(route, "MSFlexGrid2", 1, 1);
             // The reply tick on step 1 makes the route screen typed.
             Drive::Click(route, "Check2");
             QWidget* kinds = Screens::Get(kKinds);
             // On the kinds screen, row 2 of the kinds is K2.
             Drive::ClickCell(kinds, "MSFlexGrid2", 2, 1);
             QCOMPARE(Drive::Text(kinds, "Text3"), QStringLiteral("K2"));
             // Cancel answers the drop question raised because the route screen is typed; the
             // route stays on K1 with its tick.
             Drive::Answer(vbCancel);
             Drive::Click(kinds, "Command7");
             Drive::Settle();
             QCOMPARE(Drive::LastMessage(), EditedRecord::DropQuestion());
             QCOMPARE(Drive::Text(route, "Label1(0)"), QStringLiteral("K1 发文  多级流转"));
             QCOMPARE(Drive::GridColumn(route, "MSFlexGrid2", 3), (QStringList{"1", "2", "3"}));
             QVERIFY(Drive::Get<QAbstractButton>(route, "Check2")->isChecked());
             // Back on the kinds screen (取消 brought the route screen to the front).
             Screens::Show(kKinds);
             Drive::Settle();
             // OK drops the tick, and the route screen now shows K2, its one step and an empty
             // department box.
             Drive::Answer(vbOK);
             Drive::Click(kinds, "Command7");
             Drive::Settle();
             QTest::qWait(20);
             Drive::Settle();
             QCOMPARE(Drive::Text(route, "Label1(0)"), QStringLiteral("K2 收文  多级流转"));
             QCOMPARE(Drive::GridColumn(route, "MSFlexGrid2", 3), QStringList{"1"});
             QCOMPARE(Drive::Text(route, "Text13"), QString());
             // K1's steps are as stored with no reply written, and K2 keeps its single step.
             QCOMPARE(Steps(db), (QStringList{"P1 1 0", "P2 1 0", "P2 2 0", "P3 3 0"}));
         }},

        {"辅助选项: edit 会签, down, shown again, 确定", Options, [](const TestDb& db) {
             QWidget* f = OpenOptions();
             QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("会签"));
             // The option's text is changed; Down keeps it and the list stays on row 0.
             Drive::Type(f, "Text2", "会签二");
             Drive::Key(f, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("会签二"));
             QCOMPARE(Drive::Get<QListWidget>(f, "List1")->currentRow(), 0);
             // Shown again, the list is read anew under what is typed.
             f->hide();
             Screens::Show(QStringLiteral("frmXZ文件辅助选项设置"));
             Drive::Settle();
             QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("会签二"));
             QCOMPARE(Drive::Get<QListWidget>(f, "List1")->currentRow(), 0);
             // Command2 stores 会签二 in place of 会签 only.
             Drive::Click(f, "Command2");
             QCOMPARE(TableRows(db, "SELECT 文件编号, 选项 FROM XZ文件辅助选项 ORDER BY ID"),
                      (QStringList{"K1|会签二", "K1|盖章", "K2|回执"}));
             // Stored, the keys select the options again.
             Drive::Key(f, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("盖章"));
         }},
        {"辅助选项: 新增 with nothing typed, down", Options, [](const TestDb&) {
             QWidget* f = OpenOptions();
             // 新增 with nothing typed; Down ends adding and shows 盖章.
             Drive::Click(f, "Command1");
             QCOMPARE(Drive::Text(f, "Text2"), QString());
             Drive::Key(f, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("盖章"));
             QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("新增"));
         }},
        {"辅助选项: edit 会签, 新增 asks", Options, [](const TestDb& db) {
             QWidget* f = OpenOptions();
             const QStringList before = TableRows(db, "SELECT * FROM XZ文件辅助选项 ORDER BY ID");
             Drive::Type(f, "Text2", "会签二");
             // Cancel then OK to the drop question, as for kinds; nothing is stored either way.
             Drive::Answer(vbCancel);
             Drive::Click(f, "Command1");
             QCOMPARE(Drive::LastMessage(), EditedRecord::DropQuestion());
             QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("会签二"));
             QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("新增"));
             Drive::Answer(vbOK);
             Drive::Click(f, "Command1");
             QCOMPARE(Drive::Text(f, "Text2"), QString());
             QCOMPARE(Drive::Text(f, "Command1"), QStringLiteral("取消"));
             QCOMPARE(TableRows(db, "SELECT * FROM XZ文件辅助选项 ORDER BY ID"), before);
         }},

        {"紧急程度: type 紧急's hours, add a level and save it, then save 紧急", Levels, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLevels);
             // 紧急's hours are typed 48, then Command3 adds a level whose name 缓办 goes into the
             // editor; Command4 stores the new level with 0 hours.
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             Drive::Type(w, "Text1", "48");
             Drive::Click(w, "Command3");
             Drive::Type(w, "Text1", "缓办");
             Drive::ClearMessages();
             Drive::Click(w, "Command4");
             QCOMPARE(Drive::LastMessage(), QString());
             // The list read anew keeps the hours typed for 紧急, not saved yet.
             QCOMPARE(StoredLevels(db), (QStringList{"特急 4 P1", "紧急 24 ", "一般 72 ", "缓办 0 "}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"特急", "紧急", "一般", "缓办"}));
             // The reread grid still shows the typed 48 for 紧急 while 24 stays stored.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"4", "48", "72", "0"}));
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             // Clicked again, 紧急's hours come back as 48, and this save stores them.
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("48"));
             Drive::Click(w, "Command4");
             QCOMPARE(StoredLevels(db), (QStringList{"特急 4 P1", "紧急 48 ", "一般 72 ", "缓办 0 "}));
         }},

        {"印章设置: click 公章, type its height, down, 查询 asks, save", Seals, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm印章设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // The typed 高度 5 holds the row: Down leaves 公章 shown.
             Drive::Type(w, "Text3", "5");
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("公章"));
             QCOMPARE(Drive::Get<FlexGrid>(w, "MSFlexGrid1")->Row(), 1);
             Drive::Answer(vbCancel);
             // Command12, 查询, asks the drop question; Cancel keeps the typed height.
             Drive::Click(w, "Command12");
             QCOMPARE(Drive::LastMessage(), EditedRecord::DropQuestion());
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("公章"));
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("5"));
             Drive::Click(w, "Command6");
             QCOMPARE(db.Value("SELECT 高度 FROM XZ印章设置 WHERE 名称 = '公章'").toDouble(), 5.0);
             // The save wrote 公章 alone.
             QCOMPARE(db.Value("SELECT 高度 FROM XZ印章设置 WHERE 名称 = '财务章'").toDouble(), 3.0);
             // Saved: the query asks nothing, and the keys show the seals again.
             Drive::ClearMessages();
             Drive::Click(w, "Command12");
             QCOMPARE(Drive::LastMessage(), QString());
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("财务章"));
         }},
        {"印章设置: 公章 moved to 财务部, which another ended before the save: nothing stored, said, the panel no longer offers it", Seals,
         [](const TestDb& db) {
             QWidget* w = Drive::Open("frm印章设置");
             const QStringList before = TableRows(db, "SELECT * FROM XZ印章设置 ORDER BY ID");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // Command1 opens the department tree; 0102 is clicked and confirmed with Command10,
             // then Command2 lists its positions.
             Drive::Click(w, "Command1");
             Drive::ClickNode(w, "TreeView1", "$0102");
             Drive::Click(w, "Command10");
             Drive::Click(w, "Command2");
             auto* positions = Drive::Get<QListWidget>(w, "List1");
             QVERIFY(positions->count() > 0);
             Drive::ClickItem(w, "List1", 0);
             const QString dept = Drive::Text(w, "Text5"), post = Drive::Text(w, "Text6");
             QVERIFY(dept.startsWith(QStringLiteral("0102")));
             // Another ends 0102 between the pick and the save.
             OtherAdmin(db).Exec("UPDATE 职能部门new SET 终止日期 = '2026-01-05' WHERE 职能部门编号 = '0102'");
             Drive::ClearMessages();
             Drive::Click(w, "Command6");
             // One box; nothing is stored, the picked department and position stay and the record
             // stays typed.
             QCOMPARE(Drive::Messages(), QStringList{"该部门已不存在"});
             QCOMPARE(TableRows(db, "SELECT * FROM XZ印章设置 ORDER BY ID"), before);
             QCOMPARE(Drive::Text(w, "Text5"), dept);
             QCOMPARE(Drive::Text(w, "Text6"), post);
             QVERIFY(Drive::Typed(w));
             Drive::Click(w, "Command1");
             // The department tree opened again no longer holds 0102.
             QVERIFY(!Drive::Get<TreeView>(w, "TreeView1")->Node("$0102"));
         }},
        {"印章设置: click 公章, pick another department, 新增 asks", Seals, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm印章设置");
             const QStringList before = TableRows(db, "SELECT * FROM XZ印章设置 ORDER BY ID");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::Click(w, "Command1");
             Drive::ClickNode(w, "TreeView1", "$0102");
             Drive::Click(w, "Command10");
             const QString dept = Drive::Text(w, "Text5");
             QVERIFY(dept.startsWith(QStringLiteral("0102")));
             Drive::Answer(vbCancel);
             // 新增 asks because a department was picked; Cancel keeps it, OK clears Text5 and
             // starts a new seal.
             Drive::Click(w, "Command5");
             QCOMPARE(Drive::LastMessage(), EditedRecord::DropQuestion());
             QCOMPARE(Drive::Text(w, "Text5"), dept);
             QCOMPARE(Drive::Text(w, "Command5"), QStringLiteral("新增"));
             Drive::Answer(vbOK);
             Drive::Click(w, "Command5");
             QCOMPARE(Drive::Text(w, "Text5"), QString());
             QCOMPARE(Drive::Text(w, "Command5"), QStringLiteral("取消新增"));
             QCOMPARE(TableRows(db, "SELECT * FROM XZ印章设置 ORDER BY ID"), before);
         }},

        {"文件模板: typed text stays when the dialog is activated again", Kinds, [](const TestDb& db) {
             // Loaded without showing, so its Tag can be set first: "1" is the 行政文件ID the stored
             // template row is checked under.
             auto* f = dynamic_cast<Form*>(Screens::Load(QStringLiteral("frmXZ文件模板设置")));
             QVERIFY(f);
             f->Tag = QStringLiteral("1");
             Drive::Open(QStringLiteral("frmXZ文件模板设置"));
             auto* text = Drive::Get<QTextEdit>(f, "Text3");
             text->setFocus();
             // Typed by key clicks rather than setText, so the text enters through the editor as a
             // user's would.
             QTest::keyClicks(text, QStringLiteral("Body"));
             ActivatedAgain(f);
             QCOMPARE(text->toPlainText(), QStringLiteral("Body"));
             Drive::Click(f, "Command1");
             // Command1 stores one template row, of type RTF.
             QCOMPARE(Stored(db, "SELECT 模板文件类型 FROM XZ文件模板 WHERE 行政文件ID = 1"), QStringLiteral("RTF"));
             QCOMPARE(db.Count("XZ文件模板"), 1);
         }},

        {"用印设置: click 公章, down, 确定", Seals, [](const TestDb& db) {
             QWidget* d = Screens::Load(QStringLiteral("frm用印设置"));
             KeyedDialog::SetTag(d, QStringLiteral("K1"));
             Screens::Show(QStringLiteral("frm用印设置"));
             Drive::Settle();
             // The item is clicked by its text; Down then moves the selection to 财务章, which fills
             // Text1.
             Drive::ClickItem(d, "List1", QStringLiteral("公章"));
             Drive::Key(d, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(d, "Text1"), QStringLiteral("财务章"));
             Drive::Click(d, "Command1");
             Drive::Settle();
             // 确定 stores the seal name shown in Text1 on K1 and says so.
             QCOMPARE(Drive::LastMessage(), QStringLiteral("行政文件用印设置成功！"));
             QCOMPARE(Stored(db, "SELECT 印章名称 FROM XZ文件名称 WHERE 文件编号 = 'K1'"), QStringLiteral("财务章"));
         }},

        // ---- typed means changed: typed back, picked again, ticked twice ----
        {"文件类型: type 01's name and back, down, 新增", Kinds, [](const TestDb&) {
             QWidget* w = Drive::Open(kKinds);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // Typed away and back to the stored 行政公文, the row counts as unchanged: Down moves and
             // 新增 asks nothing.
             Drive::Type(w, "Text2", "公文");
             Drive::Type(w, "Text2", "行政公文");
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("02"));
             Drive::ClearMessages();
             Drive::Click(w, "Command1");
             QCOMPARE(Drive::Messages(), QStringList());
             QCOMPARE(Drive::Text(w, "Command1"), QStringLiteral("取消"));
         }},
        {"文件名称: attribute, approval and routing picked and put back, down", Kinds, [](const TestDb&) {
             QWidget* w = ShowK001();
             // Each option and check is set away and back again.
             Drive::Click(w, "Option2(1)");
             Drive::Click(w, "Option2(2)");
             Drive::Click(w, "Check1");
             Drive::Click(w, "Check1");
             // K001 has no route laid out: the routing choice waits for 确定.
             Drive::Click(w, "Option1(1)");
             Drive::Click(w, "Option1(0)");
             // Cleared after the clicks, so the check below covers only the key.
             Drive::ClearMessages();
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K002"));
             QCOMPARE(Drive::Messages(), QStringList());
         }},
        {"文件名称: a routing choice waiting for 确定 is typed", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             // A routing choice that waits for 确定 holds the row: Down stays on K001 and 新增 asks.
             Drive::Click(w, "Option1(1)");
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K001"));
             Drive::Answer(vbCancel);
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::LastMessage(), EditedRecord::DropQuestion());
             // Command5 saves the waiting choice, storing 单级, after which Down moves.
             Drive::Click(w, "Command5");
             QCOMPARE(Stored(db, "SELECT 流程类型 FROM XZ文件名称 WHERE 文件编号 = 'K001'"), QStringLiteral("单级"));
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K002"));
         }},
        {"文件名称: 公用 stored at once is not typed; a new kind's 公用 ticked twice neither", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             // 公用 is stored at the click, so K001 is not left typed and Down moves.
             Drive::Click(w, "Check6");
             QCOMPARE(db.Value("SELECT 公用 FROM XZ文件名称 WHERE 文件编号 = 'K001'").toInt(), 0);
             GridKey(w, "MSFlexGrid2", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K002"));
             Drive::Click(w, "Command6");
             // On a new kind the tick is not stored; ticked twice it is back as it was, so Up asks
             // nothing.
             Drive::Click(w, "Check6");
             Drive::Click(w, "Check6");
             Drive::ClearMessages();
             GridKey(w, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K001"));
             QCOMPARE(Drive::Messages(), QStringList());
         }},
        {"流转路径: reply ticked twice, the position shown picked again, down", Route, [](const TestDb& db) {
             // Every department and post gets a category, so the tree offers positions under D1
             // and D2.
             db.Script(QStringLiteral(
                 "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '管理');\n"
                 "INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('01', '管理岗');\n"
                 "UPDATE 职能部门new SET 职能部门类别代号 = '01';\n"
                 "UPDATE 岗位信息new SET 岗位类别代号 = '01';\n"));
             QWidget* route = OpenRoute();
             QVERIFY(route);
             // Row 3 is P3; the reply is ticked twice, back as stored, and P3 is picked again from
             // the tree.
             Drive::ClickCell(route, "MSFlexGrid2", 3, 1);
             Drive::Click(route, "Check2");
             Drive::Click(route, "Check2");
             Drive::Click(route, "Command10");
             Drive::ClickNode(route, "TreeView1", "$D1");
             Drive::DblClickNode(route, "TreeView1", "GP3");
             QVERIFY(Drive::Text(route, "Text1").startsWith(QStringLiteral("P3 经理")));
             // Nothing changed, so Up moves to step 2.
             GridKey(route, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("2"));
             // Another position is a change: the keys stay on the step.
             Drive::Click(route, "Command10");
             Drive::ClickNode(route, "TreeView1", "$D2");
             Drive::DblClickNode(route, "TreeView1", "GP1");
             // P1 of D2 picked while step 2 is shown is a change, so Up holds.
             GridKey(route, "MSFlexGrid2", Qt::Key_Up);
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("2"));
             QVERIFY(Drive::Text(route, "Text1").startsWith(QStringLiteral("P1 会计")));
         }},
        {"紧急程度: Enter through a row, hours typed back: closing asks nothing; a change asks", Levels, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLevels);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
             // Return twice moves the editor along the row without changing a value.
             FocusKey(Qt::Key_Return);
             FocusKey(Qt::Key_Return);
             Drive::ClickCell(w, "MSFlexGrid1", 3, 2);
             Drive::Type(w, "Text1", "7");
             // "7" then "72.0" over a stored 72: the same number, so closing asks nothing and the
             // screen unloads.
             Drive::Type(w, "Text1", "72.0");
             Drive::ClearMessages();
             dynamic_cast<Form*>(w)->Unload();
             Drive::Settle();
             QCOMPARE(Drive::Messages(), QStringList());
             QVERIFY(!Screens::Get(kLevels));
             w = Drive::Open(kLevels);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             // 48 over 24 is a change: Unload asks, and Cancel keeps the screen open with 48 in
             // the grid and 24 stored.
             Drive::Type(w, "Text1", "48");
             Drive::Answer(vbCancel);
             dynamic_cast<Form*>(w)->Unload();
             Drive::Settle();
             QCOMPARE(Drive::LastMessage(), EditedRecord::DropQuestion());
             QVERIFY(Screens::Get(kLevels));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"4", "48", "72"}));
             QCOMPARE(StoredLevels(db), (QStringList{"特急 4 P1", "紧急 24 ", "一般 72 "}));
         }},
        {"印章设置: the department shown picked again, height typed back, down", Seals, [](const TestDb&) {
             QWidget* w = Drive::Open("frm印章设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             // The height typed away and back, and the shown department picked again with its own
             // position, leave nothing changed, so Down moves.
             Drive::Type(w, "Text3", "5");
             Drive::Type(w, "Text3", "4");
             Drive::Click(w, "Command1");
             Drive::ClickNode(w, "TreeView1", "$0101");
             Drive::Click(w, "Command10");
             QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("P1 主任"));
             QCOMPARE(Drive::Text(w, "Text7"), QStringLiteral("张三"));
             GridKey(w, "MSFlexGrid1", Qt::Key_Down);
             QCOMPARE(Drive::Text(w, "Text2"), QStringLiteral("财务章"));
         }},
        {"辅助选项: 会签 typed back, down", Options, [](const TestDb&) {
             QWidget* f = OpenOptions();
             // Typed away and back, so Down moves to 盖章.
             Drive::Type(f, "Text2", "会签二");
             Drive::Type(f, "Text2", "会签");
             Drive::Key(f, "List1", Qt::Key_Down);
             QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("盖章"));
         }},

        // ---- a busy database: nothing changes, and the next action acts on what is shown ----
        {"文件类型: click 02 while the database is held", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             // The look of every box in kKindsBoxes and of all three grids, for comparison while
             // held.
             const QStringList before = Look(w, kKindsBoxes, {"MSFlexGrid1", "MSFlexGrid2", "MSFlexGrid3"});
             {
                 DatabaseHeld held(db);
                 Drive::ClearMessages();
                 // Clicking another type needs a read; while held it says busy once and leaves
                 // every box and grid as they were.
                 Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
                 SaidBusyOnce();
                 QCOMPARE(Look(w, kKindsBoxes, {"MSFlexGrid1", "MSFlexGrid2", "MSFlexGrid3"}), before);
             }
             // Released, the next actions work on what is shown: K001's name is saved, then 01's.
             Drive::Type(w, "Text4", "发文稿");
             Drive::Click(w, "Command5");
             QCOMPARE(TableRows(db, "SELECT 文件编号, 文件名称, 文件类型 FROM XZ文件名称 ORDER BY ID"),
                      (QStringList{"K001|发文稿|01", "K002|收文|01", "K003|会议|02"}));
             Drive::Type(w, "Text2", "公文");
             Drive::Click(w, "Command2");
             QCOMPARE(TableRows(db, "SELECT 类型编号, 类型名称 FROM XZ文件类型 ORDER BY ID"),
                      (QStringList{"01|公文", "02|通知", "03|备用"}));
         }},
        {"文件名称: click K002 while the database is held, then delete", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             // While held, both a click on K002 and the delete say busy once and change nothing
             // shown.
             const QStringList before = Look(w, kKindsBoxes, {"MSFlexGrid2", "MSFlexGrid3"});
             {
                 DatabaseHeld held(db);
                 Drive::ClearMessages();
                 Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
                 SaidBusyOnce();
                 QCOMPARE(Look(w, kKindsBoxes, {"MSFlexGrid2", "MSFlexGrid3"}), before);
                 // The delete fails as well, and leaves K001 shown.
                 Drive::ClearMessages();
                 Drive::Click(w, "Command4");
                 SaidBusyOnce();
                 QCOMPARE(Look(w, kKindsBoxes, {"MSFlexGrid2", "MSFlexGrid3"}), before);
             }
             // Released, the delete removes K001, the kind still shown.
             Drive::Click(w, "Command4");
             QCOMPARE(TableRows(db, "SELECT 文件编号 FROM XZ文件名称 ORDER BY ID"), (QStringList{"K002", "K003"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid2", 1), QStringList{"K002"});
         }},
        {"附件: delete 样本一 while the database is held", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             // 样本一 shown; its delete while held says busy once, and after release deletes it.
             Drive::ClickCell(w, "MSFlexGrid3", 1, 1);
             const QStringList before = Look(w, kKindsBoxes, {"MSFlexGrid3"});
             {
                 DatabaseHeld held(db);
                 Drive::ClearMessages();
                 Drive::Click(w, "Command9");
                 SaidBusyOnce();
                 QCOMPARE(Look(w, kKindsBoxes, {"MSFlexGrid3"}), before);
             }
             Drive::Click(w, "Command9");
             QCOMPARE(TableRows(db, "SELECT 模板标题 FROM XZ文件附件模板 ORDER BY ID"), QStringList{"样本二"});
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid3", 2), QStringList{"样本二"});
         }},
        {"流转路径: a new step typed, read again while held, then saved", Route, [](const TestDb& db) {
             db.Script(QStringLiteral(
                 "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '管理');\n"
                 "INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('01', '管理岗');\n"
                 "UPDATE 职能部门new SET 职能部门类别代号 = '01';\n"
                 "UPDATE 岗位信息new SET 岗位类别代号 = '01';\n"));
             QWidget* route = OpenRoute();
             QVERIFY(route);
             // A new step is started and P1 of D2 picked before the hold.
             Drive::Click(route, "Command6");
             Drive::Click(route, "Command10");
             Drive::ClickNode(route, "TreeView1", "$D2");
             Drive::DblClickNode(route, "TreeView1", "GP1");
             const QStringList before = Look(route, {"Label1(0)", "Text13", "Text1", "Text14", "Command6", "Check1", "Check3"}, {"MSFlexGrid2"});
             {
                 DatabaseHeld held(db);
                 Drive::ClearMessages();
                 ActivatedAgain(route);
                 SaidBusyOnce();
                 // The grid stays visible and the whole look, typing included, is unchanged.
                 QVERIFY(Drive::Get<QWidget>(route, "MSFlexGrid2")->isVisible());
                 QCOMPARE(Look(route, {"Label1(0)", "Text13", "Text1", "Text14", "Command6", "Check1", "Check3"}, {"MSFlexGrid2"}), before);
             }
             Drive::Click(route, "Command9");
             // Released, the save is refused because P1 is already on K1's route, and no step is
             // written.
             QCOMPARE(Drive::LastMessage(), QStringLiteral("此岗位信息已存在！"));
             QCOMPARE(Steps(db), (QStringList{"P1 1 0", "P2 2 0", "P3 3 0"}));
         }},
        {"流转路径: keyed for another kind while held", Route, [](const TestDb& db) {
             db.Script(QStringLiteral(
                 "INSERT INTO XZ文件名称 (文件编号, 文件名称, 文件类型, 流程类型, 公用) VALUES ('K2', '收文', '01', '多级', 1);\n"
                 "INSERT INTO XZ文件默认流转路径设置 (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('K2', 'D2', 'P2', 1, 0, 0);\n"));
             QWidget* route = OpenRoute();
             QVERIFY(route);
             // Row 2, P2, is shown; then K2 is clicked on the kinds screen and 流程设置 pressed while
             // held.
             Drive::ClickCell(route, "MSFlexGrid2", 2, 1);
             const QStringList before = Look(route, {"Label1(0)", "Text13", "Text1", "Text14", "Check1", "Check3"}, {"MSFlexGrid2"});
             QWidget* kinds = Screens::Get(kKinds);
             Drive::ClickCell(kinds, "MSFlexGrid2", 2, 1);
             {
                 DatabaseHeld held(db);
                 Drive::ClearMessages();
                 Drive::Click(kinds, "Command7");
                 ActivatedAgain(route);
                 SaidBusyOnce();
                 // The route screen stays on K1 exactly as before.
                 QCOMPARE(Look(route, {"Label1(0)", "Text13", "Text1", "Text14", "Check1", "Check3"}, {"MSFlexGrid2"}), before);
             }
             // The step shown is K1's second, and the switch is K1's.
             Drive::Click(route, "Check2");
             Drive::Click(route, "Command9");
             Drive::Click(route, "Check1");
             QCOMPARE(Steps(db), (QStringList{"P1 1 0", "P2 1 0", "P2 2 1", "P3 3 0"}));
             QCOMPARE(TableRows(db, "SELECT 文件编号, 修改路径 FROM XZ文件名称 ORDER BY ID"), (QStringList{"K1|1", "K2|-"}));
         }},
        {"紧急程度: delete 紧急 while the database is held", Levels, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLevels);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             // Snapshot of the editor, the save and delete buttons, and the grid.
             const QStringList before = Look(w, {"Text1", "Command4", "Command5"}, {"MSFlexGrid1"});
             {
                 DatabaseHeld held(db);
                 Drive::ClearMessages();
                 Drive::Answer(vbYes);
                 Drive::Click(w, "Command5");
                 // Two boxes: the delete question, answered Yes, then the busy message.
                 QCOMPARE(Drive::Messages().size(), 2);
                 QVERIFY(Drive::LastMessage().startsWith(kBusy));
                 QCOMPARE(Look(w, {"Text1", "Command4", "Command5"}, {"MSFlexGrid1"}), before);
             }
             // Released, a second delete removes 紧急.
             Drive::Answer(vbYes);
             Drive::Click(w, "Command5");
             QCOMPARE(StoredLevels(db), (QStringList{"特急 4 P1", "一般 72 "}));
         }},
        {"紧急程度: a new level stored and not read back, 紧急's hours still typed", Levels, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLevels);
             // As in the case that adds 缓办, except that rereads of XZ紧急程度 are refused after the
             // insert.
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             Drive::Type(w, "Text1", "48");
             Drive::Click(w, "Command3");
             Drive::Type(w, "Text1", "缓办");
             Drive::ClearMessages();
             {
                 // Alive only for the save's click, so the checks run with reads allowed.
                 const ReadsRefused refused("XZ紧急程度", "INSERT INTO XZ紧急程度");
                 Drive::Click(w, "Command4");
             }
             QCOMPARE(Drive::Messages().size(), 1);
             // The one box says the level was saved but could not be read back.
             QVERIFY2(SaysSavedButNotReadBack(Drive::LastMessage(), "紧急程度已保存。", "", "XZ紧急程度"), qPrintable(Drive::LastMessage()));
             // The grid still lists 缓办, and Command3 is back to 添加.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"特急", "紧急", "一般", "缓办"}));
             QCOMPARE(Drive::Text(w, "Command3"), QStringLiteral("添加"));
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             // 紧急's typed 48 survived, and is then stored.
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("48"));
             Drive::Click(w, "Command4");
             QCOMPARE(StoredLevels(db), (QStringList{"特急 4 P1", "紧急 48 ", "一般 72 ", "缓办 0 "}));
         }},
        {"印章设置: click 财务章, query, pick a department while the database is held", Seals, [](const TestDb& db) {
             QWidget* w = Drive::Open("frm印章设置");
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             const QStringList boxes{"Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Command5", "Command6", "Command7"};
             const QStringList before = Look(w, boxes, {"MSFlexGrid1"});
             {
                 DatabaseHeld held(db);
                 Drive::ClearMessages();
                 // Three actions while held, a click on 财务章, 查询 and the department panel, each say
                 // busy once and leave the look unchanged.
                 Drive::ClickCell(w, "MSFlexGrid1", 2, 1);
                 SaidBusyOnce();
                 QCOMPARE(Look(w, boxes, {"MSFlexGrid1"}), before);
                 Drive::ClearMessages();
                 Drive::Click(w, "Command12");
                 SaidBusyOnce();
                 QCOMPARE(Look(w, boxes, {"MSFlexGrid1"}), before);
                 // The department panel reads the departments at its opening: it stays shut.
                 Drive::ClearMessages();
                 Drive::Click(w, "Command1");
                 SaidBusyOnce();
                 QVERIFY(!Drive::Get<QWidget>(w, "TreeView1")->isVisible());
                 QCOMPARE(Look(w, boxes, {"MSFlexGrid1"}), before);
             }
             // Released, the typed height goes to 公章, the seal still shown.
             Drive::Type(w, "Text3", "5");
             Drive::Click(w, "Command6");
             QCOMPARE(TableRows(db, "SELECT 名称, 高度, 部门, 岗位 FROM XZ印章设置 ORDER BY ID"),
                      (QStringList{"公章|5|0101|P1", "财务章|3|0102|P2"}));
         }},
        {"用印设置: click 财务章 while the database is held, then 确定", Seals, [](const TestDb& db) {
             QWidget* d = Screens::Load(QStringLiteral("frm用印设置"));
             KeyedDialog::SetTag(d, QStringLiteral("K1"));
             Screens::Show(QStringLiteral("frm用印设置"));
             Drive::Settle();
             // 无 is the no-seal item, leaving Text1 empty.
             Drive::ClickItem(d, "List1", QStringLiteral("无"));
             QCOMPARE(Drive::Text(d, "Text1"), QString());
             {
                 DatabaseHeld held(db);
                 Drive::ClearMessages();
                 // Clicking 财务章 while held says busy and keeps the selection on 无, row 0.
                 Drive::ClickItem(d, "List1", QStringLiteral("财务章"));
                 SaidBusyOnce();
                 QCOMPARE(Drive::Text(d, "Text1"), QString());
                 QCOMPARE(Drive::Get<QListWidget>(d, "List1")->currentRow(), 0);
             }
             // 确定 then stores no seal: 印章名称 reads empty.
             Drive::Click(d, "Command1");
             Drive::Settle();
             QCOMPARE(Drive::LastMessage(), QStringLiteral("行政文件用印设置成功！"));
             QCOMPARE(Stored(db, "SELECT 印章名称 FROM XZ文件名称 WHERE 文件编号 = 'K1'"), QString());
         }},
        {"辅助选项: opened while the database is held", Options, [](const TestDb& db) {
             // Held, the options screen stays closed with one busy box; opened after release it
             // lists K1's options.
             OpenedWhileHeld(db, kOptions, [] { OpenOptions(); });
             QWidget* f = OpenOptions();
             QVERIFY(f && f->isVisible());
             QCOMPARE(Drive::Items(f, "List1"), (QStringList{"会签", "盖章"}));
             QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("会签"));
             // Messages are not cleared after the held attempt, so the count of 1 shows the normal
             // open raised none.
             QCOMPARE(Drive::Messages().size(), 1);
         }},

        // ---- a window opened while the database is held stays closed; released, it opens whole ----
        {"文件类型: opened while the database is held", Kinds, [](const TestDb& db) {
             // SystemSetup is compared too, so a refused open is seen to write nothing there
             // either.
             const QStringList setup = TableRows(db, "SELECT * FROM SystemSetup ORDER BY Code");
             OpenedWhileHeld(db, kKinds, [] { Screens::Show(kKinds); });
             QCOMPARE(TableRows(db, "SELECT * FROM SystemSetup ORDER BY Code"), setup);
             QWidget* w = Drive::Open(kKinds);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"01", "02", "03"}));
             QCOMPARE(Drive::Messages().size(), 1);
         }},
        {"流转路径: 流程设置 while the database is held", Route, [](const TestDb& db) {
             QWidget* kinds = Drive::Open(kKinds);
             Drive::ClickCell(kinds, "MSFlexGrid1", 1, 1);
             Drive::ClickCell(kinds, "MSFlexGrid2", 1, 1);
             // 流程设置 while held leaves the route screen closed; pressed again released, it opens on
             // K1 with its three steps and the tree of D1.
             OpenedWhileHeld(db, kRoute, [kinds] { Drive::Click(kinds, "Command7"); });
             Drive::Click(kinds, "Command7");
             QWidget* route = Screens::Get(kRoute);
             QVERIFY(route && route->isVisible());
             QCOMPARE(Drive::Text(route, "Label1(0)"), QStringLiteral("K1 发文  多级流转"));
             QCOMPARE(Drive::GridColumn(route, "MSFlexGrid2", 2), (QStringList{"P1 会计", "P2 出纳", "P3 经理"}));
             QCOMPARE(Drive::NodeKeys(route, "TreeView1"), QStringList{"$D1"});
             QCOMPARE(Drive::Messages().size(), 1);
         }},
        {"文件模板: 文档模板 while the database is held writes nothing; released, it shows K002's page", Kinds, [](const TestDb& db) {
             // Kept for the whole case so the page written for the template lands in a temporary
             // folder.
             const OwnTemplateCache cache;
             // K002's ID is looked up rather than assumed.
             const qint64 k2 = db.Value("SELECT ID FROM XZ文件名称 WHERE 文件编号 = 'K002'").toLongLong();
             // Stores an HTML template for K002 with one picture whose path its text references.
             BodyTemplateData::SaveTemplate({k2, BodyTemplateData::kHtml, QStringLiteral("k2.htm"),
                                             QStringLiteral("<p>K002正文</p><IMG src=\"fileimg/k2.png\">"),
                                             {{QStringLiteral("fileimg/k2.png"), QByteArrayLiteral("PNG")}}});
             // Both template rows and picture rows, so a write to either shows.
             const auto stored = [&db] {
                 return TableRows(db, "SELECT * FROM XZ文件模板 ORDER BY ID") + TableRows(db, "SELECT * FROM XZ文件模板图片 ORDER BY ID");
             };
             const QStringList before = stored();
             QWidget* w = Drive::Open(kKinds);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("K002"));
             // While held, the button does not open the template dialog.
             OpenedWhileHeld(db, kTemplate, [w] { QVERIFY(!ClickOpensModal(w, "Command13", kTemplate)); });
             QCOMPARE(stored(), before);
             QString page;
             bool web = false;
             // Released, the dialog opens; its page and Check1 are read before ClickOpensModal
             // closes it.
             QVERIFY(ClickOpensModal(w, "Command13", kTemplate, [&](QWidget* d) {
                 page = Drive::Get<QTextEdit>(d, "WebBrowser1")->toPlainText();
                 web = Drive::Get<QCheckBox>(d, "Check1")->isChecked();
             }));
             QVERIFY2(page.contains(QStringLiteral("K002正文")), qPrintable(page));
             QVERIFY(web);
             // Neither attempt stored anything, and the held one's box is the only one.
             QCOMPARE(stored(), before);
             QCOMPARE(Drive::Messages().size(), 1);
         }},
        {"紧急程度: opened while the database is held", Levels, [](const TestDb& db) {
             OpenedWhileHeld(db, kLevels, [] { Screens::Show(kLevels); });
             QWidget* w = Drive::Open(kLevels);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"特急", "紧急", "一般"}));
             // Opened released, the levels and the tree of D1 are all there.
             QCOMPARE(Drive::NodeKeys(w, "TreeView1"), QStringList{"$D1"});
             QCOMPARE(Drive::Messages().size(), 1);
         }},
        {"时间段: opened while the database is held", Levels, [](const TestDb& db) {
             // One period row for 紧急, 8 hours, exempting P1.
             db.Exec("INSERT INTO 紧急程度时间段设置 (名称, 时间长度, 岗位) VALUES ('紧急', 8, 'P1')");
             OpenedWhileHeld(db, kPeriods, [] { Screens::Show(kPeriods); });
             QWidget* w = Drive::Open(kPeriods);
             // Text1 shows the hours and Text3 the position code with its name.
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("8"));
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("P1 会计"));
             QCOMPARE(Drive::NodeKeys(w, "TreeView2"), QStringList{"$D1"});
             QCOMPARE(Drive::Messages().size(), 1);
         }},
        {"印章设置: opened while the database is held", Seals, [](const TestDb& db) {
             OpenedWhileHeld(db, kSeals, [] { Screens::Show(kSeals); });
             QWidget* w = Drive::Open(kSeals);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"公章", "财务章"}));
             QVERIFY(Drive::Get<TreeView>(w, "TreeView1")->Count() > 0);
             QCOMPARE(Drive::Messages().size(), 1);
         }},
        // ---- saves while another administrator changes the same records ----
        {"文件名称: rename K001 while another changed its routing and 审批文件: theirs stay", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             // Another changes the routing and 审批文件 after the screen read K001; only the name is
             // typed here.
             OtherAdmin(db).Exec("UPDATE XZ文件名称 SET 审批文件 = 0, 流程类型 = '单级' WHERE 文件编号 = 'K001'");
             Drive::Type(w, "Text4", "发文稿");
             Drive::Click(w, "Command5");
             // The name is stored; the other user's 单级 and 0 stay, with 公用 unchanged at 1.
             QCOMPARE(JoinedRows(db, "SELECT 文件名称, 流程类型, 审批文件, 公用 FROM XZ文件名称 WHERE 文件编号 = 'K001'"),
                      QStringList{"发文稿|单级|0|1"});
             // The kind is shown as stored.
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid2", 1).mid(1, 5), (QStringList{"K001", "发文稿", "", "单级", "否"}));
             QVERIFY(!Drive::Get<QCheckBox>(w, "Check1")->isChecked());
         }},
        {"文件名称: K001's name changed by both: refused, typing kept, read afresh when dropped", Kinds, [](const TestDb& db) {
             QWidget* w = ShowK001();
             // Kept to show that the refused save did not write the row at all.
             const QString stamp = Stored(db, "SELECT 设置日期 FROM XZ文件名称 WHERE 文件编号 = 'K001'");
             // Another changes the name and the approval flag; this user types a name and clicks
             // Check1, so both sides changed the same fields.
             OtherAdmin(db).Exec("UPDATE XZ文件名称 SET 文件名称 = '他名', 审批文件 = 0 WHERE 文件编号 = 'K001'");
             Drive::Type(w, "Text4", "发文稿");
             Drive::Click(w, "Check1");
             Drive::ClearMessages();
             Drive::Click(w, "Command5");
             // Refused: the stored row and its stamp are untouched and the typing stays.
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(JoinedRows(db, "SELECT 文件名称, 审批文件 FROM XZ文件名称 WHERE 文件编号 = 'K001'"), QStringList{"他名|0"});
             QCOMPARE(Stored(db, "SELECT 设置日期 FROM XZ文件名称 WHERE 文件编号 = 'K001'"), stamp);
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("发文稿"));
             QVERIFY(EditedRecord::Of(Drive::Get<FlexGrid>(w, "MSFlexGrid2"))->IsTyped());
             // 新增 drops the typing, 取消 shows the kind as stored now.
             Drive::Answer(vbOK);
             // The first 新增, answered OK, drops the typing and starts a new kind; the second is
             // 取消, which shows K001 as now stored: 他名, Check1 unticked.
             Drive::Click(w, "Command6");
             Drive::Click(w, "Command6");
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("他名"));
             QVERIFY(!Drive::Get<QCheckBox>(w, "Check1")->isChecked());
             Drive::Type(w, "Text4", "发文稿");
             // Typed again over the stored values, the save goes through and keeps the other
             // user's 0.
             Drive::Click(w, "Command5");
             QCOMPARE(JoinedRows(db, "SELECT 文件名称, 审批文件 FROM XZ文件名称 WHERE 文件编号 = 'K001'"), QStringList{"发文稿|0"});
         }},
        {"流转路径: click step 2, tick, another deletes it: the typing stays, the save says it is gone", Route, [](const TestDb& db) {
             QWidget* route = OpenRoute();
             QVERIFY(route);
             Drive::ClickCell(route, "MSFlexGrid2", 2, 1);
             Drive::Click(route, "Check2");
             // Another deletes step P2 after it was shown and ticked.
             OtherAdmin(db).Exec("DELETE FROM XZ文件默认流转路径设置 WHERE 岗位编号 = 'P2'");
             ActivatedAgain(route);
             // The reread lists two steps, while P2's boxes and its tick stay typed.
             QCOMPARE(Drive::GridColumn(route, "MSFlexGrid2", 2).size(), 2);
             QCOMPARE(Drive::Text(route, "Text13"), QStringLiteral("D2 财务"));
             QCOMPARE(Drive::Text(route, "Text1"), QStringLiteral("P2 出纳"));
             QCOMPARE(Drive::Text(route, "Text14"), QStringLiteral("2"));
             QVERIFY(Drive::Get<QCheckBox>(route, "Check2")->isChecked());
             Drive::ClearMessages();
             Drive::Click(route, "Command9");
             // The save says the step is gone and writes nothing; P3 keeps its number 3.
             QCOMPARE(Drive::Messages(), QStringList{"该流转环节已不存在"});
             QCOMPARE(Steps(db), (QStringList{"P1 1 0", "P3 3 0"}));
             QVERIFY(Drive::Get<QCheckBox>(route, "Check2")->isChecked());
         }},
        {"流转路径: click step 1, tick, another moves it: only the tick is written", Route, [](const TestDb& db) {
             QWidget* route = OpenRoute();
             QVERIFY(route);
             Drive::ClickCell(route, "MSFlexGrid2", 1, 1);
             Drive::Click(route, "Check2");
             // Another swaps P1's and P2's numbers after the tick.
             OtherAdmin(db).Script("UPDATE XZ文件默认流转路径设置 SET 环节序号 = 2 WHERE 岗位编号 = 'P1';"
                                   " UPDATE XZ文件默认流转路径设置 SET 环节序号 = 1 WHERE 岗位编号 = 'P2'");
             Drive::Click(route, "Command9");
             // Only the reply is written: P1 keeps the number 2 the other gave it.
             QCOMPARE(Steps(db), (QStringList{"P2 1 0", "P1 2 1", "P3 3 0"}));
         }},
        {"使用部门 of K002: a department another changed is not written back", Kinds, [](const TestDb& db) {
             db.Script(QStringLiteral(
                 "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D1', '总部');\n"
                 "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D2', '财务');\n"
                 "INSERT INTO 职能部门new (职能部门编号, 职能部门名称) VALUES ('D3', '工程');\n"
                 "INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES ('K002', 'D1');\n"
                 "INSERT INTO 文件使用部门设置 (文件编号, 部门) VALUES ('K002', 'D2');\n"));
             QWidget* w = Drive::Open(kKinds);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 1);
             Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
             // InModal runs the body inside the dialog opened by Command15 below.
             InModal(QStringLiteral("frm文件类型的使用部门"), [&db](QWidget* d) {
                 // Another gives the D2 row the department D3 while the dialog lists D1 and D2.
                 OtherAdmin(db).Exec("UPDATE 文件使用部门设置 SET 部门 = 'D3' WHERE 部门 = 'D2'");
                 Drive::Click(d, "Command1");
                 Drive::Click(d, "Command5");
                 Drive::ClickNode(d, "TreeView1", "$D2");
                 Drive::Click(d, "Label3(0)");
                 Drive::Click(d, "Command2");
                 // By ID: D1, D3 from the other user, then D2 stored as a new row.
                 QCOMPARE(JoinedRows(db, "SELECT 部门 FROM 文件使用部门设置 WHERE 文件编号 = 'K002' ORDER BY ID"), (QStringList{"D1", "D3", "D2"}));
                 QCOMPARE(Drive::GridColumn(d, "MSFlexGrid1", 1), (QStringList{"D1 总部", "D3 工程", "D2 财务"}));
             });
             // Command15 opens the dialog; Settle lets the modal body run and the dialog close.
             Drive::Click(w, "Command15");
             Drive::Settle();
         }},
        {"附件: a file uploaded for K001 after another deleted the kind: nothing stored, said, typing kept", Kinds, [](const TestDb& db) {
             QTemporaryDir dir;
             const QString source = FileWith(dir, "new.txt", "third");
             QWidget* w = ShowK001();
             // A new attachment is typed for K001, then another deletes K001.
             Drive::Click(w, "Command11");
             Drive::Type(w, "Text6", "样本三");
             Drive::Type(w, "Combo1", "txt");
             Drive::Type(w, "Text5", source);
             OtherAdmin(db).Exec("DELETE FROM XZ文件名称 WHERE 文件编号 = 'K001'");
             Drive::ClearMessages();
             Drive::Click(w, "Command10");
             // The upload says the kind is gone and stores nothing; the typed attachment and 取消新增
             // stay.
             QCOMPARE(Drive::Messages(), QStringList{"该文件名称已不存在"});
             QCOMPARE(db.Count("XZ文件附件模板"), 2);
             QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("样本三"));
             QCOMPARE(Drive::Text(w, "Command11"), QStringLiteral("取消新增"));
         }},
        {"附件: 样本一 replaced after another renamed it: refused, typing kept; gone after another deleted it", Kinds, [](const TestDb& db) {
             QTemporaryDir dir;
             const QString source = FileWith(dir, "new.txt", "new bytes");
             QWidget* w = ShowK001();
             Drive::ClickCell(w, "MSFlexGrid3", 1, 1);
             Drive::Type(w, "Text5", source);
             // Another changes 样本一's title and stamp while this user replaces its file.
             OtherAdmin(db).Exec("UPDATE XZ文件附件模板 SET 模板标题 = '他的样本', Updatedate = '2026-02-01 09:00:00' WHERE ID = 1");
             Drive::ClearMessages();
             Drive::Click(w, "Command10");
             // Refused: title and byte stay as the other left them.
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(TableRows(db, "SELECT 模板标题, 模板内容 FROM XZ文件附件模板 WHERE ID = 1"), QStringList{"他的样本|01"});
             // The list was read again under what is typed.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid3", 2), (QStringList{"他的样本", "样本二"}));
             QCOMPARE(Drive::Text(w, "Text6"), QStringLiteral("样本一"));
             QCOMPARE(Drive::Text(w, "Text5"), source);
             // Now deleted by another: the next upload says it is gone and the list shows 样本二
             // alone.
             OtherAdmin(db).Exec("DELETE FROM XZ文件附件模板 WHERE ID = 1");
             Drive::ClearMessages();
             Drive::Click(w, "Command10");
             QCOMPARE(Drive::Messages(), QStringList{"该附件已不存在"});
             QCOMPARE(db.Count("XZ文件附件模板"), 1);
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid3", 2), QStringList{"样本二"});
         }},
        {"文件模板: saved over the template another saved meanwhile: refused, the text kept", Kinds, [](const TestDb& db) {
             // An RTF template stored for ID 1 before the dialog opens.
             BodyTemplateData::SaveTemplate({1, BodyTemplateData::kRtf, QString(), QStringLiteral("{\\rtf1 旧}"), {}});
             auto* f = dynamic_cast<Form*>(Screens::Load(kTemplate));
             QVERIFY(f);
             f->Tag = QStringLiteral("1");
             Drive::Open(kTemplate);
             auto* text = Drive::Get<QTextEdit>(f, "Text3");
             text->setFocus();
             QTest::keyClicks(text, QStringLiteral("New"));
             // The other user's content is written raw; the dialog's save must be refused.
             OtherAdmin(db).Exec("UPDATE XZ文件模板 SET 模板内容 = X'D64E8476' WHERE 行政文件ID = 1");  // 他的
             Drive::ClearMessages();
             Drive::Click(f, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             // LoadTemplate reads back the other user's text, while the editor keeps New.
             QCOMPARE(BodyTemplateData::LoadTemplate(1)->content, QStringLiteral("他的"));
             QVERIFY(text->toPlainText().contains(QStringLiteral("New")));
             QCOMPARE(db.Count("XZ文件模板"), 1);
         }},
        // A blank template stored by this window reads back as no content: nobody else
        // touched it, so neither a text saved over it nor a blank save that deletes it is
        // refused.
        {"文件模板: a blank template stored, reopened, a text saved over it: saved", Kinds, [](const TestDb& db) {
             // A blank RTF template stored for ID 1 before the dialog opens.
             BodyTemplateData::SaveTemplate({1, BodyTemplateData::kRtf, QString(), QString(), {}}, std::nullopt);
             auto* f = dynamic_cast<Form*>(Screens::Load(kTemplate));
             QVERIFY(f);
             f->Tag = QStringLiteral("1");
             Drive::Open(kTemplate);
             auto* text = Drive::Get<QTextEdit>(f, "Text3");
             text->setFocus();
             QTest::keyClicks(text, QStringLiteral("New"));
             Drive::ClearMessages();
             Drive::Click(f, "Command1");
             QVERIFY2(!Drive::Messages().contains(ChangedMeanwhileText()), qPrintable(Drive::Messages().join('|')));
             // The save over it goes through and stores the typed text.
             QVERIFY(BodyTemplateData::LoadTemplate(1)->content.contains(QStringLiteral("New")));
             QCOMPARE(db.Count("XZ文件模板"), 1);
         }},
        {"文件模板: a blank template stored, reopened, saved blank with 是: deleted", Kinds, [](const TestDb& db) {
             BodyTemplateData::SaveTemplate({1, BodyTemplateData::kRtf, QString(), QString(), {}}, std::nullopt);
             QCOMPARE(db.Count("XZ文件模板"), 1);
             auto* f = dynamic_cast<Form*>(Screens::Load(kTemplate));
             QVERIFY(f);
             f->Tag = QStringLiteral("1");
             Drive::Open(kTemplate);
             Drive::ClearMessages();
             // Yes answers the blank-template question, and the save deletes the row.
             Drive::Answer(vbYes);
             Drive::Click(f, "Command1");
             QCOMPARE(Drive::Messages(), QStringList{"是否建立空白模板？"});
             QCOMPARE(db.Count("XZ文件模板"), 0);
         }},
        {"辅助选项: 会签 changed by another meanwhile: refused, typing kept, the list read again", Options, [](const TestDb& db) {
             QWidget* f = OpenOptions();
             Drive::Type(f, "Text2", "会签（全部）");
             // Another changes 会签 to 联签 after the typing.
             OtherAdmin(db).Exec("UPDATE XZ文件辅助选项 SET 选项 = '联签' WHERE 选项 = '会签'");
             Drive::ClearMessages();
             Drive::Click(f, "Command2");
             // Refused; the list is reread with 联签 and the typed text stays.
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(TableRows(db, "SELECT 选项 FROM XZ文件辅助选项 WHERE 文件编号 = 'K1' ORDER BY ID"), (QStringList{"联签", "盖章"}));
             QCOMPARE(Drive::Items(f, "List1"), (QStringList{"联签", "盖章"}));
             QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("会签（全部）"));
         }},
        {"辅助选项: an option added for a kind another deleted: nothing stored, said", Options, [](const TestDb& db) {
             QWidget* f = OpenOptions();
             Drive::Click(f, "Command1");
             Drive::Type(f, "Text2", "存档");
             // K1 deleted by another before the new option is saved.
             OtherAdmin(db).Exec("DELETE FROM XZ文件名称 WHERE 文件编号 = 'K1'");
             Drive::ClearMessages();
             Drive::Click(f, "Command2");
             QCOMPARE(Drive::Messages(), QStringList{"该文件名称已不存在"});
             // Nothing stored, and the typed 存档 stays.
             QCOMPARE(db.Count("XZ文件辅助选项", "选项 = '存档'"), 0);
             QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("存档"));
         }},
        {"紧急程度: 特急's hours typed while another changed its exempt positions: theirs kept", Levels, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLevels);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Type(w, "Text1", "8");
             // Another changes only the exempt position while this user changed only the hours.
             OtherAdmin(db).Exec("UPDATE XZ紧急程度 SET 岗位 = '出纳', 岗位编号 = 'P2' WHERE 紧急程度 = '特急'");
             Drive::Click(w, "Command4");
             // Both changes stand: 8 hours and P2.
             QCOMPARE(StoredLevels(db), (QStringList{"特急 8 P2", "紧急 24 ", "一般 72 "}));
         }},
        {"紧急程度: 特急's hours typed over another's hours: refused, typing kept, the list read again", Levels, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLevels);
             Drive::ClickCell(w, "MSFlexGrid1", 1, 2);
             Drive::Type(w, "Text1", "8");
             // Another changes the hours as well, so both sides changed 时限.
             OtherAdmin(db).Exec("UPDATE XZ紧急程度 SET 时限 = 6, 岗位 = '出纳', 岗位编号 = 'P2' WHERE 紧急程度 = '特急'");
             Drive::ClearMessages();
             Drive::Click(w, "Command4");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             // Refused: stored are the other's 6 and P2, while the grid keeps the typed 8.
             QCOMPARE(StoredLevels(db), (QStringList{"特急 6 P2", "紧急 24 ", "一般 72 "}));
             // The list was read again; the typed hours stay.
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 2), (QStringList{"8", "24", "72"}));
             QVERIFY(EditedRecord::Of(Drive::Get<FlexGrid>(w, "MSFlexGrid1"))->IsTyped());
         }},
        {"紧急程度: 一般 moved up while another added a level after it: places as stored, the list read again", Levels, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLevels);
             // Another adds 加急 at 序 3 after the screen read three levels, tying with 一般.
             OtherAdmin(db).Exec("INSERT INTO XZ紧急程度 (紧急程度, 时限, 序) VALUES ('加急', 12, 3)");
             Drive::ClickCell(w, "MSFlexGrid1", 3, 2);
             // ↑ on 一般, row 3, puts it before 紧急, and places are renumbered as stored, 1 to 4,
             // with 加急 last.
             Drive::Click(w, "Command8(0)");
             QCOMPARE(JoinedRows(db, "SELECT 紧急程度, 序 FROM XZ紧急程度 ORDER BY 序, ID"),
                      (QStringList{"特急|1", "一般|2", "紧急|3", "加急|4"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"特急", "一般", "紧急", "加急"}));
             // The editor stays on 一般, holding 72.
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("72"));
         }},
        {"紧急程度: 一般 moved up past 紧急 while another moved 紧急 first: refused, the list read again", Levels, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLevels);
             // Another moves 紧急 to 序 0; moving 一般 past 紧急 is then refused.
             OtherAdmin(db).Exec("UPDATE XZ紧急程度 SET 序 = 0 WHERE 紧急程度 = '紧急'");
             Drive::ClickCell(w, "MSFlexGrid1", 3, 2);
             Drive::ClearMessages();
             Drive::Click(w, "Command8(0)");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             // Nothing written: 一般 keeps 3, and the grid shows the reread order.
             QCOMPARE(JoinedRows(db, "SELECT 紧急程度, 序 FROM XZ紧急程度 ORDER BY 序, ID"), (QStringList{"紧急|0", "特急|1", "一般|3"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"紧急", "特急", "一般"}));
         }},
        {"紧急程度: 紧急 deleted after another deleted it: said, the list read again", Levels, [](const TestDb& db) {
             QWidget* w = Drive::Open(kLevels);
             Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
             OtherAdmin(db).Exec("DELETE FROM XZ紧急程度 WHERE 紧急程度 = '紧急'");
             Drive::ClearMessages();
             Drive::Answer(vbYes);
             Drive::Click(w, "Command5");
             // Two boxes, the question and then the gone message; the grid is reread.
             QCOMPARE(Drive::Messages(), (QStringList{"是否要删除紧急?", "该紧急程度已不存在"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"特急", "一般"}));
         }},
        {"印章设置: 公章's 高度 typed while another changed its 宽度: only 高度 written, the seal shown as stored", Seals,
         [](const TestDb& db) {
             // Another changed only 宽度; the save writes 5 for 高度 and keeps 9.
             QWidget* w = SaveSealHeightAfter(db, "UPDATE XZ印章设置 SET 宽度 = 9 WHERE 名称 = '公章'");
             QVERIFY(Drive::Messages().isEmpty());
             QCOMPARE(TableRows(db, "SELECT 名称, 高度, 宽度, 部门, 岗位 FROM XZ印章设置 ORDER BY ID"),
                      (QStringList{"公章|5|9|0101|P1", "财务章|3|3|0102|P2"}));
             QCOMPARE(Drive::Text(w, "Text4"), QStringLiteral("9"));
             QCOMPARE(Drive::GridRow(w, "MSFlexGrid1", 1).mid(1, 3), (QStringList{"公章", "5", "9"}));
             // Shown as stored, width 9, and no longer typed.
             QVERIFY(!EditedRecord::Of(Drive::Get<FlexGrid>(w, "MSFlexGrid1"))->IsTyped());
         }},
        {"印章设置: 公章's 高度 typed over another's: refused, nothing written, typing kept", Seals, [](const TestDb& db) {
             // Another changed 高度 as well as department and post, so the save is refused.
             QWidget* w = SaveSealHeightAfter(db, "UPDATE XZ印章设置 SET 高度 = 6, 部门 = '0102', 岗位 = 'P2' WHERE 名称 = '公章'");
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(TableRows(db, "SELECT 名称, 高度, 宽度, 部门, 岗位 FROM XZ印章设置 ORDER BY ID"),
                      (QStringList{"公章|6|4|0102|P2", "财务章|3|3|0102|P2"}));
             QCOMPARE(Drive::Text(w, "Text3"), QStringLiteral("5"));
             // The typed 5 stays, and the record stays typed.
             QVERIFY(EditedRecord::Of(Drive::Get<FlexGrid>(w, "MSFlexGrid1"))->IsTyped());
         }},
        {"印章设置: 公章 saved after another removed it: said, the list read again", Seals, [](const TestDb& db) {
             // The save finds 公章 gone and rereads the list.
             QWidget* w = SaveSealHeightAfter(db, "DELETE FROM XZ印章设置 WHERE 名称 = '公章'");
             QCOMPARE(Drive::Messages(), QStringList{"该印章已不存在"});
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"财务章"});
             QCOMPARE(TableRows(db, "SELECT 名称, 高度 FROM XZ印章设置"), QStringList{"财务章|3"});
         }},
        {"印章设置: 终止使用 of 公章 after another ended it: its date and reason kept, said, the list read again", Seals,
         [](const TestDb& db) {
             // Another already ended 公章: its date and reason stay, and the panel Picture5 closes.
             QWidget* w = EndSealAfter(db, "UPDATE XZ印章设置 SET 作废日期 = '2024-05-06', 作废原因 = '他人' WHERE 名称 = '公章'");
             QCOMPARE(Drive::Messages(), (QStringList{"是否要停止使用公章这个印章？", "该印章已经终止使用，本次操作没有执行。"}));
             QCOMPARE(TableRows(db, "SELECT 名称, 作废日期, 作废原因 FROM XZ印章设置 ORDER BY ID"),
                      (QStringList{"公章|2024-05-06|他人", "财务章|-|-"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"财务章"});
             QVERIFY(!Drive::Get<QWidget>(w, "Picture5")->isVisible());
         }},
        {"印章设置: 终止使用 of 公章 after another removed it: said, nothing written, the list read again", Seals,
         [](const TestDb& db) {
             // 公章 deleted by another: said gone, nothing written.
             QWidget* w = EndSealAfter(db, "DELETE FROM XZ印章设置 WHERE 名称 = '公章'");
             QCOMPARE(Drive::Messages(), (QStringList{"是否要停止使用公章这个印章？", "该印章已不存在"}));
             QCOMPARE(TableRows(db, "SELECT 名称, 作废日期, 作废原因 FROM XZ印章设置 ORDER BY ID"), QStringList{"财务章|-|-"});
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), QStringList{"财务章"});
             QVERIFY(!Drive::Get<QWidget>(w, "Picture5")->isVisible());
         }},
        {"印章设置: 终止使用 of 公章 after another moved it to 0102: refused with one box, nothing written, the list read again", Seals,
         [](const TestDb& db) {
             // 公章 moved to 0102 by another: the end is refused with one box after the question.
             QWidget* w = EndSealAfter(db, "UPDATE XZ印章设置 SET 部门 = '0102' WHERE 名称 = '公章'");
             QCOMPARE(Drive::Messages(), (QStringList{"是否要停止使用公章这个印章？", ChangedMeanwhileText()}));
             QCOMPARE(TableRows(db, "SELECT 名称, 部门, 作废日期, 作废原因 FROM XZ印章设置 ORDER BY ID"),
                      (QStringList{"公章|0102|-|-", "财务章|0102|-|-"}));
             QCOMPARE(Drive::GridColumn(w, "MSFlexGrid1", 1), (QStringList{"公章", "财务章"}));
             QVERIFY(!Drive::Get<QWidget>(w, "Picture5")->isVisible());
         }},
        {"印章设置: 终止使用 of 公章 stored again by another program with its size as text: ended", Seals, [](const TestDb& db) {
             // The other program stores the sizes as text, '4.00' and '4'; the case expects these
             // to equal the 4 and 4 read, so the end goes through and 遗失 is stored.
             EndSealAfter(db, "UPDATE XZ印章设置 SET 高度 = '4.00', 宽度 = '4' WHERE 名称 = '公章'");
             QCOMPARE(Drive::Messages(), QStringList{"是否要停止使用公章这个印章？"});
             QCOMPARE(TableRows(db, "SELECT 名称, 作废原因 FROM XZ印章设置 ORDER BY ID"), (QStringList{"公章|遗失", "财务章|-"}));
         }},
        {"用印设置: 党委章 chosen while another gave K1 财务章: refused, said, K1's seal as stored shown", ThreeSeals,
         [](const TestDb& db) {
             QWidget* d = ShowSealChoice();
             QCOMPARE(Drive::Text(d, "Text1"), QStringLiteral("公章"));
             // Another switches K1 to 财务章 after the dialog showed 公章.
             OtherAdmin(db).Exec("UPDATE XZ文件名称 SET 印章名称 = '财务章' WHERE 文件编号 = 'K1'");
             Drive::ClickItem(d, "List1", QStringLiteral("党委章"));
             Drive::ClearMessages();
             Drive::Click(d, "Command1");
             Drive::Settle();
             // Refused; the dialog stays open, showing the stored 财务章.
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(Stored(db, "SELECT 印章名称 FROM XZ文件名称 WHERE 文件编号 = 'K1'"), QStringLiteral("财务章"));
             QVERIFY(d->isVisible());
             QCOMPARE(Drive::Text(d, "Text1"), QStringLiteral("财务章"));
             // Chosen again over what is stored now, it is stored.
             Drive::ClickItem(d, "List1", QStringLiteral("党委章"));
             Drive::Click(d, "Command1");
             Drive::Settle();
             QCOMPARE(Drive::LastMessage(), QStringLiteral("行政文件用印设置成功！"));
             QCOMPARE(Stored(db, "SELECT 印章名称 FROM XZ文件名称 WHERE 文件编号 = 'K1'"), QStringLiteral("党委章"));
         }},
        {"用印设置: 党委章 chosen after another ended its use: refused, said, the seals in use listed again", ThreeSeals,
         [](const TestDb& db) {
             QWidget* d = ShowSealChoice();
             Drive::ClickItem(d, "List1", QStringLiteral("党委章"));
             // Another ends 党委章 after it was chosen.
             OtherAdmin(db).Exec("UPDATE XZ印章设置 SET 作废日期 = '2024-05-06', 作废原因 = '停用' WHERE 名称 = '党委章'");
             Drive::ClearMessages();
             Drive::Click(d, "Command1");
             Drive::Settle();
             // The refusal names the seal, and K1 keeps 公章.
             QCOMPARE(Drive::Messages(), QStringList{"印章“党委章”已经停止使用或已不存在，用印设置没有保存，请选择新的印章！"});
             QCOMPARE(Stored(db, "SELECT 印章名称 FROM XZ文件名称 WHERE 文件编号 = 'K1'"), QStringLiteral("公章"));
             QVERIFY(d->isVisible());
             // The list is reread with the seals in use and 无 first; Text1 shows K1's 公章.
             QCOMPARE(Drive::Items(d, "List1"), (QStringList{"无", "公章", "财务章"}));
             QCOMPARE(Drive::Text(d, "Text1"), QStringLiteral("公章"));
         }},
        {"时间段: 紧急's hours typed over another's: refused, nothing written, typing kept", Levels, [](const TestDb& db) {
             db.Exec("INSERT INTO 紧急程度时间段设置 (名称, 时间长度, 岗位) VALUES ('紧急', 8, 'P1')");
             QWidget* w = Drive::Open(kPeriods);
             // Hours typed 6 and 24; another then sets the stored length to 12.
             Drive::Type(w, "Text1", "6");
             Drive::Type(w, "Text2", "24");
             OtherAdmin(db).Exec("UPDATE 紧急程度时间段设置 SET 时间长度 = 12");
             Drive::ClearMessages();
             Drive::Click(w, "Command1");
             // Refused: the stored 12 stays and the typed 6 stays.
             QCOMPARE(Drive::Messages(), QStringList{ChangedMeanwhileText()});
             QCOMPARE(JoinedRows(db, "SELECT 名称, 时间长度, 岗位 FROM 紧急程度时间段设置"), QStringList{"紧急|12|P1"});
             QCOMPARE(Drive::Text(w, "Text1"), QStringLiteral("6"));
         }},
        // A department another ended while its positions stay current: a tree shown again
        // offers neither it nor its positions, so that none of them is stored as exempt.
        {"时间段: the tree open on 财务's positions, another ends 财务, the window left and come back: 财务 offered no more, "
         "nothing stored under it",
         Levels, [](const TestDb& db) {
             // A period row with no exempt position.
             db.Exec("INSERT INTO 紧急程度时间段设置 (名称, 时间长度, 岗位) VALUES ('紧急', 8, '')");
             QWidget* w = Drive::Open(kPeriods);
             // Command3 opens the tree; expanding D2 lists P1 and P2.
             Drive::Click(w, "Command3");
             Drive::ClickNode(w, "TreeView2", "$D2");
             QCOMPARE(Drive::NodeKeys(w, "TreeView2", "$D2"), (QStringList{"GP1", "GP2"}));
             // Another ends D2 while the tree is open, and the window is activated again.
             OtherAdmin(db).Exec("UPDATE 职能部门new SET 终止日期 = '2026-01-05' WHERE 职能部门编号 = 'D2'");
             ActivatedAgain(w);
             auto* tree = Drive::Get<TreeView>(w, "TreeView2");
             QVERIFY(tree->isVisible());
             // The position a tree kept from before would still offer.
             if (tree->MadeNode(QStringLiteral("GP2"))) {
                 Drive::DblClickNode(w, "TreeView2", "GP2");
                 Drive::Click(w, "Command1");
             }
             // No row under P2, Text3 empty, and D2 gone from the tree, which holds D1 alone.
             QCOMPARE(db.Count("紧急程度时间段设置", "岗位 = 'P2'"), 0);
             QCOMPARE(Drive::Text(w, "Text3"), QString());
             QVERIFY(!tree->Node(QStringLiteral("$D2")));
             QCOMPARE(Drive::NodeKeys(w, "TreeView2"), QStringList{"$D1"});
         }},
        {"紧急程度: 紧急's picker opened again after another ended 财务: 财务 offered no more, nothing stored under it", Levels,
         [](const TestDb& db) {
             QWidget* w = Drive::Open(kLevels);
             // 紧急's positions column; the picker shows D2 under D1.
             Drive::ClickCell(w, "MSFlexGrid1", 2, 3);
             Drive::Click(w, "Command7");
             QCOMPARE(Drive::NodeKeys(w, "TreeView1", "$D1"), QStringList{"$D2"});
             // Command2 closes the picker; another ends D2; Command7 opens it again.
             Drive::Click(w, "Command2");
             OtherAdmin(db).Exec("UPDATE 职能部门new SET 终止日期 = '2026-01-05' WHERE 职能部门编号 = 'D2'");
             Drive::Click(w, "Command7");
             QVERIFY(Drive::Get<QWidget>(w, "Picture1")->isVisible());
             // The position a picker kept from before would still offer.
             auto* tree = Drive::Get<TreeView>(w, "TreeView1");
             // If the reopened tree still has GP2, ticking it and saving must not store it.
             if (tree->Node(QStringLiteral("GP2"))) {
                 Drive::TickNode(w, "TreeView1", "GP2");
                 Drive::Click(w, "Command1");
             }
             // Nothing stored, and D1 is left with no child.
             QCOMPARE(StoredLevels(db), (QStringList{"特急 4 P1", "紧急 24 ", "一般 72 "}));
             QCOMPARE(Drive::NodeKeys(w, "TreeView1"), QStringList{"$D1"});
             QCOMPARE(Drive::NodeKeys(w, "TreeView1", "$D1"), QStringList{});
         }},
    } + DocumentsDeleteCases() + DocumentsPickCases();
}

// Each delete of these screens over another administrator's change: the record changed
// meanwhile (a file replaced included) is not deleted (said, the list read again, the
// record shown as stored, a second 删除 deletes it); one gone, or deleted and stored anew,
// is said gone and the list read again. A step or level another only moved is the one
// shown: it is deleted.
inline QList<RowCase> DocumentsDeleteCases() {
    using namespace DocumentsCases;
    using namespace DeleteAfterCases;
    // Each DeleteScreen gives the fixture, the opening, the delete press, the query of stored rows
    // and the grid column read. Each DeleteCase below gives the other user's SQL, the boxes
    // expected, the stored rows and grid after the delete, and for a refused delete a box with its
    // text and the stored rows after a second 删除.
    const QString refused = DeleteRefused();
    // 紧急 clicked in the sheet (its buttons come with the click), then 删除.
    const DeleteScreen level{Levels, [] { return Drive::Open(kLevels); },
                             [](QWidget* w) {
                                 // Column 2 of row 2 is 紧急's hours; Yes is queued for the question
                                 // 是否要删除紧急?.
                                 Drive::ClickCell(w, "MSFlexGrid1", 2, 2);
                                 Drive::Answer(vbYes);
                                 Drive::Click(w, "Command5");
                             },
                             "SELECT 紧急程度, 时限, 序 FROM XZ紧急程度 ORDER BY 序, ID",
                             [](QWidget* w) { return Drive::GridColumn(w, "MSFlexGrid1", 2); }};
    // hex() makes 模板内容 X'01' compare as "01".
    const DeleteScreen file{Kinds,
                            [] {
                                QWidget* w = ShowK001();
                                // Row 1 of the attachments, 样本一.
                                Drive::ClickCell(w, "MSFlexGrid3", 1, 1);
                                return w;
                            },
                            [](QWidget* w) { Drive::Click(w, "Command9"); },
                            "SELECT 模板标题, hex(模板内容) FROM XZ文件附件模板 ORDER BY ID",
                            [](QWidget* w) { return Drive::GridColumn(w, "MSFlexGrid3", 2); }};
    const DeleteScreen step{Route,
                            [] {
                                QWidget* w = OpenRoute();
                                // Guarded because OpenRoute gives nothing when the route screen
                                // did not open.
                                if (w) Drive::ClickCell(w, "MSFlexGrid2", 2, 1);
                                return w;
                            },
                            [](QWidget* w) { Drive::Click(w, "Command8"); },
                            "SELECT 岗位编号, 环节序号, 需要回复 FROM XZ文件默认流转路径设置 ORDER BY 环节序号, ID",
                            [](QWidget* w) { return Drive::GridColumn(w, "MSFlexGrid2", 2); }};
    // The rich-text template 旧 of K001, emptied in the dialog and saved: a blank template
    // deletes it.
    const DeleteScreen body{[](const TestDb& db) {
                                // Kinds plus a rich-text template for ID 1, stored through
                                // EncodeContent.
                                Kinds(db);
                                db.Exec("INSERT INTO XZ文件模板 (行政文件ID, 模板文件类型, 模板内容) VALUES (1, 'RTF', ?)",
                                        {BodyTemplateData::EncodeContent(QStringLiteral("{\\rtf1 旧}"))});
                            },
                            [] {
                                auto* f = dynamic_cast<Form*>(Screens::Load(kTemplate));
                                // Cast so that both returns of the lambda have one type.
                                if (!f) return static_cast<QWidget*>(nullptr);
                                f->Tag = QStringLiteral("1");
                                return Drive::Open(kTemplate);
                            },
                            [](QWidget* f) {
                                // Command4 empties the text, and Yes is queued for the blank
                                // question that Command1 then asks.
                                Drive::Click(f, "Command4");
                                Drive::Answer(vbYes);
                                Drive::Click(f, "Command1");
                            },
                            "SELECT 模板文件类型, length(模板内容) FROM XZ文件模板 ORDER BY ID",
                            {}};
    // The same, counting the templates stored.
    const DeleteScreen bodyCount{body.fixture, body.show, body.press, "SELECT COUNT(*) FROM XZ文件模板", {}};
    // Counts each kind's attachments: K001 starts with 2, and one inserted by another makes 3.
    const DeleteScreen kind{Kinds, [] { return ShowK001(); }, [](QWidget* w) { Drive::Click(w, "Command4"); },
                            "SELECT k.文件编号, k.文件名称, (SELECT COUNT(*) FROM XZ文件附件模板 f WHERE f.文件编号 = k.文件编号)"
                            " FROM XZ文件名称 k ORDER BY k.ID",
                            [](QWidget* w) { return Drive::GridColumn(w, "MSFlexGrid2", 2); }};
    const DeleteScreen type{Kinds,
                            [] {
                                QWidget* w = Drive::Open(kKinds);
                                // Row 3 is 03, which has no kinds.
                                Drive::ClickCell(w, "MSFlexGrid1", 3, 1);
                                return w;
                            },
                            [](QWidget* w) { Drive::Click(w, "Command3"); },
                            "SELECT 类型编号, 类型名称 FROM XZ文件类型 ORDER BY ID",
                            [](QWidget* w) { return Drive::GridColumn(w, "MSFlexGrid1", 2); }};
    // The levels delete's question, expected as the first box.
    const QString askLevel = QStringLiteral("是否要删除紧急?");
    const QString blank = QStringLiteral("是否建立空白模板？");
    // In the case where P2 is moved down, 5 - 环节序号 takes P2 from 2 to 3 and P3 from 3 to 2; the
    // delete still removes P2 and P3 keeps 2. In the template cases the other user's four bytes
    // give length 4, read as "RTF|4".
    return {
        DeleteCase("文件名称 删除: K001 renamed by another: refused, the new name shown; 删除 again deletes it with its files", kind,
                   {"UPDATE XZ文件名称 SET 文件名称 = '发文件' WHERE 文件编号 = 'K001'",
                    {refused},
                    {"K001|发文件|2", "K002|收文|0", "K003|会议|0"},
                    {"发文件", "收文"},
                    {"Text4", "发文件"},
                    {"K002|收文|0", "K003|会议|0"}}),
        DeleteCase("文件名称 删除: a file stored for K001 by another: refused, the file listed; 删除 again deletes it with the three",
                   kind,
                   {"INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型) VALUES (1, 'K001', '他的样本', 'txt')",
                    {refused},
                    {"K001|发文|3", "K002|收文|0", "K003|会议|0"},
                    {"发文", "收文"},
                    {"Text4", "发文"},
                    {"K002|收文|0", "K003|会议|0"}}),
        DeleteCase("文件类型 删除: 03 renamed by another: refused, the new name shown; 删除 again deletes it", type,
                   {"UPDATE XZ文件类型 SET 类型名称 = '备用类' WHERE 类型编号 = '03'",
                    {refused},
                    {"01|行政公文", "02|通知", "03|备用类"},
                    {"行政公文", "通知", "备用类"},
                    {"Text2", "备用类"},
                    {"01|行政公文", "02|通知"}}),
        DeleteCase("文件类型 删除: 03 deleted by another: said gone, gone from the list", type,
                   {"DELETE FROM XZ文件类型 WHERE 类型编号 = '03'", {"该文件类型已不存在"}, {"01|行政公文", "02|通知"}, {"行政公文", "通知"}}),
        DeleteCase("紧急程度 删除: 紧急's hours changed by another: refused, 12 listed; 删除 again deletes it", level,
                   {"UPDATE XZ紧急程度 SET 时限 = 12 WHERE 紧急程度 = '紧急'",
                    {askLevel, refused},
                    {"特急|4|1", "紧急|12|2", "一般|72|3"},
                    {"4", "12", "72"},
                    {},
                    {"特急|4|1", "一般|72|2"}}),
        DeleteCase("紧急程度 删除: 紧急 moved first by another: deleted, the rest numbered as stored", level,
                   {"UPDATE XZ紧急程度 SET 序 = 0 WHERE 紧急程度 = '紧急'", {askLevel}, {"特急|4|1", "一般|72|2"}, {"4", "72"}}),
        DeleteCase("紧急程度 删除: 紧急 deleted and stored anew by another: the new one stays, said gone", level,
                   {"DELETE FROM XZ紧急程度 WHERE 紧急程度 = '紧急'; INSERT INTO XZ紧急程度 (紧急程度, 时限, 序) VALUES ('紧急', 24, 2)",
                    {askLevel, "该紧急程度已不存在"},
                    {"特急|4|1", "紧急|24|2", "一般|72|3"},
                    {"4", "24", "72"}}),
        DeleteCase("附件 删除: 样本一's file replaced by another: refused, still shown; 删除 again deletes it", file,
                   {"UPDATE XZ文件附件模板 SET 模板内容 = X'09', Updatedate = '2026-02-01 09:00:00' WHERE ID = 1",
                    {refused},
                    {"样本一|09", "样本二|02"},
                    {"样本一", "样本二"},
                    {"Text6", "样本一"},
                    {"样本二|02"}}),
        DeleteCase("附件 删除: 样本一 renamed by another: refused, the new name shown; 删除 again deletes it", file,
                   {"UPDATE XZ文件附件模板 SET 模板标题 = '他的样本' WHERE ID = 1",
                    {refused},
                    {"他的样本|01", "样本二|02"},
                    {"他的样本", "样本二"},
                    {"Text6", "他的样本"},
                    {"样本二|02"}}),
        DeleteCase("附件 删除: 样本一 deleted by another: said gone, the list read again", file,
                   {"DELETE FROM XZ文件附件模板 WHERE ID = 1", {"该附件已不存在"}, {"样本二|02"}, {"样本二"}}),
        DeleteCase("附件 删除: 样本一 deleted and stored anew by another: the new one stays, said gone", file,
                   {"DELETE FROM XZ文件附件模板 WHERE ID = 1; INSERT INTO XZ文件附件模板 (行政文件ID, 文件编号, 模板标题, 模板文件类型, 模板内容)"
                    " VALUES (1, 'K001', '样本一', 'doc', X'01')",
                    {"该附件已不存在"},
                    {"样本二|02", "样本一|01"},
                    {"样本二", "样本一"}}),
        DeleteCase("流转路径 删除: step P2 given a reply by another: refused, still shown; 删除 again deletes it", step,
                   {"UPDATE XZ文件默认流转路径设置 SET 需要回复 = 1 WHERE 岗位编号 = 'P2'",
                    {refused},
                    {"P1|1|0", "P2|2|1", "P3|3|0"},
                    {"P1 会计", "P2 出纳", "P3 经理"},
                    {"Text1", "P2 出纳"},
                    {"P1|1|0", "P3|2|0"}}),
        DeleteCase("流转路径 删除: step P2 moved down by another: deleted, the rest numbered as stored", step,
                   {"UPDATE XZ文件默认流转路径设置 SET 环节序号 = 5 - 环节序号 WHERE 岗位编号 IN ('P2', 'P3')",
                    {},
                    {"P1|1|0", "P3|2|0"},
                    {"P1 会计", "P3 经理"}}),
        DeleteCase("流转路径 删除: step P2 deleted by another: said gone, the list read again", step,
                   {"DELETE FROM XZ文件默认流转路径设置 WHERE 岗位编号 = 'P2'",
                    {"该流转环节已不存在"},
                    {"P1|1|0", "P3|3|0"},
                    {"P1 会计", "P3 经理"}}),
        DeleteCase("流转路径 删除: step P2 deleted and stored anew by another: the new one stays, said gone", step,
                   {"DELETE FROM XZ文件默认流转路径设置 WHERE 岗位编号 = 'P2'; INSERT INTO XZ文件默认流转路径设置"
                    " (文件编号, 部门编号, 岗位编号, 环节序号, 单级流转, 需要回复) VALUES ('K1', 'D2', 'P2', 2, 0, 0)",
                    {"该流转环节已不存在"},
                    {"P1|1|0", "P2|2|0", "P3|3|0"},
                    {"P1 会计", "P2 出纳", "P3 经理"}}),
        DeleteCase("文件模板 emptied and saved: the template another saved meanwhile stays, refused", body,
                   {"UPDATE XZ文件模板 SET 模板内容 = X'D64E8476' WHERE 行政文件ID = 1", {blank, refused}, {"RTF|4"}, {}}),
        DeleteCase("文件模板 emptied and saved over another's save: refused; emptied and saved again, the template as now "
                   "stored is deleted",
                   bodyCount,
                   {"UPDATE XZ文件模板 SET 模板内容 = X'D64E8476' WHERE 行政文件ID = 1", {blank, refused}, {"1"}, {}, {}, {"0"}}),
        DeleteCase("文件模板 emptied and saved: the template another deleted is said gone", body,
                   {"DELETE FROM XZ文件模板", {blank, "该文件模板已不存在"}, {}, {}}),
    };
}

// A step of K1's route saved under a department or position the user picked, which
// another ended or deleted between the pick and the save: nothing written, said, the
// department tree read again (the department gone from it), what is typed kept.
inline QList<RowCase> DocumentsPickCases() {
    using namespace DocumentsCases;
    // P4 文书 of D1, not on the route; the tree lists positions of categorised departments
    // and posts.
    const auto fixture = [](const TestDb& db) {
        // Route plus categories, so the tree offers positions of D1 and D2, and P4 under D1 off
        // the route.
        Route(db);
        db.Script(QStringLiteral(
            "INSERT INTO 职能部门类别 (部门类别代号, 部门类别名称) VALUES ('01', '管理');\n"
            "INSERT INTO 岗位类别 (岗位类别编号, 岗位类别名称) VALUES ('01', '管理岗');\n"
            "UPDATE 职能部门new SET 职能部门类别代号 = '01';\n"
            "UPDATE 岗位信息new SET 岗位类别代号 = '01';\n"
            "INSERT INTO 岗位信息new (岗位代号, 岗位名称, 职能部门代号, 岗位类别代号) VALUES ('P4', '文书', 'D1', '01');\n"));
    };
    // One row of the table below; each becomes one RowCase.
    struct Pick {
        const char* name;
        bool edit;          // the step P3 (row 3) re-pointed, else a new step
        const char* node;   // the department whose position is picked
        const char* post;   // the position picked
        // SQL the other user runs after the pick.
        const char* other;
        // The single box the save must raise.
        QString said;
        QStringList tree;  // the tree read again (no position loaded yet)
    };
    // The first two remove D1, leaving the tree empty; the third ends P4 alone, so D1 with D2
    // under it remains; the last two remove D2.
    const QList<Pick> picks = {
        {"流转路径: a new step under D1, which another ended before 保存", false, "$D1", "GP4",
         "UPDATE 职能部门new SET 终止日期 = '2026-01-05' WHERE 职能部门编号 = 'D1'", "部门“D1 总部”已不存在，请重新选择！", {}},
        {"流转路径: a new step under D1, which another deleted before 保存", false, "$D1", "GP4",
         "DELETE FROM 职能部门new WHERE 职能部门编号 = 'D1'", "部门“D1 总部”已不存在，请重新选择！", {}},
        {"流转路径: a new step on P4, which another ended before 保存", false, "$D1", "GP4",
         "UPDATE 岗位信息new SET 终止日期 = '2026-01-05' WHERE 岗位代号 = 'P4'", "岗位“P4 文书”已不存在，请重新选择！",
         {"$D1", "  $D2"}},
        {"流转路径: step P3 re-pointed to P1 of D2, which another deleted before 保存", true, "$D2", "GP1",
         "DELETE FROM 职能部门new WHERE 职能部门编号 = 'D2'", "部门“D2 财务”已不存在，请重新选择！", {"$D1"}},
        {"流转路径: step P3 re-pointed to P1 of D2, which another ended before 保存", true, "$D2", "GP1",
         "UPDATE 职能部门new SET 终止日期 = '2026-01-05' WHERE 职能部门编号 = 'D2'", "部门“D2 财务”已不存在，请重新选择！", {"$D1"}},
    };
    QList<RowCase> cases;
    for (const Pick& p : picks)
        cases.append({p.name, fixture, [p](const TestDb& db) {
                          QWidget* route = OpenRoute();
                          QVERIFY(route);
                          const QStringList before = TableRows(db, "SELECT * FROM XZ文件默认流转路径设置 ORDER BY ID");
                          // Edit re-points row 3, P3; otherwise Command6 starts a new step.
                          if (p.edit) Drive::ClickCell(route, "MSFlexGrid2", 3, 1);
                          else Drive::Click(route, "Command6");
                          Drive::Click(route, "Command10");
                          Drive::ClickNode(route, "TreeView1", QString::fromUtf8(p.node));
                          Drive::DblClickNode(route, "TreeView1", QString::fromUtf8(p.post));
                          const QString dept = Drive::Text(route, "Text13"), post = Drive::Text(route, "Text1");
                          // mid(1) drops the leading "G", so "GP4" checks that Text1 starts with
                          // "P4".
                          QVERIFY(post.startsWith(QString::fromUtf8(p.post).mid(1)));
                          OtherAdmin(db).Exec(QString::fromUtf8(p.other));
                          Drive::ClearMessages();
                          Drive::Click(route, "Command9");
                          QCOMPARE(Drive::Messages(), QStringList{p.said});
                          // No step row written or changed.
                          QCOMPARE(TableRows(db, "SELECT * FROM XZ文件默认流转路径设置 ORDER BY ID"), before);
                          QCOMPARE(Drive::Text(route, "Text13"), dept);
                          QCOMPARE(Drive::Text(route, "Text1"), post);
                          QVERIFY(Drive::Typed(route));
                          QCOMPARE(Drive::TreeShape(route, "TreeView1"), p.tree);
                          // The grid is reread with the route unchanged.
                          QCOMPARE(Drive::GridColumn(route, "MSFlexGrid2", 2), (QStringList{"P1 会计", "P2 出纳", "P3 经理"}));
                          // The positions of a department still shown come without the one gone.
                          if (p.tree.contains(QStringLiteral("$D1"))) {
                              Drive::Click(route, "Command10");
                              Drive::ClickNode(route, "TreeView1", "$D1");
                              // The "G" filter keeps position nodes. D1 holds P3 and P4, so with
                              // P4 ended only GP3 remains, and when D2 was removed both stay.
                              QCOMPARE(Drive::NodeKeys(route, "TreeView1", "$D1").filter(QStringLiteral("G")),
                                       QString::fromUtf8(p.post) == QStringLiteral("GP4") ? QStringList{"GP3"} : (QStringList{"GP3", "GP4"}));
                          }
                      }});
    return cases;
}
