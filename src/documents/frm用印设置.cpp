#include "documents/frm用印设置.h"

#include "common/Errors.h"
#include "common/EditedRecord.h"
#include "common/MsgBox.h"
#include "common/Twips.h"
#include "documents/FrmXZ文件类型及名称设置.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QSignalBlocker>

REGISTER_SCREEN(frm用印设置, ScreenKind::Separate);

const QString frm用印设置::kContractMode = QStringLiteral("合同用印");

namespace {
using namespace SealData;

const QString kTitle = QStringLiteral("系统提示");
constexpr int kMinPictureBytes = 8;

// Pixels of the preview box for a length in millimetres, from the screen's physical
// resolution, so that the seal appears at its real size.
int MmToPx(const QWidget* w, double mm) {
    const QScreen* s = w->screen();
    if (!s) return qRound(mm / 25.4 * 96.0);
    qreal dpi = s->physicalDotsPerInchX();
    if (dpi <= 0) dpi = s->logicalDotsPerInchX();
    return qRound(mm / 25.4 * dpi / qMax<qreal>(1.0, s->devicePixelRatio()));
}
}

frm用印设置::frm用印设置() {
    setWindowTitle(QStringLiteral("用印设置"));
    Build(this, {
        {"Label1(0)", Kind::Label, "印章名称", {120, 180, 900, 255}},
        {"Text1", Kind::Text, "", {1020, 130, 1800, 300}, {.readOnly = true}},
        {"List1", Kind::List, "", {120, 560, 2700, 3640}},
        {"Picture1", Kind::Panel, "", {2960, 130, 4400, 4070}, {.border = true}},
        {"Image1", Kind::Picture, "", {0, 0, 300, 300}, {.parent = "Picture1", .hidden = true}},
        {"Label1(1)", Kind::Label, "【注】如果印章名称为空，表示无需用印。一个文件只能设置一种印章", {120, 4320, 7240, 255}},
        {"Check1", Kind::Check, "回复意见确认", {120, 4720, 2000, 300}},
        {"Command1", Kind::Button, "确定", {4960, 4680, 1100, 375}},
        {"Command2", Kind::Button, "取消", {6260, 4680, 1100, 375}},
    });
    SetClientSize(this, 7480, 5200, true);
    text1_ = Find<QLineEdit>("Text1");
    list1_ = Find<QListWidget>("List1");
    picture1_ = Find<QFrame>("Picture1");
    image1_ = Find<QLabel>("Image1");
    image1_->setScaledContents(true);

    errorBox = {ErrorStyle::Text, kTitle};
    // The seal of a line is chosen as the line is (a press of any mouse button, or a key):
    // its picture is read, then the box names it and the list marks it. A read that fails
    // leaves the seal chosen before, its line marked; a drag chooses nothing more.
    EditedRecord::Of(list1_)->SetFollower([this](const QModelIndex& index) { Guard([&] { List1_Click(index.row()); }); });
    OnClick("Command1", [this] { Command1_Click(); });
    OnClick("Command2", [this] { Unload(); });
}

// The seals in use, by name, after "无"; pictures are read when a seal is chosen.
void frm用印设置::Form_Load() { FillSeals(ActiveSeals()); }

void frm用印设置::FillSeals(const QList<ActiveSeal>& seals) {
    const QSignalBlocker quiet(list1_);
    list1_->clear();
    list1_->addItem(QStringLiteral("无"));
    for (const ActiveSeal& s : seals) {
        auto* item = new QListWidgetItem(s.name);
        item->setData(Qt::UserRole, s.id);
        item->setData(Qt::UserRole + 1, s.height);
        item->setData(Qt::UserRole + 2, s.width);
        list1_->addItem(item);
    }
}

bool frm用印设置::OpenForRoute(const QString& routeNo) {
    auto* dialog = Screens::Load<frm用印设置>("frm用印设置");
    if (!dialog) return false;
    KeyedDialog::SetTag(dialog->picture1_, kContractMode);
    KeyedDialog::SetTag(dialog, routeNo);
    return Screens::ExecModal(dialog);
}

// The key and mode are set by the opener after the load: the seal stored for the owner
// is read before the dialog shows, and an owner that cannot be read keeps it closed.
void frm用印设置::Form_Open() { ReadKey(); }

