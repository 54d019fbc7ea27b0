/*
 * Lets the user choose which columns of another screen's grid go into one worksheet of a
 * spreadsheet file, then writes them. Config copies the source grid's headers into Grid1's first
 * row and ticks every column in its second row. A click ticks a column and a double click clears
 * it. 确定 checks the title and sheet name, then To_Execl gathers the ticked column indexes into a
 * GridSheet and writes it. On success the window unloads and may open the file through
 * DesktopOpen; a failure's reason stays in lastError_ for the message box and LastError().
 */
#include "shell/frmToExcel.h"

#include "common/FlexGrid.h"
#include "common/Helpers.h"
#include "common/Hourglass.h"
#include "common/MsgBox.h"
#include "common/Twips.h"
#include "xlsx/XlsxWorkbook.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

REGISTER_SCREEN(frmToExcel, ScreenKind::Separate);

namespace DesktopOpen {
namespace {
// The opener is a function-local static, built on first use. While it is empty, Open falls back to
// QDesktopServices::openUrl.
Opener& Current() {
    static Opener opener;
    return opener;
}
}
void SetOpener(Opener opener) { Current() = std::move(opener); }
bool Open(const QString& path) {
    // The path is made absolute before it becomes a file URL, so a relative name typed into
    // Text1(0) resolves against the current working directory.
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (Current()) return Current()(url);
    return QDesktopServices::openUrl(url);
}
}

namespace {
// Marks a ticked column in Grid1's second row. To_Execl only tests that row for non-empty text, so
// any text there counts as a tick.
const QString kTick = QStringLiteral("√");
}

frmToExcel::frmToExcel() {
    setWindowTitle(QString());
    // The window lays its controls out with layouts; the table gives names and captions.
    Build(this, {
        {"Label1(0)", Kind::Label,  "Excel文件路径和名称", {}},
        {"Text1(0)",  Kind::Text,   "",                  {}},
        {"Label1(1)", Kind::Label,  "文档标题",           {}},
        {"Text1(1)",  Kind::Text,   "",                  {}},
        {"Label1(2)", Kind::Label,  "工作表名称",         {}},
        {"Text1(2)",  Kind::Text,   "",                  {}},
        {"Check1",    Kind::Check,  "输出时启动Microsoft Excel程序", {}},
        {"Grid1",     Kind::Grid,   "",                  {}},
        {"Command2",  Kind::Button, "确定",               {}},
        {"Command3",  Kind::Button, "退出",               {}},
    });
    // Build creates the controls from the table, and they are fetched back by object name; index i
    // matches the "(i)" suffix.
    for (int i = 0; i < 3; ++i) {
        Label1[i] = Find<QLabel>(QStringLiteral("Label1(%1)").arg(i));
        Text1[i] = Find<QLineEdit>(QStringLiteral("Text1(%1)").arg(i));
    }
    Check1 = Find<QCheckBox>("Check1");
    Grid1 = Find<FlexGrid>("Grid1");
    Command2 = Find<QPushButton>("Command2");
    Command3 = Find<QPushButton>("Command3");
    // The file chooser is a small tool button with the folder picture.
    Command1 = new QToolButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Command1->setToolTip(QStringLiteral("选择文件"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    auto* hint = new QLabel(QStringLiteral("提示: 打“√”表示要输出的列，双击可取消选择。"), StatusBar1);
    hint->setObjectName(QStringLiteral("StatusBar1Text"));
    StatusBar1->addWidget(hint, 1);
    setTabOrder(Text1[2], Command1);  // the chooser follows the file's text boxes
    setTabOrder(Command1, Check1);

    Check1->setChecked(true);
    // One fixed header row and one row of ticks. Config later sets the column count to match the
    // source grid.
    Grid1->setRows(2);
    Grid1->setCols(1);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(0);
    Grid1->setFixedHeight(58);  // the two rows and room for a horizontal scroll bar

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 0);
    auto* form = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        form->addWidget(Label1[i], i, 0);
        form->addWidget(Text1[i], i, 1);
    }
    form->addWidget(Command1, 0, 2);
    root->addLayout(form);
    root->addWidget(Check1);
    root->addWidget(Grid1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    root->addLayout(buttons);
    root->addWidget(StatusBar1);
    resize(560, 250);

    connect(Command1, &QToolButton::clicked, this, [this] { Guard([this] { Command1_Click(); }); });
    OnClick("Command2", [this] { Command2_Click(); });
    OnClick("Command3", [this] { Command3_Click(); });
    OnEvent(Grid1, &FlexGrid::Click, errorBox, [this] { Grid1_Click(); });
    OnEvent(Grid1, &FlexGrid::DblClick, errorBox, [this] { Grid1_DblClick(); });
}

void frmToExcel::Form_Load() {
    // In the main window it sits in the middle of the client area; as a window of its
    // own, in the middle of its screen.
    if (Window() == this) CentreOnDesktop(this);
    else CentreForm(this);
}

// A null grid throws and is caught below, so the user sees a message and Grid keeps its earlier
// value. Otherwise each column's header, fixed alignment and a tick are copied over.
void frmToExcel::Config(FlexGrid* MGrid, const QString& TableName, const QString& title) {
    try {
        if (!MGrid) throw std::invalid_argument("没有要输出的表格");
        Grid = MGrid;
        const int cols = MGrid->Cols();
        Grid1->setCols(cols);
        for (int c = 0; c < cols; ++c) {
            Grid1->setTextMatrix(0, c, MGrid->TextMatrix(0, c));
            Grid1->setFixedAlignment(c, MGrid->FixedAlignment(c));
            Grid1->setTextMatrix(1, c, kTick);
        }
        // With two fixed rows, the second header is added in brackets unless its trimmed text
        // repeats the first. For example, "金额" over "本月" becomes "金额(本月)", while "数量" over "数量"
        // stays "数量".
        if (MGrid->FixedRows() == 2) {
            for (int c = 0; c < cols; ++c) {
                const QString second = MGrid->TextMatrix(1, c);
                if (second.trimmed() != Grid1->TextMatrix(0, c).trimmed())
                    Grid1->setTextMatrix(0, c, Grid1->TextMatrix(0, c) + '(' + second + ')');
            }
        }
        AutoFitGrid(Grid1, this);
        // The fitted width leaves no room for the cell margins a table view draws, so
        // the texts would be elided: add them.
        const int margin = PxToTwips(2 * (Grid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid1) + 1));
        for (int c = 0; c < cols; ++c)
            if (Grid1->FixedAlignment(c) != flexAlignGeneral && Grid1->ColWidth(c) > 0)
                Grid1->setColWidth(c, Grid1->ColWidth(c) + margin);
        // Columns without a header can never be exported.
        for (int c = 0; c < cols; ++c) {
            // A zero width hides the column, and an empty tick cell keeps To_Execl from selecting
            // it.
            if (Grid1->TextMatrix(0, c).isEmpty()) {
                Grid1->setColWidth(c, 0);
                Grid1->setTextMatrix(1, c, QString());
            }
        }
        Text1[1]->setText(title);
        Text1[2]->setText(TableName);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("0 ") + QString::fromUtf8(e.what()), vbInformation);
    }
}

