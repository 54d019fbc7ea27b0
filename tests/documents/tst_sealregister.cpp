// The seal register, driven through its controls.
#include "Driver.h"
#include "SealFixture.h"
#include "SecondConsole.h"

#include "common/Errors.h"

#include "documents/SealData.h"
#include "documents/SealViewer.h"
#include "documents/frm印章设置.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <optional>

namespace {
// The object name that Drive::Open uses to open the seal register screen.
const QString kScreen = QStringLiteral("frm印章设置");

// Opens the department panel with the given button (Command1 from the editor, Command9 from the
// query bar). It then clicks the tree node keyed "$" plus the code and confirms with Command10.
void ChooseDept(QWidget* f, const char* button, const QString& code) {
    Drive::Click(f, button);
    Drive::ClickNode(f, "TreeView1", "$" + code);
    Drive::Click(f, "Command10");
}

// Opens the position list with Command2 and clicks the given row. The tests expect row 0 to be P1
// under 0101 and P2 under 0102.
void ChoosePost(QWidget* f, int row) {
    Drive::Click(f, "Command2");
    Drive::ClickItem(f, "List1", row);
}

// Answers the file dialog with path and clicks the viewer's prompt.
void ChoosePicture(QWidget* f, const QString& path) {
    // The path is queued before the click that opens the file dialog, so the hooked dialog can
    // return it.
    DialogHooks::QueuePath(path);
    auto* prompt = Drive::Get<QLabel>(f, "Label2");
    // The prompt is visible only while a picture can be chosen. A hidden prompt fails here instead
    // of the click silently doing nothing.
    QVERIFY(prompt->isVisible());
    QTest::mouseClick(prompt, Qt::LeftButton, {}, prompt->rect().center());
}

// Writes a solid red w × h BMP into the temporary directory. The file name is fixed, so each call
// overwrites the previous picture.
QString PictureFile(const QTemporaryDir& dir, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("seal.bmp"));
    image.save(path, "BMP");
    return path;
}

// Looks the control up by object name and reports whether it accepts input.
bool Enabled(QWidget* f, const char* name) { return Drive::Get<QWidget>(f, QString::fromUtf8(name))->isEnabled(); }
FlexGrid* Grid(QWidget* f) { return Drive::Get<FlexGrid>(f, "MSFlexGrid1"); }

// A row counts as shown as terminated only when every column from 1 onward is pure red and the row
// data is 1. Column 0 is not checked.
bool RowIsRed(QWidget* f, int row) {
    FlexGrid* g = Grid(f);
    for (int c = 1; c < g->Cols(); ++c)
        if (g->CellForeColor(row, c) != QColor(255, 0, 0)) return false;
    return g->RowData(row) == 1;
}
}