void frm用印设置::showEvent(QShowEvent* e) {
    Form::showEvent(e);
    if (!e->spontaneous()) CentreForm(this);
}

QString frm用印设置::Caption() const {
    return owner_ == Owner::ContractRoute ? QStringLiteral("合同会签用印设置") : QStringLiteral("行政文件用印设置");
}

void frm用印设置::ReadKey() {
    const Owner owner = KeyedDialog::TagOf(picture1_) == kContractMode ? Owner::ContractRoute : Owner::DocumentKind;
    const std::optional<QString> stored = StoredSealName(owner, Tag);
    // Read: the dialog now acts on this owner.
    owner_ = owner;
    key_ = Tag;
    setWindowTitle(Caption());
    ownerFound_ = stored.has_value();
    stored_ = stored.value_or(QString());
    text1_->setText(stored_);
    list1_->clearSelection();
    list1_->setCurrentRow(-1);
    image1_->clear();
    image1_->hide();
    if (stored_.isEmpty()) return;
    for (int i = 1; i < list1_->count(); ++i)
        if (list1_->item(i)->text() == stored_) return;
    MsgBox(QStringLiteral("原设置的印章在印章列表中没有找到，可能该印章已经停止使用，请选择新的印章！"), vbInformation, kTitle);
}

void frm用印设置::List1_Click(int index) {
    if (index < 0) return;
    const auto chosen = [&] {
        EditedRecord::Of(list1_)->Show(list1_->model()->index(index, 0));
        list1_->setCurrentRow(index);
    };
    if (index == 0) {
        text1_->clear();
        image1_->clear();
        image1_->hide();
        chosen();
        return;
    }
    QListWidgetItem* item = list1_->item(index);
    // The picture is read before the choice shows.
    const QByteArray bytes = LoadPicture(item->data(Qt::UserRole).toLongLong());
    text1_->setText(item->text());
    const int w = MmToPx(this, item->data(Qt::UserRole + 2).toDouble() * 10);
    const int h = MmToPx(this, item->data(Qt::UserRole + 1).toDouble() * 10);
    image1_->resize(w, h);
    const QRect inner = picture1_->contentsRect();
    image1_->move(inner.x() + (inner.width() - w) / 2, inner.y() + (inner.height() - h) / 2);
    QPixmap picture;
    if (bytes.size() >= kMinPictureBytes) picture.loadFromData(bytes);
    if (picture.isNull()) image1_->clear();  // an unreadable picture leaves the preview empty
    else image1_->setPixmap(picture);
    image1_->show();
    chosen();
}

void frm用印设置::ReportMissingOwner() {
    const QString what = owner_ == Owner::ContractRoute ? QStringLiteral("路径编号为“%1”的合同会签路径")
                                                        : QStringLiteral("文件编号为“%1”的行政文件");
    MsgBox(QStringLiteral("没有找到") + what.arg(key_) + QStringLiteral("，用印设置没有保存！"), vbExclamation, kTitle);
}

// The choice is stored only over the seal the dialog read for the owner, and only a seal
// still in use. When another chose meanwhile, or the seal chosen was ended meanwhile,
// nothing is stored: it is said, and the dialog shows the seals in use and the owner's
// seal as stored now, to choose again.
void frm用印设置::Command1_Click() {
    if (!ownerFound_) {
        ReportMissingOwner();
        Unload();
        return;
    }
    const QString chosen = text1_->text();
    if (chosen != stored_) {
        switch (SetSealName(owner_, key_, stored_, chosen)) {
        case SealChoice::Saved: break;
        case SealChoice::OwnerGone:
            ReportMissingOwner();
            Unload();
            return;
        case SealChoice::ChangedMeanwhile:
            SayChangedMeanwhile(kTitle);
            FillSeals(ActiveSeals());
            ReadKey();
            return;
        case SealChoice::SealNotInUse:
            MsgBox(QStringLiteral("印章“%1”已经停止使用或已不存在，用印设置没有保存，请选择新的印章！").arg(chosen), vbInformation,
                   kTitle);
            FillSeals(ActiveSeals());
            ReadKey();
            return;
        }
    }
    MsgBox(Caption() + QStringLiteral("成功！"), vbInformation, kTitle);
    Unload();
}
