#include "common/DeptPostTree.h"
#include "common/Errors.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QStringBuilder>
#include <QStyle>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>
#include <QVector>
#include <optional>
#include <QHash>
#include <QSet>
#include <vector>

#include "common/DeptPostTreeData.h"
#include "common/MsgBox.h"
#include "db/Sql.h"

namespace {
const char kInstanceProperty[] = "deptPostTreeInstance";
const QString kPositionImage = QStringLiteral("2");
const QString kLoaded = QStringLiteral("OK");

QString ImageKey(int image) { return QString::number(image == 2 ? 2 : 1); }

// A department node's text: its code, a blank and its name.
QString DepartmentText(const DeptPostData::DepartmentEntry& e) { return e.code % QLatin1Char(' ') % e.name; }

// The instance that drives a tree, if any.
DeptPostTree* InstanceOf(TreeView* tree) {
    if (!tree) return nullptr;
    return qobject_cast<DeptPostTree*>(tree->property(kInstanceProperty).value<QObject*>());
}
}

// The department list indexed for the build, by position in the list. A code that the
// list gives more than once counts by the one row it stands under (IndexRows).
struct DeptPostTree::Index {
    std::vector<int> unique;  // the row each code stands by, in the list order of its first row
    std::vector<int> roots;   // of those, the rows without a superior
    // The rows whose superior is row r, in list order: kids[start[r]] … kids[start[r + 1] - 1].
    std::vector<int> start, kids;
    std::vector<int> superior;  // the row of each row's superior; -1 when it has none in the list
    // For deferred subtrees, where a whole build with the same rows and exclusions places
    // each row: the row it stands under (-1 at the top, -2 not shown), and how many
    // departments stand below it.
    std::vector<int> up;
    std::vector<int> below;
    QHash<QString, int> row;  // code -> the row it stands by
    int ChildCount(int r) const { return start[size_t(r) + 1] - start[size_t(r)]; }
};