// Uses the column under the mouse, or the current column when the mouse is over none. The callers
// reject -1 and out-of-range values.
int frmToExcel::ClickedColumn() const {
    return Grid1->MouseCol() >= 0 ? Grid1->MouseCol() : Grid1->Col();
}

void frmToExcel::Grid1_Click() {
    const int c = ClickedColumn();
    if (c < 0 || c >= Grid1->Cols()) return;
    Grid1->setTextMatrix(1, c, kTick);
    Grid1->setColAlignment(c, flexAlignCenterCenter);
}

void frmToExcel::Grid1_DblClick() {
    const int c = ClickedColumn();
    if (c < 0 || c >= Grid1->Cols()) return;
    Grid1->setTextMatrix(1, c, QString());
}

void frmToExcel::Command1_Click() {
    QString file = FileDialogs::GetSaveFileName(this, QString(), QCoreApplication::applicationDirPath(),
                                                QStringLiteral("Excel File (*.xlsx);;All File (*.*)"),
                                                false);  // an existing workbook keeps its other sheets
    if (file.isEmpty()) return;
    // A name without a suffix gets ".xlsx", so "report" becomes "report.xlsx"; "report.old" keeps
    // its own suffix.
    if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".xlsx");
    Text1[0]->setText(file);
}

void frmToExcel::Command2_Click() {
    // Only the title and sheet name are checked here. To_Execl reports a missing file path itself.
    if (Text1[1]->text().isEmpty() || Text1[2]->text().isEmpty()) {
        MsgBox(QStringLiteral("请输入标题内容"), vbOKOnly);
        return;
    }
    // Grid is a QPointer, so if the source screen has closed it is null and To_Execl reports that.
    if (To_Execl(Grid, Text1[1]->text(), Text1[2]->text())) {
        Unload();
        return;
    }
    MsgBox(QStringLiteral("输出到Execl失败: ") + lastError_, vbInformation);
}

void frmToExcel::Command3_Click() { Unload(); }

bool frmToExcel::To_Execl(FlexGrid* grid, const QString& Caption, const QString& ExName) {
    // Cleared first so that a successful export leaves LastError() empty.
    lastError_.clear();
    const QString path = Text1[0]->text();
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("请确定输出的文件名"), vbOKOnly);
        lastError_ = QStringLiteral("没有指定输出的文件名");
        return false;
    }
    if (!grid) {
        lastError_ = QStringLiteral("要输出的表格已经关闭");
        return false;
    }
    Xlsx::GridSheet sheet;
    sheet.grid = grid;
    // Bounded by both column counts, so the loop never indexes past either grid if the source's
    // columns changed after Config.
    for (int j = 0; j < grid->Cols() && j < Grid1->Cols(); ++j)
        if (!Grid1->TextMatrix(1, j).isEmpty()) sheet.columns.append(j);
    if (sheet.columns.isEmpty()) {
        lastError_ = QStringLiteral("没有选择要输出的列，请在要输出的列下打“√”");
        return false;
    }
    sheet.sheetName = ExName;
    sheet.title = Caption;
    // The window's Tag becomes the sheet's subtitle.
    sheet.subtitle = Tag;
    sheet.printDate = QStringLiteral("打印日期：") + QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日"));
    {
        // The block ends the Hourglass's lifetime before the result is checked and the file is
        // opened.
        Hourglass wait;
        // WriteGridSheet returns an error text, empty on success.
        lastError_ = Xlsx::WriteGridSheet(path, sheet);
    }
    if (!lastError_.isEmpty()) return false;
    // The result of opening is ignored, so the export counts as done even if no program opens the
    // file.
    if (Check1->isChecked()) DesktopOpen::Open(path);
    return true;
}

// A negative column gives an empty address; otherwise, for example, column 0 and row 5 give "A5".
QString frmToExcel::RangeNom(int C, int J) {
    if (C < 0) return QString();
    return Xlsx::ColumnLetters(C) + QString::number(J);
}
