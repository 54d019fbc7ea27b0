#include "organisation/Frm非本部门制单人设置.h"

#include "common/DeptPostTree.h"
#include "common/MsgBox.h"
#include "common/Twips.h"
#include "common/TreeView.h"
#include "db/Sql.h"
#include "organisation/OrganisationUi.h"
#include "organisation/PreparerData.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

REGISTER_SCREEN(Frm非本部门制单人设置, ScreenKind::Child);

namespace {
constexpr int kCodeRole = Qt::UserRole;

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}
QLabel* Caption(QWidget* parent, const char* name, const QString& text, int left, int top, int width) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    Place(l, left, top, width, 255);
    return l;
}
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    Place(b, left, top, width, 375);
    return b;
}
}

Frm非本部门制单人设置::Frm非本部门制单人设置() {
    setWindowTitle(QStringLiteral("非本部门报销单制单人设置"));
    setFixedSize(TwipsToPx(9600), TwipsToPx(6840));

    const QIcon deptIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon postIcon = style()->standardIcon(QStyle::SP_FileIcon);

    TreeView1 = new TreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->SetImage(QStringLiteral("1"), deptIcon);
    TreeView1->SetImage(QStringLiteral("2"), postIcon);
    Place(TreeView1, 120, 120, 4200, 6000);

    // Legend below the tree.
    Image1_1 = new QLabel(this);
    Image1_1->setObjectName(QStringLiteral("Image1(1)"));
    Image1_1->setPixmap(deptIcon.pixmap(16, 16));
    Place(Image1_1, 120, 6270, 270, 270);
    Caption(this, "Label1(5)", QStringLiteral("表示部门"), 450, 6285, 1000);
    Image1_0 = new QLabel(this);
    Image1_0->setObjectName(QStringLiteral("Image1(0)"));
    Image1_0->setPixmap(postIcon.pixmap(16, 16));
    Place(Image1_0, 1560, 6270, 270, 270);
    Caption(this, "Label1(4)", QStringLiteral("表示岗位"), 1890, 6285, 1000);

    Command1 = Button(this, "Command1", QStringLiteral(">>"), 4440, 2400, 600);
    Command2 = Button(this, "Command2", QStringLiteral("<<"), 4440, 3000, 600);

    Caption(this, "Label1(1)", QStringLiteral("非部门制单人(岗位)列表"), 5160, 120, 4300);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Place(Combo1, 5160, 390, 4300, 315);
    Command3 = Button(this, "Command3", QStringLiteral("添加非本部门制单人"), 5160, 780, 2100);
    Command4 = Button(this, "Command4", QStringLiteral("删除非本部门制单人"), 7360, 780, 2100);
    Caption(this, "Label1(0)", QStringLiteral("部门列表"), 5160, 1290, 2000);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    Place(List1, 5160, 1560, 4300, 4560);
    Command6 = Button(this, "Command6", QStringLiteral("退出"), 8260, 6300, 1200);

    deptTree_ = new DeptPostTree(TreeView1);
    deptTree_->options.superiorRule = DeptPostTree::LatestSuperior;
    deptTree_->options.order = DeptPostTree::BySerial;
    deptTree_->options.rootImage = 1;
    deptTree_->options.childImage = 1;
    deptTree_->options.positionNodes = DeptPostTree::PositionsOnFirstClick;
    deptTree_->options.positionText = DeptPostTree::PostName;

    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int) { Combo1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Unload(); });
}

void Frm非本部门制单人设置::Form_Load() {
    CentreForm(this);
    try {
        deptTree_->ReloadDepartments();
        DataToCombo();
    } catch (const DbError& e) {
        ShowDbError(e, QString());
    }
}

void Frm非本部门制单人设置::DataToCombo() {
    const auto preparers = PreparerData::LoadPreparers();
    QSignalBlocker block(Combo1);
    const int chosen = Combo1->currentIndex();
    for (const auto& p : preparers) {
        Combo1->addItem(p.deptCode + QLatin1Char(' ') + p.deptName + QLatin1Char('-') + p.postName, p.postCode);
    }
    // Appending chooses nothing.
    Combo1->setCurrentIndex(chosen);
}

void Frm非本部门制单人设置::添加岗位信息(const QString& departmentKey) { deptTree_->添加岗位信息(departmentKey); }

QString Frm非本部门制单人设置::ChosenPreparer() const {
    return Combo1->currentIndex() < 0 ? QString() : Combo1->currentData(kCodeRole).toString();
}

int Frm非本部门制单人设置::PreparerIndex(const QString& postCode) const {
    for (int i = 0; i < Combo1->count(); ++i)
        if (Combo1->itemData(i, kCodeRole).toString() == postCode) return i;
    return -1;
}