DeptPostTree::DeptPostTree(TreeView* tree, QObject* parent)
    : QObject(parent ? parent : tree), tree_(tree), index_(std::make_unique<Index>()) {
    if (!tree_) return;
    tree_->setProperty(kInstanceProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    connect(tree_, &TreeView::NodeClick, this, &DeptPostTree::OnNodeClick);
    connect(tree_, &TreeView::NodeCheck, this, &DeptPostTree::OnNodeCheck);
    // The tree may be destroyed before this helper (also when the helper is its child):
    // forget it while it is still whole.
    connect(tree_, &TreeView::Destroying, this, [this] {
        if (tree_ && InstanceOf(tree_) == this) tree_->setProperty(kInstanceProperty, QVariant());
        tree_ = nullptr;
    });
}

DeptPostTree::~DeptPostTree() {
    if (tree_ && InstanceOf(tree_) == this) tree_->setProperty(kInstanceProperty, QVariant());
    if (tree_ && filler_) tree_->SetChildFiller({}, {});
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

// A department occurs once in the build. Of its rows (links that tie give several) it
// stands under the first whose superior the tree shows, as a walk from the top-level
// departments through every row would place it; a department none of whose superiors
// is shown counts by its first row. Children are indexed by superior, each list in list
// order. Linear in the number of rows when no department comes twice.
void DeptPostTree::IndexChildren() { IndexRows(departments_, *index_); }

namespace {
// For the departments that come more than once: the row each stands under.
//   first: the first row of each code, list order; next[r]: the next row of r's code
//   (-1 after its last); up[r]: the first row of r's superior code, -2 for no superior,
//   -1 for a superior not in the list. choice[f]: the row chosen for the code whose
//   first row is f (f itself on entry).
void ChooseAmongTies(const std::vector<int>& first, const std::vector<int>& next, const std::vector<int>& up,
                     std::vector<int>& choice) {
    const size_t n = up.size();
    std::vector<int> tied;
    for (int f : first)
        if (next[size_t(f)] >= 0) tied.push_back(f);
    if (tied.empty()) return;

    // The departments some walk through any of the rows reaches from the top.
    std::vector<int> start(n + 1, 0), below;
    for (size_t r = 0; r < n; ++r)
        if (up[r] >= 0) ++start[size_t(up[r]) + 1];
    for (size_t r = 0; r < n; ++r) start[r + 1] += start[r];
    below.assign(size_t(start[n]), 0);
    {
        std::vector<int> at(start.begin(), start.end() - 1);
        for (size_t r = 0; r < n; ++r) {
            if (up[r] < 0) continue;
            below[size_t(at[size_t(up[r])]++)] = int(r);
        }
    }
    std::vector<int> codeOf(n, -1);
    for (int f : first)
        for (int r = f; r >= 0; r = next[size_t(r)]) codeOf[size_t(r)] = f;
    std::vector<char> shown(n, 0);
    std::vector<int> queue;
    for (size_t r = 0; r < n; ++r)
        if (up[r] == -2 && !shown[size_t(codeOf[r])]) {
            shown[size_t(codeOf[r])] = 1;
            queue.push_back(codeOf[r]);
        }
    for (size_t k = 0; k < queue.size(); ++k)
        for (int j = start[size_t(queue[k])]; j < start[size_t(queue[k]) + 1]; ++j) {
            const int c = codeOf[size_t(below[size_t(j)])];
            if (!shown[size_t(c)]) {
                shown[size_t(c)] = 1;
                queue.push_back(c);
            }
        }

    // First guess: the first row whose superior can be shown at all.
    for (int f : tied) {
        if (!shown[size_t(f)]) continue;
        for (int r = f; r >= 0; r = next[size_t(r)])
            if (up[size_t(r)] == -2 || (up[size_t(r)] >= 0 && shown[size_t(up[size_t(r)])])) {
                choice[size_t(f)] = r;
                break;
            }
    }
    // Superiors that can be shown may still hang off one another in a circle. Each
    // department that comes twice moves to an earlier row whose superior is in the tree
    // and not below it (or, not in the tree itself, to the first row that puts it
    // there), until none moves: the tree only grows and each move goes to an earlier
    // row, so this ends; every department that can be shown then is.
    enum Walk { Below, Reached, Unreached };
    const size_t codes = first.size();
    const auto walk = [&](int from, int self) {
        size_t steps = 0;
        for (int k = from;;) {
            if (k == self) return Below;
            const int p = up[size_t(choice[size_t(k)])];
            if (p == -2) return Reached;
            if (p == -1 || ++steps > codes) return Unreached;
            k = p;
        }
    };
    for (bool moved = true; moved;) {
        moved = false;
        for (int f : tied) {
            if (!shown[size_t(f)]) continue;
            const bool placed = walk(f, -1) == Reached;
            for (int r = f; r >= 0; r = next[size_t(r)]) {
                if (placed && r == choice[size_t(f)]) break;
                const int p = up[size_t(r)];
                if (p == -2 || (p >= 0 && walk(p, f) == Reached)) {
                    if (choice[size_t(f)] != r) {
                        choice[size_t(f)] = r;
                        moved = true;
                    }
                    break;
                }
            }
        }
    }
}
}

void DeptPostTree::IndexRows(const QList<DepartmentEntry>& departments_, Index& x) {
    const int n = int(departments_.size());
    x.unique.clear();
    x.roots.clear();
    x.row.clear();
    x.up.clear();
    x.below.clear();
    x.unique.reserve(size_t(n));
    x.row.reserve(n);
    // The rows of each code, chained from its first row.
    std::vector<int> next(size_t(n), -1), last(size_t(n), -1);
    bool repeats = false;
    for (int i = 0; i < n; ++i) {
        const auto at = x.row.constFind(departments_[i].code);
        if (at == x.row.constEnd()) {
            x.row.insert(departments_[i].code, i);
            x.unique.push_back(i);
            last[size_t(i)] = i;
        } else {
            next[size_t(last[size_t(*at)])] = i;
            last[size_t(*at)] = i;
            repeats = true;
        }
    }
    if (repeats) {
        std::vector<int> up(size_t(n), -1);
        for (int i = 0; i < n; ++i) {
            const QString& code = departments_[i].superior;
            if (code.isEmpty()) up[size_t(i)] = -2;
            else if (const auto at = x.row.constFind(code); at != x.row.constEnd()) up[size_t(i)] = *at;
        }
        std::vector<int> choice(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) choice[size_t(i)] = i;
        ChooseAmongTies(x.unique, next, up, choice);
        for (int& f : x.unique) {
            f = choice[size_t(f)];
            x.row[departments_[f].code] = f;
        }
    }
    // Each department under the row its superior's code stands by; one whose superior
    // is not in the list is not reachable.
    std::vector<int>& superior = x.superior;
    superior.assign(size_t(n), -1);
    x.start.assign(size_t(n) + 1, 0);
    for (int i : x.unique) {
        const QString& code = departments_[i].superior;
        if (code.isEmpty()) {
            x.roots.push_back(i);
            continue;
        }
        const auto at = x.row.constFind(code);
        if (at == x.row.constEnd()) continue;
        superior[size_t(i)] = *at;
        ++x.start[size_t(*at) + 1];
    }
    for (int r = 0; r < n; ++r) x.start[size_t(r) + 1] += x.start[size_t(r)];
    x.kids.assign(size_t(x.start[size_t(n)]), 0);
    std::vector<int> fill(x.start.begin(), x.start.end() - 1);
    for (int i : x.unique)
        if (superior[size_t(i)] >= 0) x.kids[size_t(fill[size_t(superior[size_t(i)])]++)] = i;
}

// Depth first below the given parents, without recursion (chains may be deep). A
// department already in the tree is passed over; so is anything that cannot be
// reached from the parent, such as a circle of superiors.
void DeptPostTree::AddSubtrees(TreeView::Batch& batch1, TreeView::Batch* batch2, QTreeWidgetItem* parent1,
                               QTreeWidgetItem* parent2, int entry) {
    const Index& x = *index_;
    struct Frame {
        QTreeWidgetItem* p1;
        QTreeWidgetItem* p2;
        int next, end;  // the children still to add: x.kids[next] … x.kids[end - 1]
    };
    if (x.ChildCount(entry) == 0) return;
    const QString image = ImageKey(options.childImage);
    std::vector<Frame> stack;
    stack.push_back(Frame{parent1, parent2, x.start[size_t(entry)], x.start[size_t(entry) + 1]});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.end) {
            stack.pop_back();
            continue;
        }
        const int i = x.kids[size_t(top.next++)];
        const DepartmentEntry& e = departments_[i];
        const QString key = DepartmentKey(e.code);
        const QString text = DepartmentText(e);
        QTreeWidgetItem* n1 = batch1.Add(top.p1, key, text, image);
        if (!n1) continue;  // already in the tree
        added_.append(key);
        QTreeWidgetItem* n2 = (batch2 && top.p2) ? batch2->Add(top.p2, key, text, image) : nullptr;
        if (x.ChildCount(i) > 0) stack.push_back(Frame{n1, n2, x.start[size_t(i)], x.start[size_t(i) + 1]});  // invalidates top
    }
}

