#pragma once
// Controls from a table. A screen declares its controls as data (name, kind, caption,
// rectangle in twips, options) and Build creates them, each with objectName = the
// control's name (a member of a control array keeps its index: "Text1(0)").
//
//     Build(this, {
//         {"Label1",   Kind::Label,  "票据类型编号", {120, 240, 1200, 255}},
//         {"Text1(0)", Kind::Text,   "",            {1380, 200, 1800, 300}, {.maxLength = 10}},
//         {"Frame1",   Kind::Frame,  "明细",         {120, 700, 5000, 3000}},
//         {"Check1",   Kind::Check,  "终止",         {120, 300, 1200, 255}, {.parent = "Frame1"}},
//     });
//     auto* grid = Find<FlexGrid>(this, "MSFlexGrid1");
//
// Options are designated initialisers and must keep the order of ControlOptions.
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>
#include <initializer_list>

enum class Kind {
    Label,      // QLabel
    Text,       // QLineEdit (caption = initial text)
    MultiText,  // QPlainTextEdit
    Button,     // QPushButton
    Check,      // QCheckBox
    Option,     // QRadioButton (exclusive among the option buttons of one parent)
    List,       // QListWidget (checkBoxes: items get tick boxes as they are added with AddCheckItem)
    Combo,      // QComboBox, a drop-down list; .editable for a combo with a text box
    Frame,      // QGroupBox with the caption as title
    Panel,      // QFrame: a picture box used as a panel (raised border with .border)
    Picture,    // QLabel that shows an image
    Grid,       // FlexGrid
    Tree,       // TreeView
    Date,       // QDateEdit with a calendar drop-down
    Tabs,       // QTabWidget; caption = page titles separated by "|"; children name it as parent with .page
    StatusBar,  // PanelStatusBar; .panels = number of panels
    Line,       // QFrame drawn as a horizontal line
};

struct ControlOptions {
    QString parent = {};     // a container built earlier in the same table (Frame, Panel, Tabs)
    int page = -1;           // page of a Tabs parent
    int maxLength = 0;       // text boxes: typing limit (0 = none)
    bool readOnly = false;
    bool hidden = false;
    bool disabled = false;
    bool editable = false;   // Combo: with a text box
    bool password = false;   // Text: shows "*"
    bool checkBoxes = false; // List, Tree: tick boxes
    bool border = false;     // Panel: raised border; Label: sunken border
    bool wordWrap = false;   // Label
    bool bold = false;
    int align = 0;           // Qt::Alignment of a Label or Text (0 = default)
    int panels = 0;          // StatusBar
    QString toolTip = {};
    QString styleSheet = {};
};

struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;
};

struct ControlSpec {
    QString name;            // objectName; empty for an unnamed caption
    Kind kind = Kind::Label;
    QString caption;
    TwipsRect rect;
    ControlOptions options = {};
    ControlSpec(const char* n, Kind k, const char* c, TwipsRect r, ControlOptions o = {})
        : name(QString::fromUtf8(n)), kind(k), caption(QString::fromUtf8(c)), rect(r), options(std::move(o)) {}
    ControlSpec(const QString& n, Kind k, const QString& c, TwipsRect r, ControlOptions o = {})
        : name(n), kind(k), caption(c), rect(r), options(std::move(o)) {}
};

// Creates the controls in order (a container before its children) and returns them.
QList<QWidget*> Build(QWidget* form, std::initializer_list<ControlSpec> controls);
QList<QWidget*> Build(QWidget* form, const QList<ControlSpec>& controls);
// Creates one control.
QWidget* BuildControl(QWidget* form, const ControlSpec& control);

// Places a widget by a twips rectangle.
void Place(QWidget* w, const TwipsRect& r);
// Sets a screen's client area to width × height twips (fixed size when fixed).
void SetClientSize(QWidget* form, int widthTwips, int heightTwips, bool fixed = false);

// The control of that name below root (root itself when it has the name), or nullptr.
QWidget* FindControl(const QWidget* root, const QString& name);
template <class T> T* Find(const QWidget* root, const QString& name) { return qobject_cast<T*>(FindControl(root, name)); }
template <class T> T* Find(const QWidget* root, const char* name) { return Find<T>(root, QString::fromUtf8(name)); }

// Enables or disables the named controls.
void SetEnabled(const QWidget* root, const QStringList& names, bool on);
