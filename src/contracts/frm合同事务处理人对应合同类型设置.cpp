#include "contracts/frm合同事务处理人对应合同类型设置.h"

#include "common/TreeView.h"
#include "contracts/ContractTypeData.h"

#include <QPushButton>

REGISTER_SCREEN(frm合同事务处理人对应合同类型设置, ScreenKind::Separate);

namespace {
const QString kTypePrefix = QStringLiteral("LX");

// The category roots, in tree order; a type of any other category hangs under the last.
struct Root {
    const char* key;
    const char* text;
    const char* category;
};
const Root kRoots[] = {{"FKHT", "付款合同", "付款合同"}, {"SKHT", "收款合同", "收款合同"}, {"QTHT", "其他合同", nullptr}};

bool IsType(const QTreeWidgetItem* node) { return node && TreeView::Key(node).startsWith(kTypePrefix); }
}

frm合同事务处理人对应合同类型设置::frm合同事务处理人对应合同类型设置()
    : DeptListDialog({.windowTitle = QStringLiteral("合同事务处理人对应合同类型设置"),
                      .listCaption = QStringLiteral("合同类型"),
                      .columnHeader = QStringLiteral("合同类型"),
                      .deleteEnding = QStringLiteral(" 这个合同类型？"),
                      .table = {.table = QStringLiteral("合同事务处理人合同类型授权"),
                                .keyColumn = QStringLiteral("处理人ID"),
                                .codeColumn = QStringLiteral("合同类型"),
                                .openRowsOnly = true,
                                .integerKey = true,
                                .startDateColumn = QStringLiteral("开始日期"),
                                .lookupTable = QStringLiteral("合同类型"),
                                .lookupCode = QStringLiteral("合同类型编号"),
                                .lookupName = QStringLiteral("合同类型"),
                                // A contract type never ends: a type picked goes while it is stored.
                                .lookupEnds = false,
                                .parentTable = QStringLiteral("合同事务处理人"),
                                .parentColumn = QStringLiteral("ID")},
                      .rootImage = 1,
                      .childImage = 2,
                      .treeButtons = {QStringLiteral("确定"), QStringLiteral("取消"), QStringLiteral("全部付款"),
                                      QStringLiteral("全部收款"), QStringLiteral("全部其他")},
                      .parentGone = QStringLiteral("该合同事务处理人已不存在")}) {}

void frm合同事务处理人对应合同类型设置::LoadTree() { 合同类型列表(); }

// The types are read before the tree changes; the tree is made anew each time it is
// shown, the node selected and the categories opened kept where they still exist.
void frm合同事务处理人对应合同类型设置::合同类型列表() {
    const QList<ContractTypeData::ContractType> types = ContractTypeData::LoadTypesByCategory();
    const QString selected = tree_->SelectedItem() ? TreeView::Key(tree_->SelectedItem()) : QString();
    QStringList open;
    for (const Root& root : kRoots)
        if (const QTreeWidgetItem* n = tree_->Node(QString::fromUtf8(root.key)); n && n->isExpanded()) open << QString::fromUtf8(root.key);
    tree_->ClearNodes();
    for (const Root& root : kRoots) tree_->Add(QString(), tvwLast, QString::fromUtf8(root.key), QString::fromUtf8(root.text), QStringLiteral("1"));
    for (const ContractTypeData::ContractType& t : types) {
        QString parent = QString::fromUtf8(kRoots[2].key);
        for (const Root& root : kRoots)
            if (root.category && t.category == QString::fromUtf8(root.category)) parent = QString::fromUtf8(root.key);
        tree_->Add(parent, tvwChild, kTypePrefix + QLatin1Char(' ') + t.code, t.code + QLatin1Char(' ') + t.name, QStringLiteral("2"));
    }
    for (const QString& key : open)
        if (QTreeWidgetItem* n = tree_->Node(key)) n->setExpanded(true);
    if (QTreeWidgetItem* n = selected.isEmpty() ? nullptr : tree_->Node(selected)) tree_->SelectNode(n);
}

bool frm合同事务处理人对应合同类型设置::无重复(const QString& text) const { return !Entries().contains(text); }

// "确定" writes a type, never a category, and never one the list holds already.
bool frm合同事务处理人对应合同类型设置::Accepts(const QTreeWidgetItem* node) const {
    return IsType(node) && 无重复(node->text(0));
}

// "全部付款", "全部收款", "全部其他": every type of the category not listed yet, the first
// into an empty last row, the others into new rows.
void frm合同事务处理人对应合同类型设置::TreeButton_Click(int index) {
    const int rootIndex = index - 2;
    if (rootIndex < 0 || rootIndex >= int(std::size(kRoots))) return;
    if (QTreeWidgetItem* root = tree_->Node(QString::fromUtf8(kRoots[rootIndex].key))) {
        for (int i = 0; i < root->childCount(); ++i) {
            const QTreeWidgetItem* node = root->child(i);
            if (IsType(node) && 无重复(node->text(0))) AppendEntry(node->text(0));
        }
    }
    // The cell button is put away until the next "添加".
    cellButton_->setVisible(false);
    cellButtonInUse_ = false;
    ShowTree(false);
}