// A deferred build's placing kept for the departments made later: each row's place
// (Place) and how many departments stand below it; the tree's filler set. Linear.
void DeptPostTree::KeepPlaced(std::vector<int> parent, const std::vector<int>& order) {
    Index& x = *index_;
    x.below.assign(parent.size(), 0);
    for (size_t k = order.size(); k-- > 0;) {
        const int r = order[k];
        if (const int p = parent[size_t(r)]; p >= 0) x.below[size_t(p)] += 1 + x.below[size_t(r)];
    }
    x.up = std::move(parent);
    tree_->SetChildFiller([this](QTreeWidgetItem* node) { AddChildren(node); },
                          [this](const QString& key) { return SuperiorNode(key); });
    filler_ = true;
}

// The filler of deferred subtrees: the departments right under a department node, in
// list order, each of them waiting with its own.
void DeptPostTree::AddChildren(QTreeWidgetItem* node) {
    const Index& x = *index_;
    const auto at = x.row.constFind(Code(node));
    if (!tree_ || at == x.row.constEnd()) return;
    const QString image = ImageKey(options.childImage);
    TreeView::Batch batch(tree_);
    if (size_t(*at) >= x.up.size()) return;
    for (int j = x.start[size_t(*at)]; j < x.start[size_t(*at) + 1]; ++j) {
        const int i = x.kids[size_t(j)];
        if (x.up[size_t(i)] != *at) continue;  // left out, or placed elsewhere
        const DepartmentEntry& e = departments_[i];
        const QString key = DepartmentKey(e.code);
        QTreeWidgetItem* child = batch.Add(node, key, DepartmentText(e), image);
        if (!child) continue;  // already in the tree
        added_.append(key);
        tree_->DeferChildren(child, x.below[size_t(i)]);
    }
}

