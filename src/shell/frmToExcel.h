#pragma once
// Export of another screen's grid into one worksheet of a spreadsheet file.
// The caller loads the screen, hands over its grid with Config and shows it.
#include "common/Screens.h"

#include <QPointer>
#include <QUrl>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
class FlexGrid;

// Opens a saved file with the desktop's default program. Tests replace the opener.
namespace DesktopOpen {
using Opener = std::function<bool(const QUrl&)>;
void SetOpener(Opener opener);  // null restores QDesktopServices::openUrl
bool Open(const QString& path);
}

class frmToExcel : public Form {
    Q_OBJECT
public:
    frmToExcel();
    void Form_Load() override;

    // The source grid, the worksheet name and the document title, in that order.
    void Config(FlexGrid* MGrid, const QString& TableName, const QString& title);
    // Writes the ticked columns of the grid into the file named in Text1(0). True when
    // the workbook was written and saved; on failure LastError() says why.
    bool To_Execl(FlexGrid* grid, const QString& Caption, const QString& ExName);
    // Address of a cell: the column letters of zero-based column C, then row J.
    static QString RangeNom(int C, int J);

    QString LastError() const { return lastError_; }
    // The source grid handed over by Config (null once its screen has closed).
    QPointer<FlexGrid> Grid;

private:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Grid1_Click();
    void Grid1_DblClick();
    int ClickedColumn() const;

    QLabel* Label1[3] = {};
    QLineEdit* Text1[3] = {};
    QToolButton* Command1 = nullptr;
    QCheckBox* Check1 = nullptr;
    FlexGrid* Grid1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QString lastError_;
};