// Drives the register screen through its controls against a ScreenFixture database, then checks
// grid cells, button states, messages and stored rows. twoConsolesSaveOneSeal also starts a second
// console that enters through the secondConsole slot.
class TstSealRegister : public QObject {
    Q_OBJECT
private slots:
    // Grid columns are number, name, height, width, department code and name, position code and
    // name, keeper, and a hidden ID. The last expected cell is read from the grid itself because
    // the ID depends on the database.
    void opensIdleWithTheSealsInUse() {
        ScreenFixture fx;
        SealFixture::All(fx.db);
        QWidget* f = Drive::Open(kScreen);
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1), (QStringList{"1", "公章", "4", "4", "0101 办公室", "P1 主任", "张三",
                                                                   Drive::GridRow(f, "MSFlexGrid1", 1).last()}));
        // At opening only in-use seals are listed, so the terminated 财务章 is absent.
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), (QStringList{"公章", "孤章"}));
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 3), (QStringList{"4", "3.5"}));  // width after height
        // Column 7 holds the row's ID and has zero width, so it stays hidden.
        QCOMPARE(Grid(f)->ColWidth(7), 0);
        QCOMPARE(Drive::Text(f, "Command5"), QStringLiteral("新增"));
        // With nothing selected, save, terminate and both choose buttons are disabled.
        for (const char* b : {"Command6", "Command7", "Command1", "Command2"}) QVERIFY2(!Enabled(f, b), b);
    }

    // With no seals the screen starts in add mode. Clicking the cancel button does not leave add
    // mode, because there is no seal to show instead.
    void emptyRegisterStaysInAddMode() {
        ScreenFixture fx;
        SealFixture::Organisation(fx.db);
        QWidget* f = Drive::Open(kScreen);
        QCOMPARE(Grid(f)->Rows(), 1);
        QCOMPARE(Drive::Text(f, "Command5"), QStringLiteral("取消新增"));
        Drive::Click(f, "Command5");
        QCOMPARE(Drive::Text(f, "Command5"), QStringLiteral("取消新增"));
        // The name box is editable and the picture prompt is visible, so the screen is ready for a
        // new seal.
        QVERIFY(!Drive::Get<QLineEdit>(f, "Text2")->isReadOnly());
        QVERIFY(Drive::Get<QLabel>(f, "Label2")->isVisible());
    }

    // Checks in order; the first that fails is shown and nothing is stored.
    void addChecks_data() {
        // dept, post and picture say whether each is chosen before saving. message is the last
        // message expected, and empty means the save succeeds.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("width");
        QTest::addColumn<bool>("dept");
        QTest::addColumn<bool>("post");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("message");
        // Checks run in order: name, height, width, department, position, picture, then the name's
        // uniqueness. Rows with several gaps show that the first failing check is the one
        // reported.
        QTest::newRow("no name") << "" << "x" << "x" << false << false << false << "请输入印章名称";
        // A height that is not a number fails the same check as a missing one.
        QTest::newRow("letters as height") << "新章" << "abc" << "x" << false << false << false << "请输入印章高度，单位厘米";
        QTest::newRow("no width") << "新章" << "4" << "" << false << false << false << "请输入印章宽度，单位厘米";
        QTest::newRow("no department") << "新章" << "4" << "4" << false << false << true << "请选择印章的管理部门";
        QTest::newRow("no position") << "新章" << "4" << "4" << true << false << true << "请选择印章管理人";
        QTest::newRow("no picture") << "新章" << "4" << "4" << true << true << false << "请导入印章图片文件";
        QTest::newRow("name in use") << "公章" << "4" << "4" << true << true << true << "公章已经被使用，请输入不同的印章名称";
        QTest::newRow("name of a terminated seal") << "财务章" << "4" << "4" << true << true << true
                                                   << "财务章已经被使用，请输入不同的印章名称";
        QTest::newRow("saved") << "新章" << "4.2" << "3" << true << true << true << "";
    }
    void addChecks() {
        QFETCH(QString, name);
        QFETCH(QString, height);
        QFETCH(QString, width);
        QFETCH(bool, dept);
        QFETCH(bool, post);
        QFETCH(bool, picture);
        QFETCH(QString, message);
        ScreenFixture fx;
        SealFixture::All(fx.db);
        QTemporaryDir dir;
        QWidget* f = Drive::Open(kScreen);
        Drive::Click(f, "Command5");
        Drive::Type(f, "Text2", name);
        Drive::Type(f, "Text3", height);
        Drive::Type(f, "Text4", width);
        if (dept) ChooseDept(f, "Command1", "0101");
        if (post) ChoosePost(f, 0);
        if (picture) ChoosePicture(f, PictureFile(dir, 30, 20));
        // Messages are cleared just before the save, so LastMessage reflects only the save.
        Drive::ClearMessages();
        Drive::Click(f, "Command6");
        QCOMPARE(Drive::LastMessage(), message);
        if (!message.isEmpty()) {
            // A refused add writes nothing and keeps the screen in add mode.
            QCOMPARE(fx.db.Count("XZ印章设置"), 3);
            QCOMPARE(Drive::Text(f, "Command5"), QStringLiteral("取消新增"));
            return;
        }
        // The stored row holds the typed sizes, department 0101, and P1 picked at list row 0.
        QCOMPARE(fx.db.Count("XZ印章设置", "名称 = '新章' AND 高度 = 4.2 AND 宽度 = 3 AND 部门 = '0101' AND 岗位 = 'P1'"), 1);
        // The stored code is generated, and its length must be 15.
        QCOMPARE(fx.db.Value("SELECT LEN(编号) FROM XZ印章设置 WHERE 名称 = '新章'").toInt(), 15);
        // The new seal is appended as grid row 3, numbered 3. The hidden column holds its new ID.
        const QStringList row = Drive::GridRow(f, "MSFlexGrid1", 3);
        QCOMPARE(row.mid(0, 7), (QStringList{"3", "新章", "4.2", "3", "0101 办公室", "P1 主任", "张三"}));
        QCOMPARE(row[7], fx.db.Value("SELECT ID FROM XZ印章设置 WHERE 名称 = '新章'").toString());
        // After the save the screen leaves add mode with the new seal selected: terminate is
        // enabled, the name is read-only and the picture prompt is hidden.
        QCOMPARE(Drive::Text(f, "Command5"), QStringLiteral("新增"));
        QVERIFY(Enabled(f, "Command7"));
        QVERIFY(Drive::Get<QLineEdit>(f, "Text2")->isReadOnly());
        QVERIFY(!Drive::Get<QLabel>(f, "Label2")->isVisible());
    }

    // The department filter takes the chosen department, or a typed code.
    void queryBar_data() {
        // The keeper value "-" leaves the keeper filter off. names is the expected first column
        // after the query.
        QTest::addColumn<QString>("chosen");  // department chosen in the panel
        QTest::addColumn<QString>("typed");   // or typed into the box
        QTest::addColumn<bool>("terminated");
        QTest::addColumn<QString>("keeper");  // "-" = keeper filter off
        QTest::addColumn<QStringList>("names");
        QTest::newRow("chosen, in use") << "0102" << "" << false << "-" << QStringList{};
        QTest::newRow("chosen, with terminated") << "0102" << "" << true << "-" << QStringList{"财务章"};
        // A typed code filters the same way as a chosen department.
        QTest::newRow("typed code without blank") << "" << "0101" << false << "-" << QStringList{"公章"};
        // When a department is both chosen and typed, the typed 0101 is used, so 公章 is found and
        // 财务章 is not.
        QTest::newRow("typed over a chosen one") << "0102" << "0101" << true << "-" << QStringList{"公章"};
        QTest::newRow("keeper only") << "" << "" << true << "李四" << QStringList{"财务章"};
        // Both filters apply together, and 0101's seal has a different keeper, so nothing is
        // listed.
        QTest::newRow("department and keeper") << "0101" << "" << true << "李四" << QStringList{};
    }
    void queryBar() {
        QFETCH(QString, chosen);
        QFETCH(QString, typed);
        QFETCH(bool, terminated);
        QFETCH(QString, keeper);
        QFETCH(QStringList, names);
        ScreenFixture fx;
        SealFixture::All(fx.db);
        QWidget* f = Drive::Open(kScreen);
        // Check1 turns the department filter on, Check2 the keeper filter, and Check3 adds
        // terminated seals. Command12 runs the query.
        if (!chosen.isEmpty() || !typed.isEmpty()) Drive::Click(f, "Check1");
        if (!chosen.isEmpty()) ChooseDept(f, "Command9", chosen);
        if (!typed.isEmpty()) Drive::Type(f, "Text10", typed);
        if (keeper != "-") {
            Drive::Click(f, "Check2");
            Drive::Type(f, "Text1", keeper);
        }
        if (terminated) Drive::Click(f, "Check3");
        Drive::Click(f, "Command12");
        QCOMPARE(Drive::GridColumn(f, "MSFlexGrid1", 1), names);
        const int idx = int(names.indexOf("财务章"));
        // A terminated seal's row must be red. Grid row 0 is the header, so list index 0 is grid
        // row 1.
        if (idx >= 0) QVERIFY(RowIsRed(f, idx + 1));
        // An empty result puts the screen into add mode, as at opening with no seals.
        QCOMPARE(Drive::Text(f, "Command5"), names.isEmpty() ? QStringLiteral("取消新增") : QStringLiteral("新增"));
    }

    // answer is the reply queued for the confirmation box. messages lists every message shown.
    // written says whether an end date is stored.
    void termination_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("written");
        const QString q = QStringLiteral("是否要停止使用公章这个印章？");
        QTest::newRow("No") << int(vbNo) << "" << QStringList{q} << false;
        // A reason of only spaces is refused like an empty one, and nothing is written.
        QTest::newRow("empty reason") << int(vbYes) << "  " << QStringList{q, "请输入终止使用原因"} << false;
        QTest::newRow("reason") << int(vbYes) << "遗失 'a'" << QStringList{q} << true;
    }
    void termination() {
        QFETCH(int, answer);
        QFETCH(QString, reason);
        QFETCH(QStringList, messages);
        QFETCH(bool, written);
        ScreenFixture fx;
        SealFixture::All(fx.db);
        QWidget* f = Drive::Open(kScreen);
        // Selecting 公章, which is in use, enables terminate and keeps Frame3 disabled.
        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
        QVERIFY(Enabled(f, "Command7"));
        QVERIFY(!Enabled(f, "Frame3"));
        Drive::ClearMessages();
        // The answer is queued before the click, because Command7 asks for confirmation first.
        Drive::Answer(answer);
        Drive::Click(f, "Command7");
        if (answer == vbYes) {
            // After a yes, the reason panel Picture5 is shown. Command13 confirms the typed
            // reason.
            QVERIFY(Drive::Get<QWidget>(f, "Picture5")->isVisible());
            Drive::Type(f, "Text11", reason);
            Drive::Click(f, "Command13");
        }
        QCOMPARE(Drive::Messages(), messages);
        QCOMPARE(fx.db.Count("XZ印章设置", "名称 = '公章' AND 作废日期 IS NOT NULL"), written ? 1 : 0);
        QCOMPARE(RowIsRed(f, 1), written);
        // Terminate and Frame3 swap states once the seal is ended.
        QCOMPARE(Enabled(f, "Command7"), !written);
        QCOMPARE(Enabled(f, "Frame3"), written);
        if (!written) return;
        QCOMPARE(fx.db.Value("SELECT 作废原因 FROM XZ印章设置 WHERE 名称 = '公章'").toString(), reason);
        // Only the first ten characters, the ISO date, are compared, so any time part is ignored.
        // The date must be today.
        QCOMPARE(QDate::fromString(fx.db.Value("SELECT 作废日期 FROM XZ印章设置 WHERE 名称 = '公章'").toString().left(10), Qt::ISODate),
                 QDate::currentDate());
        QVERIFY(!Drive::Get<QWidget>(f, "Picture5")->isVisible());
        // The ended row stays in the grid, now red, until the next query removes it from the
        // in-use list.
        QCOMPARE(Grid(f)->Rows(), 3);  // the row stays until the next query
    }

    void terminatedSealShowsDestructionFrame() {
        ScreenFixture fx;
        SealFixture::All(fx.db);
        QWidget* f = Drive::Open(kScreen);
        Drive::Click(f, "Check3");
        Drive::Click(f, "Command12");
        // After the query with terminated seals included, grid row 2 is 财务章. Selecting it disables
        // terminate and enables Frame3.
        Drive::ClickCell(f, "MSFlexGrid1", 2, 1);
        QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("财务章"));
        QVERIFY(!Enabled(f, "Command7"));
        QVERIFY(Enabled(f, "Frame3"));
    }

    // Edits are checked like new seals; name and picture stay.
    void editChecks_data() {
        // dept empty keeps the seal's department, and post -1 picks no position.
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("dept");  // "" = keep
        QTest::addColumn<int>("post");      // list row, -1 = none chosen
        QTest::addColumn<QString>("message");
        QTest::newRow("letters as height") << "x" << "" << -1 << "请输入印章高度，单位厘米";
        QTest::newRow("new department, no position") << "4" << "0102" << -1 << "请选择印章管理人";
        QTest::newRow("saved") << "5" << "0102" << 0 << "";
    }
    void editChecks() {
        QFETCH(QString, height);
        QFETCH(QString, dept);
        QFETCH(int, post);
        QFETCH(QString, message);
        ScreenFixture fx;
        SealFixture::All(fx.db);
        QWidget* f = Drive::Open(kScreen);
        // Selecting 公章 puts the editor on the existing seal, so Command6 saves an edit rather than
        // an add.
        Drive::ClickCell(f, "MSFlexGrid1", 1, 2);
        Drive::Type(f, "Text3", height);
        if (!dept.isEmpty()) ChooseDept(f, "Command1", dept);
        // A new department clears the position and keeper boxes, so a position must be picked
        // again before saving.
        if (!dept.isEmpty()) QVERIFY(Drive::Text(f, "Text6").isEmpty() && Drive::Text(f, "Text7").isEmpty());
        if (post >= 0) ChoosePost(f, post);
        Drive::ClearMessages();
        Drive::Click(f, "Command6");
        QCOMPARE(Drive::LastMessage(), message);
        if (!message.isEmpty()) {
            // A refused edit leaves 公章 at 4, 0101, P1.
            QCOMPARE(fx.db.Count("XZ印章设置", "名称 = '公章' AND 高度 = 4 AND 部门 = '0101' AND 岗位 = 'P1'"), 1);
            return;
        }
        QCOMPARE(fx.db.Count("XZ印章设置", "名称 = '公章' AND 高度 = 5 AND 宽度 = 4 AND 部门 = '0102' AND 岗位 = 'P2'"), 1);
        // The grid row is refreshed in place with the new size and with the department and
        // position names.
        QCOMPARE(Drive::GridRow(f, "MSFlexGrid1", 1).mid(1, 6), (QStringList{"公章", "5", "4", "0102 财务部", "P2 会计", "李四"}));
    }

    // A seal whose position is not among its department's positions shows no keeper,
    // and an unreadable picture shows an empty canvas without a message.
    void keeperAndPictureOfAnOrphanSeal() {
        // Shows the keeper of 公章 from its position, and fills the list with each position of 0101
        // as code, name and holder in brackets, left empty when nobody holds it.
        ScreenFixture fx;
        SealFixture::All(fx.db);
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
        QCOMPARE(Drive::Text(f, "Text7"), QStringLiteral("张三"));
        QCOMPARE(Drive::Items(f, "List1"), (QStringList{"P1 主任 [张三]", "P3 文员 []", "P4 秘书 [王五]"}));
        // The picture label is expected at 40 × 40 for 公章's stored picture.
        QCOMPARE(Drive::Get<QLabel>(f, "Picture3")->size(), QSize(40, 40));
        Drive::ClearMessages();
        // 孤章 belongs to 9999, which has no positions. Its keeper box is empty and its picture
        // fails to load without any message.
        Drive::ClickCell(f, "MSFlexGrid1", 2, 1);
        QCOMPARE(Drive::Text(f, "Text2"), QStringLiteral("孤章"));
        QCOMPARE(Drive::Text(f, "Text7"), QString());
        QVERIFY(Drive::Messages().isEmpty());
        QVERIFY(Drive::Get<QLabel>(f, "Picture3")->pixmap().isNull());
        // The empty canvas shrinks to under 5 pixels wide instead of keeping the previous
        // picture's size.
        QVERIFY(Drive::Get<QLabel>(f, "Picture3")->width() < 5);
    }

    // Small pictures are centred; larger ones scroll from the left and top edges.
    void viewerLayout_data() {
        // hbar and vbar are whether each scroll bar should appear for a picture of that size.
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("hbar");
        QTest::addColumn<bool>("vbar");
        QTest::newRow("small") << QSize(20, 20) << false << false;
        QTest::newRow("wide") << QSize(3000, 20) << true << false;
        QTest::newRow("tall") << QSize(20, 1500) << false << true;
        QTest::newRow("large") << QSize(3000, 1500) << true << true;
    }
    void viewerLayout() {
        QFETCH(QSize, picture);
        QFETCH(bool, hbar);
        QFETCH(bool, vbar);
        ScreenFixture fx;
        SealFixture::All(fx.db);
        // The typed Open returns the screen class, which gives access to its viewer.
        auto* f = Drive::Open<frm印章设置>("frm印章设置");
        SealViewer* v = f->Viewer();
        QScrollArea* area = v->Viewport();
        v->ShowPicture(SealFixture::Png(picture.width(), picture.height()));
        // Settle lets layout and scroll bar visibility update before anything is measured.
        Drive::Settle();
        QLabel* canvas = v->Canvas();
        // The canvas takes the picture's own size, without scaling.
        QCOMPARE(canvas->size(), picture);
        QCOMPARE(area->horizontalScrollBar()->isVisible(), hbar);
        QCOMPARE(area->verticalScrollBar()->isVisible(), vbar);
        const QRect port = area->viewport()->rect();
        // Without a bar on an axis, the canvas is centred within one pixel. With a bar, it starts
        // at 0.
        if (!hbar) QVERIFY(qAbs(canvas->geometry().center().x() - port.center().x()) <= 1);
        else QCOMPARE(canvas->x(), 0);
        if (!vbar) QVERIFY(qAbs(canvas->geometry().center().y() - port.center().y()) <= 1);
        else QCOMPARE(canvas->y(), 0);
        if (hbar) {
            // Scrolling fully right brings the canvas's right edge to the viewport's right edge.
            area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
            QCOMPARE(canvas->geometry().right(), port.right());
        }
        // Clear shrinks the canvas to 2 × 2, hides both bars and forgets the chosen path.
        v->Clear(30);
        Drive::Settle();
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(!area->verticalScrollBar()->isVisible());
        QCOMPARE(canvas->size(), QSize(2, 2));
        QVERIFY(v->ChosenPath().isEmpty());
    }

    // The editor frame keeps its width and its 60-twip margin; the picture frame and
    // the list take the rest.
    void bandFollowsTheWidth() {
        ScreenFixture fx;
        SealFixture::All(fx.db);
        QWidget* f = Drive::Open(kScreen);
        auto* band = Drive::Get<QWidget>(f, "Picture1");
        auto* frame1 = Drive::Get<QWidget>(f, "Frame1");
        auto* frame2 = Drive::Get<QWidget>(f, "Frame2");
        // At 15 twips per pixel, 60 twips is 4 pixels and 45 is 3. Both widths are checked, so the
        // band is laid out again on each resize.
        for (int w : {1100, 1500}) {
            f->window()->resize(w, 700);
            Drive::Settle();
            QCOMPARE(band->width(), f->width());
            QCOMPARE(frame2->geometry().right() + 1, band->width() - 4);  // 60 twips
            QCOMPARE(frame1->geometry().right() + 1 + 3, frame2->x());   // 45 twips
            // The grid takes nearly the full width, within 20 pixels.
            QVERIFY(Grid(f)->width() > f->width() - 20);
        }
    }

    // Two consoles on one database save 公章 one after the other, and at once (this one's
    // save held at its check until the other's save waits for it): a value the other
    // changed and this one left alone stays; a value both changed is refused to the one
    // that saves second, with the box, and nothing of it is written or said as saved. A
    // seal both end is ended once, with the date and reason of the first; the second is
    // told and its reason is not written. A seal changed by the first is not ended unseen
    // by the second: refused with the box.
    void twoConsolesSaveOneSeal_data() {
        // A role "TextN=value" types into that box and "end=reason" ends the seal. In stored, "-"
        // means no reason. theySaid is the other console's messages joined into one entry.
        // theyShow is its height and width boxes after an edit, and empty after an end.
        QTest::addColumn<QString>("mine");    // what this console does to 公章: box=text, or end=reason
        QTest::addColumn<QString>("theirs");  // what the other console does, the same way
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<QString>("stored");  // 高度|宽度|作废原因 after both saves ("-": none)
        QTest::addColumn<QStringList>("theySaid");
        QTest::addColumn<QString>("theyShow");  // 高度|宽度 in the other console's editor after its save
        // The other always sends a said line, so having no messages arrives as one empty string.
        const QStringList nothing{QString()};
        const QStringList refused{ChangedMeanwhileText()};
        const QStringList ended{QStringLiteral("该印章已经终止使用，本次操作没有执行。")};
        // Each case runs twice: one console after the other, and with this console's save held at
        // its check.
        for (const bool atOnce : {false, true}) {
            const QByteArray when = atOnce ? "at once, " : "one after the other, ";
            QTest::newRow(when + "宽度 theirs") << "Text3=5" << "Text4=9" << atOnce << "5|9|-" << nothing << "5|9";
            // Both change the height. This console saves first, so the other is refused with the
            // box, and its editor still shows its own 6.
            QTest::newRow(when + "高度 both") << "Text3=5" << "Text3=6" << atOnce << "5|4|-" << refused << "6|4";
            // Both end the seal. The first reason stays and the other is told the seal is already
            // ended.
            QTest::newRow(when + "ended by both") << "end=遗失" << "end=他人" << atOnce << "4|4|遗失" << ended << "";
            QTest::newRow(when + "ended here, 宽度 theirs") << "end=遗失" << "Text4=9" << atOnce << "4|9|遗失" << nothing << "4|9";
            // This console's height change lands first, so the other's end is refused with the
            // box.
            QTest::newRow(when + "高度 here, ended by them") << "Text3=5" << "end=他人" << atOnce << "5|4|-" << refused << "";
        }
    }
    void twoConsolesSaveOneSeal() {
        QFETCH(QString, mine);
        QFETCH(QString, theirs);
        QFETCH(bool, atOnce);
        QFETCH(QString, stored);
        QFETCH(QStringList, theySaid);
        QFETCH(QString, theyShow);
        ScreenFixture fx;
        SealFixture::All(fx.db);
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
        // Starts the other console with its role. It selects 公章 and prepares its save, then
        // reports ready.
        SecondConsole other(fx.db, "secondConsole", theirs);
        QVERIFY2(other.WaitFor("ready"), qPrintable(other.Report()));
        // This console prepares its own save only after the other has read 公章, so both work from
        // the same read.
        const bool ending = PrepareSave(f, mine);
        Drive::ClearMessages();
        {
            // AtOnce holds this console's save at the given statement until the other's save waits
            // on it. An end is held at its end-date read and an edit at its height read. The block
            // scope ends the hold after the click.
            std::optional<SecondConsole::AtOnce> held;
            if (atOnce)
                held.emplace(other, ending ? QStringLiteral("SELECT 作废日期 FROM XZ印章设置")
                                           : QStringLiteral("SELECT [高度] FROM XZ印章设置"));
            Drive::Click(f, ending ? "Command13" : "Command6");
            // Held shows the interleaving really took place; otherwise Problem explains why.
            if (held) QVERIFY2(held->Held(), qPrintable(held->Problem()));
        }
        // This console saves first, so it gets no message in either mode.
        QVERIFY(Drive::Messages().isEmpty());
        // One after the other, the other console saves only on this go, after this console's save
        // has finished.
        if (!atOnce) other.Tell("go");
        QVERIFY2(other.Finish(), qPrintable(other.Report()));
        QCOMPARE(other.Said("said"), theySaid);
        QCOMPARE(other.Said("shows"), theyShow.isEmpty() ? QStringList() : QStringList{theyShow});
        // value(0) on an empty list gives an empty record, so a missing row fails the comparison
        // instead of crashing.
        const QSqlRecord seal = fx.db.Rows("SELECT 高度, 宽度, 作废原因 FROM XZ印章设置 WHERE 名称 = '公章'").value(0);
        QCOMPARE(QString::number(seal.value(0).toDouble()) + "|" + QString::number(seal.value(1).toDouble()) + "|" +
                     (seal.value(2).isNull() ? QStringLiteral("-") : seal.value(2).toString()),
                 stored);
    }
    // The other console of twoConsolesSaveOneSeal: 公章 shown, its role typed, saved when told.
    void secondConsole() {
        // In a normal run the slot is skipped. It does its work only when started as the second
        // console.
        SecondConsole::Child child;
        if (!child.Running()) QSKIP("the second console of twoConsolesSaveOneSeal");
        QWidget* f = Drive::Open(kScreen);
        Drive::ClickCell(f, "MSFlexGrid1", 1, 1);
        // Uses the same role format as the first console. ready tells the first console that 公章
        // has been read.
        const bool ending = PrepareSave(f, child.Role());
        child.Say("ready");
        // Waits for go before saving. In the at-once case the first console's save is then held.
        QCOMPARE(child.Hear(), QStringLiteral("go"));
        Drive::ClearMessages();
        Drive::Click(f, ending ? "Command13" : "Command6");
        // The messages are joined with '|' into one line, so an empty list still sends "said "
        // with nothing after it.
        child.Say("said " + Drive::Messages().join(QLatin1Char('|')));
        // After an edit it reports the height and width boxes. After an end it reports nothing.
        if (!ending) child.Say("shows " + Drive::Text(f, "Text3") + "|" + Drive::Text(f, "Text4"));
    }

private:
    // Makes ready a save of the seal shown, as `role` says: "box=text" types into the box
    // (saved by 确定), "end=reason" asks to end the seal's use and types the reason
    // (saved by its 确定). True for an end.
    static bool PrepareSave(QWidget* f, const QString& role) {
        // The role is split at '='. For an edit the first part is the box name and the second the
        // text to type.
        const QStringList parts = role.split(QLatin1Char('='));
        if (parts.value(0) != QLatin1String("end")) {
            Drive::Type(f, parts.value(0), parts.value(1));
            return false;
        }
        // The yes is queued before Command7 asks. The reason then goes into Text11, and the caller
        // confirms with Command13.
        Drive::Answer(vbYes);
        Drive::Click(f, "Command7");
        Drive::Type(f, "Text11", parts.value(1));
        return true;
    }
};

// QTEST_MAIN generates main for this test class. A second console started for
// twoConsolesSaveOneSeal runs its secondConsole slot.
QTEST_MAIN(TstSealRegister)
#include "tst_sealregister.moc"
