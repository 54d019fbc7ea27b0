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
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

REGISTER_SCREEN(frmToExcel, ScreenKind::Separate);

namespace DesktopOpen {
namespace {
Opener& Current() {
    static Opener opener;
    return opener;
}
}
void SetOpener(Opener opener) { Current() = std::move(opener); }
bool Open(const QString& path) {
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    if (Current()) return Current()(url);
    return QDesktopServices::openUrl(url);
}
}

namespace {
const QString kTick = QStringLiteral("√");
}

frmToExcel::frmToExcel() {
    setWindowTitle(QString());
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 0);
    auto* form = new QGridLayout;
    const QString labels[3] = {QStringLiteral("Excel文件路径和名称"), QStringLiteral("文档标题"), QStringLiteral("工作表名称")};
    for (int i = 0; i < 3; ++i) {
        Label1[i] = new QLabel(labels[i], this);
        Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        form->addWidget(Label1[i], i, 0);
        form->addWidget(Text1[i], i, 1);
    }
    Command1 = new QToolButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Command1->setToolTip(QStringLiteral("选择文件"));
    form->addWidget(Command1, 0, 2);
    root->addLayout(form);

    Check1 = new QCheckBox(QStringLiteral("输出时启动Microsoft Excel程序"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(true);
    root->addWidget(Check1);

    Grid1 = new FlexGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setRows(2);
    Grid1->setCols(1);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(0);
    Grid1->setFixedHeight(58);  // the two rows and room for a horizontal scroll bar
    root->addWidget(Grid1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Command2 = new QPushButton(QStringLiteral("确定"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("退出"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    root->addLayout(buttons);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    auto* hint = new QLabel(QStringLiteral("提示: 打“√”表示要输出的列，双击可取消选择。"), StatusBar1);
    hint->setObjectName(QStringLiteral("StatusBar1Text"));
    StatusBar1->addWidget(hint, 1);
    root->addWidget(StatusBar1);
    resize(560, 250);

    connect(Command1, &QToolButton::clicked, this, &frmToExcel::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmToExcel::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmToExcel::Command3_Click);
    connect(Grid1, &FlexGrid::Click, this, &frmToExcel::Grid1_Click);
    connect(Grid1, &FlexGrid::DblClick, this, &frmToExcel::Grid1_DblClick);
}

void frmToExcel::Form_Load() {
    CentreForm(this);
    // A separate window has no client area to centre in: centre it on its screen.
    if (Window() == this) {
        if (QScreen* screen = this->screen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
}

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
    if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".xlsx");
    Text1[0]->setText(file);
}

void frmToExcel::Command2_Click() {
    if (Text1[1]->text().isEmpty() || Text1[2]->text().isEmpty()) {
        MsgBox(QStringLiteral("请输入标题内容"), vbOKOnly);
        return;
    }
    if (To_Execl(Grid, Text1[1]->text(), Text1[2]->text())) {
        Unload();
        return;
    }
    MsgBox(QStringLiteral("输出到Execl失败: ") + lastError_, vbInformation);
}

void frmToExcel::Command3_Click() { Unload(); }

bool frmToExcel::To_Execl(FlexGrid* grid, const QString& Caption, const QString& ExName) {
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
    for (int j = 0; j < grid->Cols() && j < Grid1->Cols(); ++j)
        if (!Grid1->TextMatrix(1, j).isEmpty()) sheet.columns.append(j);
    if (sheet.columns.isEmpty()) {
        lastError_ = QStringLiteral("没有选择要输出的列，请在要输出的列下打“√”");
        return false;
    }
    sheet.sheetName = ExName;
    sheet.title = Caption;
    sheet.subtitle = Tag;
    sheet.printDate = QStringLiteral("打印日期：") + QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日"));
    {
        Hourglass wait;
        lastError_ = Xlsx::WriteGridSheet(path, sheet);
    }
    if (!lastError_.isEmpty()) return false;
    if (Check1->isChecked()) DesktopOpen::Open(path);
    return true;
}

QString frmToExcel::RangeNom(int C, int J) {
    if (C < 0) return QString();
    return Xlsx::ColumnLetters(C) + QString::number(J);
}
