#pragma once
// Document types and kinds, with the numbering rule of the kind on show and its
// attachment sample files. Opened from the menu "文件类型及名称设置".
//
// The four buttons of a kind open the screens that keep more of it. Each of those
// screens is loaded first, then given its key, then shown, and reads its key when it
// becomes active. The key travels in the screen's own Tag (Form::Tag) or in the "Tag"
// property of one of its labels (KeyedDialog::SetTag / KeyedDialog::TagOf).
#include "common/AddMode.h"
#include "common/KeyedDialog.h"
#include "common/Screens.h"
#include "db/Saving.h"
#include "documents/AttachmentData.h"
#include "documents/DocumentKindData.h"

#include <QHash>
#include <QString>
#include <optional>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FrmXZ文件类型及名称设置 : public Form {
public:
    FrmXZ文件类型及名称设置();
    void Form_Load() override;

    // Lists the kinds of the type with that code.
    void ShouDataToMsflexgrid2(const QString& typeCode);
    // The numbering rule in the boxes of the kind on show.
    DocumentKindData::NumberingRule 保存文号() const;
    // Converts the saved kind on show, with its default route, to a single level (every
    // step numbered 0) or to several levels (steps numbered 1, 2, … in the order they
    // were added), at once and in one transaction.
    // Convert the route of the kind shown; Saved once stored (see DocumentRouteData).
    Sql::Update 多级改单级();
    Sql::Update 单级改多级();

    // Names of the screens the kind's buttons open.
    static const char* const kRouteScreen;
    static const char* const kSealScreen;
    static const char* const kTemplateScreen;
    static const char* const kUsageScreen;

private:
    // types
    // Shows the type of row r with its kinds (the next save adds a type when none is left).
    void ShowType(int r);
    // Fills the types' list with the types read.
    void FillTypes(const QList<DocumentKindData::DocType>& types);
    // A delete refused because another changed the type or kind shown meanwhile: said, the
    // types read again, and with nothing typed the type shown again as stored with its
    // kinds (the kind shown, when it is still listed, as stored too).
    void DeleteRefused();
    void ShowKinds(const QList<DocumentKindData::DocKind>& kinds);
    void ClearKind();
    void KindGone();
    void TypeGoneUnderKind();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Check5_Click();
    // kinds
    // Shows the kind of row r with its numbering rule and attachments (the attachments
    // as they are when keepAttachments is set: the kind shown was saved).
    void ShowKind(int r, bool keepAttachments = false);
    // Shows kind k of row r as read or written; the numbering rule and the attachments
    // only when given (otherwise their boxes and list stay).
    void PutKind(int r, const DocumentKindData::DocKind& k, const std::optional<DocumentKindData::NumberingRule>& rule,
                 const std::optional<QList<AttachmentData::Attachment>>& files);
    void ShowRule(const DocumentKindData::NumberingRule& rule);
    void Command6_Click();
    void Command5_Click();
    void Command4_Click();
    void Check6_Click();
    void Command7_Click();
    void OpenRoute();
    void Option1_Click(int index);
    void SetFlowCell(const QString& flow);
    void Command12_Click();
    void Command13_Click();
    void Command15_Click();
    // attachments
    void LoadAttachments();
    void ShowAttachments(const QList<AttachmentData::Attachment>& files);
    // Reads the kind's files again under what is typed: the file shown keeps its boxes
    // and is found again in its row.
    void RefreshAttachments();
    void FillAttachments(const QList<AttachmentData::Attachment>& files);
    void ClearAttachmentInputs();
    void cmdBrowser_Click();
    void Command11_Click();
    void Command10_Click();
    // Shows the attachment of row r in the attachment boxes.
    void ShowAttachment(int r);
    void Command14_Click();
    void Command9_Click();
    void PutAttachmentRow(int row, qint64 id, const QString& code, const QString& title, const QString& type);

    void ResetGrid(FlexGrid* grid);
    void WriteKindRow(int row, const DocumentKindData::DocKind& kind);
    void UpdateOpeners();
    // The ID of a grid's row (0 for none).
    qint64 RowId(const FlexGrid* grid, int r) const;
    DocumentKindData::DocKind KindFromControls() const;

    FlexGrid* grid1_ = nullptr;
    FlexGrid* grid2_ = nullptr;
    FlexGrid* grid3_ = nullptr;
    QLineEdit *text1_ = nullptr, *text2_ = nullptr, *text3_ = nullptr, *text4_ = nullptr;
    QLineEdit *text5_ = nullptr, *text6_ = nullptr, *text7_ = nullptr, *text8_ = nullptr;
    QCheckBox *check1_ = nullptr, *check2_ = nullptr, *check3_ = nullptr, *check4_ = nullptr;
    QCheckBox *check5_ = nullptr, *check6_ = nullptr;
    QRadioButton *option1_[2] = {}, *option2_[3] = {};
    QComboBox* combo1_ = nullptr;
    QGroupBox *kindsFrame_ = nullptr, *frame2_ = nullptr, *frame3_ = nullptr;

    ErrorBox attachBox_;  // the attachment panel reports a failure with the error's description alone
    AddMode typesAdd_;
    AddMode kindsAdd_;
    AddMode attachAdd_;
    std::optional<DocumentKindData::DocType> shownType_;  // the type whose kinds are listed
    std::optional<DocumentKindData::DocKind> shownKind_;  // the saved kind on show, as read
    DocumentKindData::NumberingRule shownRule_;           // its numbering rule, as read
    QHash<qint64, AttachmentData::Attachment> listedFiles_;  // the files listed, as read
    AttachmentData::Attachment shownFile_;                 // the file in the boxes, as read
    bool restoringOption_ = false;  // the routing switch puts the old option back
};