// The node under which a department that is not made yet belongs: its superiors are
// made from the nearest one in the tree down to its own. Nothing for a key that is no
// department of the build, or one the build does not reach.
QTreeWidgetItem* DeptPostTree::SuperiorNode(const QString& key) {
    const Index& x = *index_;
    if (!tree_ || !key.startsWith(QLatin1Char('$'))) return nullptr;
    const auto at = x.row.constFind(key.mid(1));
    if (at == x.row.constEnd() || size_t(*at) >= x.up.size() || x.up[size_t(*at)] == -2) return nullptr;
    std::vector<int> chain;  // the superiors in the build, nearest first, up to the first one made
    for (int r = x.up[size_t(*at)]; r >= 0; r = x.up[size_t(r)]) {
        chain.push_back(r);
        if (tree_->MadeNode(DepartmentKey(departments_[r].code))) break;
    }
    if (chain.empty()) return nullptr;
    for (size_t k = chain.size() - 1; k > 0; --k)
        if (QTreeWidgetItem* made = tree_->MadeNode(DepartmentKey(departments_[chain[k]].code))) tree_->FillChildren(made);
    return tree_->MadeNode(DepartmentKey(departments_[chain.front()].code));
}

std::optional<QList<DeptPostTree::DepartmentEntry>> DeptPostTree::ReadRows() {
    failure_.reset();
    try {
        return DeptPostData::ReadDepartments(options.superiorRule, options.order, options.excludedDepartments);
    } catch (const DbError& e) {
        if (options.superiorRule != OpenSuperior) throw;
        qWarning("department tree: the department query failed: %s", qPrintable(e.description));
        failure_ = e;
        return std::nullopt;
    }
}

bool DeptPostTree::LoadDepartments() {
    if (!tree_) return false;
    std::optional<QList<DepartmentEntry>> read = ReadRows();
    if (!read) {
        departments_.clear();
        IndexChildren();
        shownCount_ = -1;
        return false;
    }
    return Build(std::move(*read));
}

void DeptPostTree::LoadDepartments(QList<DepartmentEntry> rows) {
    if (!tree_) return;
    failure_.reset();
    Build(std::move(rows));
}

bool DeptPostTree::Build(QList<DepartmentEntry> rows) {
    refreshedCount_ = -1;
    shownCount_ = -1;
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

    const bool defer = options.deferSubtrees && !second && options.positionNodes != AllPositionsAtOnce;
    if (defer) {
        std::vector<int> parent, order;
        Place(std::vector<char>(size_t(departments_.size()), 0), parent, order);
        KeepPlaced(std::move(parent), order);
    }

    const QString rootImage = ImageKey(options.rootImage);
    if (!defer) tree_->ReserveKeys(int(index_->unique.size()));
    if (second) second->ReserveKeys(int(index_->unique.size()));
    if (!defer) added_.reserve(added_.size() + qsizetype(index_->unique.size()));
    {
        // The nodes are made apart from the views and shown in one step.
        TreeView::Batch batch1(tree_);
        std::optional<TreeView::Batch> batch2;
        if (second) batch2.emplace(second);
        auto addRoot = [&](int i) {
            if (defer && index_->up[size_t(i)] != -1) return;  // made when its superior opens
            const DepartmentEntry& e = departments_[i];
            const QString key = DepartmentKey(e.code);
            const QString text = DepartmentText(e);
            QTreeWidgetItem* n1 = batch1.Add(nullptr, key, text, rootImage);
            if (!n1) return;  // already in the tree
            added_.append(key);
            QTreeWidgetItem* n2 = batch2 ? batch2->Add(nullptr, key, text, rootImage) : nullptr;
            if (!defer) AddSubtrees(batch1, batch2 ? &*batch2 : nullptr, n1, n2, i);
            else tree_->DeferChildren(n1, index_->below[size_t(i)]);
        };
        if (options.excludedDepartments.isEmpty()) {
            // Departments without a superior at the top, each followed by its subtree.
            for (int i : index_->roots) addRoot(i);
        } else {
            // Every department of the list once: one not yet placed under its superior
            // stands at the top with its subtree.
            for (int i : index_->unique) addRoot(i);
        }
    }

    if (options.positionNodes == AllPositionsAtOnce) AddAllPositions();

    if (options.expandFirstNode) {
        for (TreeView* t : {tree_.data(), second})
            if (t && t->Count() >= 2 && t->topLevelItemCount() > 0) t->topLevelItem(0)->setExpanded(true);
    }
    return true;
}