int Frm非本部门制单人设置::DepartmentIndex(const QString& deptCode) const {
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->data(kCodeRole).toString() == deptCode) return i;
    return -1;
}

void Frm非本部门制单人设置::SelectPreparer(int index) {
    {
        QSignalBlocker block(Combo1);
        Combo1->setCurrentIndex(index);
    }
    Combo1_Click();
}

void Frm非本部门制单人设置::Combo1_Click() {
    List1->clear();
    const QString post = ChosenPreparer();
    if (post.isEmpty()) return;
    try {
        for (const auto& d : PreparerData::LoadPreparerDepartments(post)) {
            auto* item = new QListWidgetItem(d.code + QLatin1Char(' ') + d.name, List1);
            item->setData(kCodeRole, d.code);
        }
    } catch (const DbError& e) {
        ShowDbError(e, QString());
    }
}

// ">>": the selected department goes to the chosen preparer.
void Frm非本部门制单人设置::Command1_Click() {
    const QString post = ChosenPreparer();
    QTreeWidgetItem* node = TreeView1->SelectedItem();
    if (post.isEmpty() || !node || !DeptPostTree::IsDepartment(node)) return;
    const QString text = node->text(0);
    if (MsgBox(QStringLiteral("是否要添加[") + text + QStringLiteral("]？"), vbYesNo | vbExclamation) != vbYes) return;
    const QString dept = DeptPostTree::Code(node);
    try {
        if (PreparerData::HasDepartment(post, dept)) {
            MsgBox(text + QStringLiteral("已经在列表之中，不需要再添加"), vbOKOnly);
        } else {
            PreparerData::AddDepartment(post, dept);
        }
    } catch (const DbError& e) {
        ShowDbError(e, QString());
        return;
    }
    int row = DepartmentIndex(dept);
    if (row < 0) {
        auto* item = new QListWidgetItem(text, List1);
        item->setData(kCodeRole, dept);
        row = List1->count() - 1;
    }
    List1->setCurrentRow(row);
}

// "<<": the selected department is taken from the chosen preparer.
void Frm非本部门制单人设置::Command2_Click() {
    const QString post = ChosenPreparer();
    QListWidgetItem* item = List1->currentItem();
    if (post.isEmpty() || !item || !item->isSelected()) return;
    if (MsgBox(QStringLiteral("是否取消 [") + item->text() + QStringLiteral("] 非本部门设置？"), vbYesNo | vbExclamation) != vbYes)
        return;
    try {
        PreparerData::RemoveDepartment(post, item->data(kCodeRole).toString());
    } catch (const DbError& e) {
        ShowDbError(e, QString());
        return;
    }
    delete item;
}

// The selected position becomes a preparer.
void Frm非本部门制单人设置::Command3_Click() {
    QTreeWidgetItem* node = TreeView1->SelectedItem();
    if (!node || !DeptPostTree::IsPosition(node)) return;
    const QString deptText = node->parent() ? node->parent()->text(0) : QString();
    const QString postText = node->text(0);
    if (MsgBox(QStringLiteral("是否要添加 [") + deptText + QStringLiteral("部门的") + postText +
                   QStringLiteral("] 为新的非本部门制单人？"),
               vbYesNo | vbExclamation) != vbYes)
        return;
    const QString post = DeptPostTree::Code(node);
    try {
        if (PreparerData::IsPreparer(post)) {
            MsgBox(postText + QStringLiteral("已经在列表之中，不需要再添加"), vbOKOnly);
        } else {
            PreparerData::MakePreparer(post);
        }
    } catch (const DbError& e) {
        ShowDbError(e, QString());
        return;
    }
    int index = PreparerIndex(post);
    if (index < 0) {
        QSignalBlocker block(Combo1);
        Combo1->addItem(deptText + QLatin1Char('-') + postText, post);
        index = Combo1->count() - 1;
    }
    SelectPreparer(index);
}

// Ends the chosen preparer: its departments go, then its flag.
void Frm非本部门制单人设置::Command4_Click() {
    const QString post = ChosenPreparer();
    if (post.isEmpty()) return;
    if (MsgBox(QStringLiteral("是否删除 [") + Combo1->currentText() + QStringLiteral("] 非本部门制单人？"), vbYesNo | vbExclamation) != vbYes)
        return;
    try {
        PreparerData::EndPreparer(post);
    } catch (const DbError& e) {
        ShowDbError(e, QString());
        return;
    }
    {
        QSignalBlocker block(Combo1);
        Combo1->removeItem(Combo1->currentIndex());
        Combo1->setCurrentIndex(-1);
    }
    List1->clear();
}
