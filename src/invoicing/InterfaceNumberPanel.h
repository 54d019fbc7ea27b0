#pragma once
// The numbering panel of the invoicing-items screens: the interface-file number
// prefix and start number of the chosen office (InterfaceNumberData), edited in the
// floating panel Picture4 "接口文件编号设置".
//
//     Picture4    the panel, hidden until Open
//     Text5(0)    编号字, at most 3 characters       Label1(12)  the blue hint
//     Text5(1)    起始编号                            Label1(11)  the red line
//     Command10   "确定"     Command14 "关闭" (optional)     Image4  the close picture
//
// Both boxes take digits only: a typed non-digit is dropped, as is a "0" typed at the
// start of a box, and a pasted text keeps only its digits, so no statement ever
// carries anything but a number. The red line "【说明】导出文件的编号将从…开始" follows
// every change of either box. "确定" refuses empty boxes, a prefix that another
// office uses, and, for the office's own stored prefix, a start below the stored one;
// otherwise it writes both numbers and closes the panel. With no office chosen, or an
// office without its row, Load leaves the boxes as they are and "确定" writes nothing.
//
// A screen builds it once, with the function that gives the chosen office's code,
// and calls Load from its public 获取编号 and Hide where its other panels are hidden:
//
//     numbers_ = new InterfaceNumberPanel(this, [this] { return CodeOf(Combo1->currentText()); },
//                                         {.grid = grid_, .closeButton = true});
//     void frmX::获取编号() { Guard([this] { numbers_->Load(); }); }
//
// Open loads the pair, centres the panel on the screen and shows it; while it is up
// the grid given in the options is disabled, and closing ("关闭", the close picture,
// a successful "确定") enables it again. Without a grid closing only hides the panel.
// Handlers run under the screen's error box.
#include "invoicing/InterfaceNumberData.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class Form;
class QFrame;
class QLabel;
class QLineEdit;

class InterfaceNumberPanel : public QObject {
public:
    struct Options {
        QWidget* grid = nullptr;  // disabled while the panel is up (nullptr: left alone)
        bool closeButton = true;  // Command14 "关闭" beside "确定"
        std::function<void()> officeGone;  // after the save found the office deleted (and said so)
    };
    InterfaceNumberPanel(Form* form, std::function<QString()> officeCode, Options options);

    // Fills the two boxes with the chosen office's pair ("888" and "1" for Nulls).
    void Load();
    // Loads, centres the panel on the screen, shows it and disables the grid.
    void Open();
    // Hides the panel and enables the grid.
    void Close();
    // Hides the panel only (the screen's office choice and grid click).
    void Hide();
    // "确定".
    void Confirm();

    QFrame* Panel() const { return panel_; }

    // The red line for the boxes' texts: the prefix, then the start with eight digits.
    static QString ExplanationLine(const QString& prefix, const QString& start);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();

    Form* form_;
    std::function<QString()> officeCode_;
    Options options_;
    QFrame* panel_ = nullptr;
    QLineEdit* prefix_ = nullptr;
    QLineEdit* start_ = nullptr;
    QLabel* line_ = nullptr;
    QString loadedFor_;                                  // the office the boxes were filled for
    std::optional<InterfaceNumberData::Numbering> read_;  // its numbering as read
};