namespace {
// Moves a node with its subtree (TreeView::MoveNode); the nodes open below it stay open
// where it goes.
bool MoveKeepingOpen(TreeView* tree, QTreeWidgetItem* node, QTreeWidgetItem* up, int index) {
    QList<QTreeWidgetItem*> open, walk;
    for (int i = 0; i < node->childCount(); ++i) walk << node->child(i);
    while (!walk.isEmpty()) {
        QTreeWidgetItem* n = walk.takeLast();
        if (n->isExpanded()) open << n;
        for (int i = 0; i < n->childCount(); ++i) walk << n->child(i);
    }
    if (!tree->MoveNode(node, up, index)) return false;
    for (QTreeWidgetItem* o : std::as_const(open)) o->setExpanded(true);
    return true;
}
}

bool DeptPostTree::ShowExcluding(QList<DepartmentEntry> rows, const QStringList& excluded, bool keepTicks) {
    if (!tree_) return false;
    failure_.reset();
    // The same rows on a tree nobody else built since.
    const bool same = shownCount_ >= 0 && shownCount_ == tree_->Count() && rows == shownRows_;
    options.excludedDepartments = excluded;
    if (!same) {
        shownRows_ = rows;
        if (options.cleanNames)
            for (DepartmentEntry& e : rows) e.name.remove(QStringLiteral("\r\n"));
        departments_ = std::move(rows);
        IndexChildren();
        shownWhole_ = index_->unique.size() == size_t(departments_.size());
    }
    std::vector<int> parent, order;
    if (shownWhole_) {
        // Every department comes once: the list indexed once serves every exclusion, the
        // excluded rows passed over.
        std::vector<char> out(size_t(departments_.size()), 0);
        for (const QString& code : excluded)
            if (const auto at = index_->row.constFind(code); at != index_->row.constEnd()) out[size_t(*at)] = 1;
        Place(out, parent, order);
    } else {
        // A department that comes more than once stands where the rows left decide: those
        // alone are indexed.
        QList<DepartmentEntry> left = shownRows_;
        const QSet<QString> out(excluded.cbegin(), excluded.cend());
        left.removeIf([&](const DepartmentEntry& e) { return out.contains(e.code); });
        if (options.cleanNames)
            for (DepartmentEntry& e : left) e.name.remove(QStringLiteral("\r\n"));
        departments_ = std::move(left);
        IndexChildren();
        Place(std::vector<char>(size_t(departments_.size()), 0), parent, order);
    }
    QStringList ticked;
    if (keepTicks)
        for (const QTreeWidgetItem* node : tree_->TickedNodes())
            if (TreeView::Checked(node)) ticked << TreeView::Key(node);
    const QString selected = TreeView::Key(tree_->SelectedItem());
    // A deferred tree is made anew each time, its top level alone: that costs less than
    // moving what stands in it.
    const bool defer = options.deferSubtrees;
    const bool rebuilt = defer || !same || !MoveInPlace(parent, order);
    int scrolled = 0;
    if (rebuilt) {
        QStringList open;
        for (QTreeWidgetItemIterator it(tree_.data()); *it; ++it)
            if ((*it)->isExpanded()) open << TreeView::Key(*it);
        scrolled = tree_->verticalScrollBar()->value();
        if (defer) BuildDeferred(std::move(parent), order);
        else BuildPlaced(parent, order);
        // Looked up by key, a department still waiting is made first.
        for (const QString& key : std::as_const(ticked))
            if (QTreeWidgetItem* node = tree_->Node(key)) tree_->SetChecked(node, true);
        for (const QString& key : std::as_const(open))
            if (QTreeWidgetItem* node = tree_->Node(key)) node->setExpanded(true);
    } else if (!keepTicks) {
        for (QTreeWidgetItem* node : QList<QTreeWidgetItem*>(tree_->TickedNodes().cbegin(), tree_->TickedNodes().cend()))
            tree_->SetChecked(node, false);
    }
    if (options.expandFirstNode && tree_->Count() >= 2 && tree_->topLevelItemCount() > 0) tree_->topLevelItem(0)->setExpanded(true);
    if (QTreeWidgetItem* node = tree_->Node(selected); node && node != tree_->SelectedItem()) tree_->SelectNode(node);
    if (rebuilt && scrolled > 0) {
        // The view where the user left it: laid out at once, so that it can scroll there.
        tree_->doItemsLayout();
        tree_->verticalScrollBar()->setValue(scrolled);
    }
    shownCount_ = tree_->Count();
    return rebuilt;
}

