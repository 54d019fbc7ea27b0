#pragma once
// The seal choice: the seal that a document kind or a contract approval route is to
// bear, or none ("无"). It offers the seals in use, previews the chosen one at its real
// size and stores the choice itself in the owner's row.
//
// Opening (the dialog reads its key and mode before it shows, not when it loads):
//   QWidget* d = Screens::Load("frm用印设置");
//   KeyedDialog::SetTag(d, key);                  // 文件编号 of the kind, or 路径编号 of the route
//   KeyedDialog::SetTag(Find<QWidget>(d, "Picture1"), "合同用印");   // contract routes only
//   Screens::ShowModal("frm用印设置");
// frm用印设置::OpenForRoute(routeNo) does these steps for a contract route; the route
// sheet reloads its routes after it returns. The document kinds screen opens it from
// its button "用印设置" with the kind's code.
#include "common/Screens.h"
#include "documents/SealData.h"

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;

class frm用印设置 : public Form {
public:
    // The tag of Picture1 that marks a contract route.
    static const QString kContractMode;

    frm用印设置();
    void Form_Load() override;
    void Form_Open() override;

    // Opens the choice modally for the contract route with this 路径编号 and returns
    // when it has closed: true when it was shown, false when it could not be read.
    static bool OpenForRoute(const QString& routeNo);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ReadKey();
    // Fills the list with "无" and the seals in use.
    void FillSeals(const QList<SealData::ActiveSeal>& seals);
    void List1_Click(int index);
    void Command1_Click();
    QString Caption() const;
    void ReportMissingOwner();

    QLineEdit* text1_ = nullptr;
    QListWidget* list1_ = nullptr;
    QFrame* picture1_ = nullptr;
    QLabel* image1_ = nullptr;

    SealData::Owner owner_ = SealData::Owner::DocumentKind;
    QString key_;
    bool ownerFound_ = false;   // the key matched a row when the dialog was shown
    QString stored_;            // the seal name stored when the dialog was shown
};
