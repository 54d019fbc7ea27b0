#include "common/DeptPostTree.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidgetItemIterator>
#include <QVector>

#include "common/DeptPostTreeData.h"
#include "common/MsgBox.h"
#include "db/Sql.h"

namespace {
const char kInstanceProperty[] = "deptPostTreeInstance";
const QString kPositionImage = QStringLiteral("2");
const QString kLoaded = QStringLiteral("OK");

QString ImageKey(int image) { return QString::number(image == 2 ? 2 : 1); }

// The instance that drives a tree, if any.
DeptPostTree* InstanceOf(TreeView* tree) {
    if (!tree) return nullptr;
    return qobject_cast<DeptPostTree*>(tree->property(kInstanceProperty).value<QObject*>());
}
}

DeptPostTree::DeptPostTree(TreeView* tree, QObject* parent) : QObject(parent ? parent : tree), tree_(tree) {
    if (!tree_) return;
    tree_->setProperty(kInstanceProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    connect(tree_, &TreeView::NodeClick, this, &DeptPostTree::OnNodeClick);
    connect(tree_, &TreeView::NodeCheck, this, &DeptPostTree::OnNodeCheck);
}

DeptPostTree::~DeptPostTree() {
    if (tree_ && InstanceOf(tree_) == this) tree_->setProperty(kInstanceProperty, QVariant());
}

// Default pictures (1 a department, 2 a position) unless the screen set its own, and
// the check boxes the tree's options ask for.
void DeptPostTree::PrepareTree(TreeView* tree, bool checkBoxes) {
    if (!tree) return;
    QStyle* style = QApplication::style();
    if (!tree->HasImage(QStringLiteral("1")) && style) tree->SetImage(QStringLiteral("1"), style->standardIcon(QStyle::SP_DirIcon));
    if (!tree->HasImage(kPositionImage) && style) tree->SetImage(kPositionImage, style->standardIcon(QStyle::SP_FileIcon));
    if (checkBoxes && !tree->CheckBoxes()) tree->SetCheckBoxes(true);
}

// A department occurs once in the build: the first row of a code wins. Children are
// indexed by superior, each list in list order.
void DeptPostTree::IndexChildren() {
    unique_.clear();
    children_.clear();
    QSet<QString> seen;
    seen.reserve(departments_.size());
    unique_.reserve(departments_.size());
    for (int i = 0; i < departments_.size(); ++i) {
        const QString& code = departments_[i].code;
        if (seen.contains(code)) continue;
        seen.insert(code);
        unique_.append(i);
        children_[departments_[i].superior].append(i);
    }
}

// Depth first below the given parents, without recursion (chains may be deep). A
// department already in the tree is passed over; so is anything that cannot be
// reached from the parent, such as a circle of superiors.
void DeptPostTree::AddSubtrees(QTreeWidgetItem* parent1, QTreeWidgetItem* parent2, const QString& code) {
    TreeView* second = (options.secondTree && options.secondTree != tree_) ? options.secondTree.data() : nullptr;
    struct Frame {
        QTreeWidgetItem* p1;
        QTreeWidgetItem* p2;
        const QList<int>* kids;
        int next;
    };
    auto childrenOf = [this](const QString& c) -> const QList<int>* {
        auto it = children_.constFind(c);
        return it == children_.constEnd() ? nullptr : &it.value();
    };
    const QList<int>* first = childrenOf(code);
    if (!first) return;
    const QString image = ImageKey(options.childImage);
    QVector<Frame> stack;
    stack.append(Frame{parent1, parent2, first, 0});
    while (!stack.isEmpty()) {
        Frame& top = stack.last();
        if (top.next >= top.kids->size()) {
            stack.removeLast();
            continue;
        }
        const DepartmentEntry& e = departments_[top.kids->at(top.next++)];
        const QString key = DepartmentKey(e.code);
        if (tree_->Exists(key)) continue;
        const QString text = e.code + QLatin1Char(' ') + e.name;
        QTreeWidgetItem* n1 = tree_->AddNode(top.p1, key, text, image);
        if (!n1) continue;
        added_.append(key);
        QTreeWidgetItem* n2 = (second && top.p2) ? second->AddNode(top.p2, key, text, image) : nullptr;
        if (const QList<int>* kids = childrenOf(e.code)) stack.append(Frame{n1, n2, kids, 0});  // invalidates top
    }
}

bool DeptPostTree::LoadDepartments() {
    if (!tree_) return false;
    QList<DepartmentEntry> rows;
    try {
        rows = DeptPostData::ReadDepartments(options.superiorRule, options.order, options.excludedDepartments);
    } catch (const DbError& e) {
        if (options.superiorRule != OpenSuperior) throw;
        qWarning("department tree: the department query failed: %s", qPrintable(e.description));
        departments_.clear();
        IndexChildren();
        return false;
    }
    if (options.cleanNames)
        for (DepartmentEntry& e : rows) e.name.remove(QStringLiteral("\r\n"));
    departments_ = std::move(rows);
    IndexChildren();

    TreeView* second = (options.secondTree && options.secondTree != tree_) ? options.secondTree.data() : nullptr;
    if (tree_->Count() == 0) added_.clear();
    PrepareTree(tree_, options.checkBoxes);
    if (second) {
        DeptPostTree* other = InstanceOf(second);
        PrepareTree(second, other && other->options.checkBoxes);
    }

    const QString rootImage = ImageKey(options.rootImage);
    auto addRoot = [&](const DepartmentEntry& e) {
        const QString key = DepartmentKey(e.code);
        if (tree_->Exists(key)) return;
        const QString text = e.code + QLatin1Char(' ') + e.name;
        QTreeWidgetItem* n1 = tree_->AddNode(nullptr, key, text, rootImage);
        if (!n1) return;
        added_.append(key);
        QTreeWidgetItem* n2 = second ? second->AddNode(nullptr, key, text, rootImage) : nullptr;
        AddSubtrees(n1, n2, e.code);
    };
    if (options.excludedDepartments.isEmpty()) {
        // Departments without a superior at the top, each followed by its subtree.
        const auto roots = children_.constFind(QString());
        if (roots != children_.constEnd())
            for (int i : roots.value()) addRoot(departments_[i]);
    } else {
        // Every department of the list once: one not yet placed under its superior
        // stands at the top with its subtree.
        for (int i : std::as_const(unique_)) addRoot(departments_[i]);
    }

    if (options.positionNodes == AllPositionsAtOnce) AddAllPositions();

    if (options.expandFirstNode) {
        for (TreeView* t : {tree_.data(), second})
            if (t && t->Count() >= 2 && t->topLevelItemCount() > 0) t->topLevelItem(0)->setExpanded(true);
    }
    return true;
}

void DeptPostTree::AddChildDepartments(const QString& code) {
    if (!tree_) return;
    TreeView* second = (options.secondTree && options.secondTree != tree_) ? options.secondTree.data() : nullptr;
    QTreeWidgetItem* p1 = tree_->Node(DepartmentKey(code));
    if (!p1) return;
    AddSubtrees(p1, second ? second->Node(DepartmentKey(code)) : nullptr, code);
}

bool DeptPostTree::ReloadDepartments() {
    if (!tree_) return false;
    tree_->ClearNodes();
    if (options.secondTree && options.secondTree != tree_) options.secondTree->ClearNodes();
    const bool ok = LoadDepartments();
    if (tree_->topLevelItemCount() > 0) tree_->SelectNode(tree_->topLevelItem(0));
    if (QWidget* w = tree_->window()) w->unsetCursor();
    return ok;
}

QString DeptPostTree::PositionNodeText(const QString& code, const QString& name, const QString& holder) const {
    switch (options.positionText) {
    case PostNameHolder: return name + QLatin1Char(' ') + holder;
    case PostCodeName: return code + QLatin1Char(' ') + name;
    case PostCodeNameHolder: return code + QLatin1Char(' ') + name + QLatin1Char(' ') + holder;
    case PostName: break;
    }
    return name;
}

namespace {
bool WithHolder(DeptPostTree::PositionText t) {
    return t == DeptPostTree::PostNameHolder || t == DeptPostTree::PostCodeNameHolder;
}
}

void DeptPostTree::AddPositions(const QString& departmentKey) {
    if (!tree_) return;
    QTreeWidgetItem* node = tree_->Node(departmentKey);
    if (!node || !departmentKey.startsWith(QLatin1Char('$'))) return;
    const auto rows = DeptPostData::ReadPositions(departmentKey.mid(1), WithHolder(options.positionText));
    for (const DeptPostData::PositionRow& r : rows) {
        const QString key = PositionKey(r.code);
        if (tree_->AddNode(node, key, PositionNodeText(r.code, r.name, r.holder), kPositionImage)) added_.append(key);
    }
    TreeView::SetTag(node, kLoaded);
}

void DeptPostTree::AddAllPositions() {
    if (!tree_) return;
    const auto rows = DeptPostData::ReadAllPositions(WithHolder(options.positionText));
    for (const DeptPostData::PositionRow& r : rows) {
        QTreeWidgetItem* node = tree_->Node(DepartmentKey(r.department));
        if (!node) continue;
        const QString key = PositionKey(r.code);
        if (tree_->AddNode(node, key, PositionNodeText(r.code, r.name, r.holder), kPositionImage)) added_.append(key);
    }
}

void DeptPostTree::CascadeCheck(QTreeWidgetItem* node) {
    if (!node) return;
    auto* tree = qobject_cast<TreeView*>(node->treeWidget());
    if (!tree) return;
    const bool on = TreeView::Checked(node);
    QVector<QTreeWidgetItem*> stack;
    for (int i = node->childCount() - 1; i >= 0; --i) stack.append(node->child(i));
    while (!stack.isEmpty()) {
        QTreeWidgetItem* item = stack.takeLast();
        tree->SetChecked(item, on);
        for (int i = item->childCount() - 1; i >= 0; --i) stack.append(item->child(i));
    }
}

QStringList DeptPostTree::AddedKeys() const {
    QStringList keys;
    if (!tree_) return keys;
    keys.reserve(added_.size());
    for (const QString& k : added_)
        if (tree_->Exists(k)) keys.append(k);
    return keys;
}

QList<QTreeWidgetItem*> DeptPostTree::CheckedNodes() const {
    QList<QTreeWidgetItem*> nodes;
    if (!tree_) return nodes;
    for (QTreeWidgetItemIterator it(tree_.data()); *it; ++it)
        if (TreeView::Checked(*it)) nodes.append(*it);
    return nodes;
}

QString DeptPostTree::Code(const QTreeWidgetItem* node) { return TreeView::Key(node).mid(1); }

QString DeptPostTree::Name(const QTreeWidgetItem* node) {
    if (!node) return QString();
    const QString text = node->text(0);
    const int blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : text.mid(blank + 1);
}

bool DeptPostTree::IsDepartment(const QTreeWidgetItem* node) { return TreeView::Key(node).startsWith(QLatin1Char('$')); }
bool DeptPostTree::IsPosition(const QTreeWidgetItem* node) { return TreeView::Key(node).startsWith(QLatin1Char('G')); }

void DeptPostTree::OnNodeClick(QTreeWidgetItem* node) {
    if (node && options.positionNodes == PositionsOnFirstClick && IsDepartment(node) && TreeView::Tag(node).isEmpty()) {
        try {
            AddPositions(TreeView::Key(node));
        } catch (const DbError& e) {
            // The tag stays empty, so the next click tries again.
            MsgBox(QStringLiteral("错误号：") + e.number + QStringLiteral("\n错误描述：") + e.description, vbExclamation,
                   QStringLiteral("提示"));
        }
    }
    emit NodeClick(node);
}

void DeptPostTree::OnNodeCheck(QTreeWidgetItem* node) {
    if (node && options.cascadeChecks && node->childCount() > 0) CascadeCheck(node);
    emit NodeCheck(node);
}