// As a build places them, the rows marked out left out: without exclusions the
// departments without a superior, each with its subtree; with them, every department in
// list order that is not placed yet, with its subtree (Build, AddSubtrees). Linear.
void DeptPostTree::Place(const std::vector<char>& out, std::vector<int>& parent, std::vector<int>& order) const {
    const Index& x = *index_;
    parent.assign(size_t(departments_.size()), -2);
    order.clear();
    order.reserve(x.unique.size());
    std::vector<std::pair<int, int>> stack;  // a row and the place of its next child in kids
    for (int root : options.excludedDepartments.isEmpty() ? x.roots : x.unique) {
        if (out[size_t(root)] || parent[size_t(root)] != -2) continue;
        parent[size_t(root)] = -1;
        order.push_back(root);
        stack.assign(1, {root, x.start[size_t(root)]});
        while (!stack.empty()) {
            const int r = stack.back().first;
            const int next = stack.back().second;
            if (next >= x.start[size_t(r) + 1]) {
                stack.pop_back();
                continue;
            }
            ++stack.back().second;
            const int kid = x.kids[size_t(next)];
            if (out[size_t(kid)] || parent[size_t(kid)] != -2) continue;
            parent[size_t(kid)] = r;
            order.push_back(kid);
            stack.push_back({kid, x.start[size_t(kid)]});
        }
    }
}

// The tree emptied and made as placed, in one step.
void DeptPostTree::BuildPlaced(const std::vector<int>& parent, const std::vector<int>& order) {
    refreshedCount_ = -1;
    tree_->ClearNodes();
    added_.clear();
    PrepareTree(tree_, options.checkBoxes);
    tree_->ReserveKeys(int(order.size()));
    added_.reserve(qsizetype(order.size()));
    std::vector<QTreeWidgetItem*> nodes(parent.size(), nullptr);
    const QString rootImage = ImageKey(options.rootImage), childImage = ImageKey(options.childImage);
    TreeView::Batch batch(tree_);
    for (int r : order) {
        const int p = parent[size_t(r)];
        const QString key = DepartmentKey(departments_[r].code);
        nodes[size_t(r)] = batch.Add(p < 0 ? nullptr : nodes[size_t(p)], key, DepartmentText(departments_[r]), p < 0 ? rootImage : childImage);
        if (nodes[size_t(r)]) added_.append(key);
    }
}

// The tree emptied and made as placed with its top level alone; the departments below a
// node are made when it is opened or one of them is looked up.
void DeptPostTree::BuildDeferred(std::vector<int> parent, const std::vector<int>& order) {
    refreshedCount_ = -1;
    tree_->ClearNodes();
    added_.clear();
    PrepareTree(tree_, options.checkBoxes);
    KeepPlaced(std::move(parent), order);
    const Index& x = *index_;
    const QString rootImage = ImageKey(options.rootImage);
    TreeView::Batch batch(tree_);
    for (int r : order) {
        if (x.up[size_t(r)] != -1) continue;
        const QString key = DepartmentKey(departments_[r].code);
        QTreeWidgetItem* node = batch.Add(nullptr, key, DepartmentText(departments_[r]), rootImage);
        if (!node) continue;
        added_.append(key);
        tree_->DeferChildren(node, x.below[size_t(r)]);
    }
}

bool DeptPostTree::MoveInPlace(const std::vector<int>& parent, const std::vector<int>& order) {
    if (options.secondTree && options.secondTree != tree_) return false;
    if (options.positionNodes != NoPositionNodes || options.deferSubtrees) return false;
    const QString rootImage = ImageKey(options.rootImage), childImage = ImageKey(options.childImage);
    const size_t n = parent.size();
    std::vector<QTreeWidgetItem*> nodes(n, nullptr);
    // The parents whose children changed, to be put in list order once all stand.
    std::vector<char> changed(n, 0);
    bool topChanged = false;
    for (int r : order) {
        const int p = parent[size_t(r)];
        QTreeWidgetItem* up = p < 0 ? nullptr : nodes[size_t(p)];
        const QString key = DepartmentKey(departments_[r].code);
        QTreeWidgetItem* node = tree_->MadeNode(key);
        if (!node) {
            node = tree_->AddNode(up, key, DepartmentText(departments_[r]), p < 0 ? rootImage : childImage);
            if (!node) return false;
            added_.append(key);
        } else if (node->parent() != up) {
            const bool wasTop = node->parent() == nullptr;
            if (!MoveKeepingOpen(tree_, node, up, -1)) return false;
            if (wasTop != (up == nullptr)) tree_->SetNodeImage(node, up ? childImage : rootImage);
        } else {
            nodes[size_t(r)] = node;
            continue;
        }
        nodes[size_t(r)] = node;
        if (p < 0) topChanged = true;
        else changed[size_t(p)] = 1;
    }
    // What no longer stands in the tree goes: the excluded departments, and departments
    // the tree no longer reaches, which stand at the top or below those.
    for (const QString& code : options.excludedDepartments)
        if (QTreeWidgetItem* node = tree_->MadeNode(DepartmentKey(code))) tree_->Remove(node);
    for (int i = tree_->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* top = tree_->topLevelItem(i);
        const auto at = index_->row.constFind(Code(top));
        if (at == index_->row.constEnd() || nodes[size_t(*at)] != top || parent[size_t(*at)] != -1) tree_->Remove(top);
    }
    if (tree_->Count() != int(order.size())) return false;
    // The children of each parent that changed, in list order.
    std::vector<int> slot(n, -1);
    std::vector<std::vector<int>> kids;
    std::vector<int> tops;
    for (int r : order) {
        const int p = parent[size_t(r)];
        if (p < 0) {
            if (topChanged) tops.push_back(r);
            continue;
        }
        if (!changed[size_t(p)]) continue;
        if (slot[size_t(p)] < 0) {
            slot[size_t(p)] = int(kids.size());
            kids.emplace_back();
        }
        kids[size_t(slot[size_t(p)])].push_back(r);
    }
    const auto arrange = [&](QTreeWidgetItem* up, const std::vector<int>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            QTreeWidgetItem* want = nodes[size_t(rows[i])];
            QTreeWidgetItem* at = up ? up->child(int(i)) : tree_->topLevelItem(int(i));
            if (at != want && !MoveKeepingOpen(tree_, want, up, int(i))) return false;
        }
        return true;
    };
    if (topChanged && !arrange(nullptr, tops)) return false;
    for (size_t r = 0; r < n; ++r)
        if (changed[r] && slot[r] >= 0 && !arrange(nodes[r], kids[size_t(slot[r])])) return false;
    return true;
}

void DeptPostTree::AddChildDepartments(const QString& code) {
    if (!tree_) return;
    TreeView* second = (options.secondTree && options.secondTree != tree_) ? options.secondTree.data() : nullptr;
    QTreeWidgetItem* p1 = tree_->Node(DepartmentKey(code));
    const auto it = index_->row.constFind(code);
    if (!p1 || it == index_->row.constEnd()) return;
    TreeView::Batch batch1(tree_);
    std::optional<TreeView::Batch> batch2;
    if (second) batch2.emplace(second);
    AddSubtrees(batch1, batch2 ? &*batch2 : nullptr, p1, second ? second->Node(DepartmentKey(code)) : nullptr, *it);
}

bool DeptPostTree::ReloadDepartments() {
    if (!tree_) return false;
    // The departments are read before the tree changes: a read that fails leaves the
    // tree as it was.
    std::optional<QList<DepartmentEntry>> read = ReadRows();
    if (!read) return false;
    tree_->ClearNodes();
    if (options.secondTree && options.secondTree != tree_) options.secondTree->ClearNodes();
    const bool ok = Build(std::move(*read));
    if (tree_->topLevelItemCount() > 0) tree_->SelectNode(tree_->topLevelItem(0));
    if (QWidget* w = tree_->window()) w->unsetCursor();
    return ok;
}

bool DeptPostTree::Refresh() {
    if (!tree_) return false;
    return Refresh(DeptPostData::ReadDepartments(options.superiorRule, options.order, options.excludedDepartments));
}

bool DeptPostTree::Refresh(QList<DepartmentEntry> rows) {
    if (!tree_) return false;
    failure_.reset();
    // What the tree shows besides the departments of the build (positions, and any node
    // the screen added itself), the ticks, the open departments.
    int departments = tree_->Count();
    std::vector<QTreeWidgetItem*> positions, loaded;
    QStringList ticked, open;
    for (QTreeWidgetItemIterator it(tree_.data()); *it; ++it) {
        const QString key = TreeView::Key(*it);
        if (!key.startsWith(QLatin1Char('$'))) {
            --departments;
            if (key.startsWith(QLatin1Char('G')) && (*it)->parent() && TreeView::Tag((*it)->parent()) == kLoaded)
                positions.push_back(*it);
        } else {
            if (TreeView::Tag(*it) == kLoaded) loaded.push_back(*it);
            if ((*it)->isExpanded()) open << key;
        }
        if (TreeView::Checked(*it)) ticked << key;
    }
    QTreeWidgetItem* selected = tree_->SelectedItem();
    if (selected && IsPosition(selected) && selected->parent()) selected = selected->parent();

    if (refreshedCount_ >= 0 && departments == refreshedCount_ && options.positionNodes != AllPositionsAtOnce &&
        rows == refreshedRows_) {
        // The same departments: the positions loaded on a first click are read again at
        // the next one.
        if (options.positionNodes == PositionsOnFirstClick) {
            if (selected != tree_->SelectedItem()) tree_->SelectNode(selected);
            for (QTreeWidgetItem* p : positions) tree_->Remove(p);
            const QSignalBlocker quiet(tree_.data());
            for (QTreeWidgetItem* d : loaded) TreeView::SetTag(d, QString());
        }
        return false;
    }

    const QString selectedKey = selected ? TreeView::Key(selected) : QString();
    tree_->ClearNodes();
    if (options.secondTree && options.secondTree != tree_) options.secondTree->ClearNodes();
    QList<DepartmentEntry> given = rows;
    Build(std::move(rows));
    refreshedRows_ = std::move(given);
    refreshedCount_ = tree_->Count();
    for (const QString& key : std::as_const(ticked))
        if (QTreeWidgetItem* node = tree_->Node(key)) tree_->SetChecked(node, true);
    for (const QString& key : std::as_const(open))
        if (QTreeWidgetItem* node = tree_->Node(key)) node->setExpanded(true);
    if (!selectedKey.isEmpty())
        if (QTreeWidgetItem* node = tree_->Node(selectedKey)) tree_->SelectNode(node);
    return true;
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
    {
        TreeView::Batch batch(tree_);
        for (const DeptPostData::PositionRow& r : rows) {
            const QString key = PositionKey(r.code);
            if (batch.Add(node, key, PositionNodeText(r.code, r.name, r.holder), kPositionImage)) added_.append(key);
        }
    }
    // A tag is no tick: keep the tree from reporting the change as one.
    const QSignalBlocker quiet(tree_.data());
    TreeView::SetTag(node, kLoaded);
}

void DeptPostTree::AddAllPositions() {
    if (!tree_) return;
    const auto rows = DeptPostData::ReadAllPositions(WithHolder(options.positionText));
    // Department nodes by code, gathered once from the tree.
    QHash<QString, QTreeWidgetItem*> departments;
    departments.reserve(tree_->Count());
    for (QTreeWidgetItemIterator it(tree_.data()); *it; ++it) {
        const QString key = TreeView::Key(*it);
        if (key.startsWith(QLatin1Char('$'))) departments.insert(key.mid(1), *it);
    }
    tree_->ReserveKeys(int(rows.size()));
    TreeView::Batch batch(tree_);
    for (const DeptPostData::PositionRow& r : rows) {
        QTreeWidgetItem* node = departments.value(r.department);
        if (!node) continue;
        const QString key = PositionKey(r.code);
        if (batch.Add(node, key, PositionNodeText(r.code, r.name, r.holder), kPositionImage)) added_.append(key);
    }
}

void DeptPostTree::CascadeCheck(QTreeWidgetItem* node) {
    if (!node) return;
    auto* tree = qobject_cast<TreeView*>(node->treeWidget());
    if (!tree) return;
    const bool on = TreeView::Checked(node);
    // Departments still waiting to be made are unticked: a tick made for them makes them
    // first; an untick leaves them waiting.
    if (on) tree->FillChildren(node);
    QVector<QTreeWidgetItem*> stack;
    for (int i = node->childCount() - 1; i >= 0; --i) stack.append(node->child(i));
    while (!stack.isEmpty()) {
        QTreeWidgetItem* item = stack.takeLast();
        if (on) tree->FillChildren(item);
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
        // On a failure the tag stays empty, so the next click tries again.
        Guarded({ErrorStyle::Labelled, QStringLiteral("提示"), vbExclamation}, [&] { AddPositions(TreeView::Key(node)); });
    }
    emit NodeClick(node);
}

void DeptPostTree::OnNodeCheck(QTreeWidgetItem* node) {
    if (node && options.cascadeChecks && (node->childCount() > 0 || (tree_ && tree_->Waiting(node)))) CascadeCheck(node);
    emit NodeCheck(node);
}
