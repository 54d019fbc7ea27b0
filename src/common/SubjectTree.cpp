#include "common/SubjectTree.h"

#include "common/SubjectTreeData.h"
#include "common/TreeView.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidgetItemIterator>
#include <QHash>
#include <memory>
#include <vector>

namespace SubjectTree {
namespace {
const QString kImage = QStringLiteral("1");

// Leaves out each severed row and every row whose chain of parents passes one. The
// chains hold no circle any more; each row is settled once.
void LeaveOutBelow(QList<int>& parentRow, const std::vector<char>& severed) {
    const int n = int(parentRow.size());
    enum : char { Open, Shown, Out };
    std::vector<char> fate(size_t(n), Open);
    std::vector<int> path;
    for (int i = 0; i < n; ++i) {
        if (fate[size_t(i)] != Open) continue;
        path.clear();
        char result = Shown;
        for (int j = i;;) {
            if (fate[size_t(j)] != Open) {
                result = fate[size_t(j)];
                break;
            }
            path.push_back(j);
            if (parentRow[j] == kLeftOut || severed[size_t(j)]) {
                result = Out;
                break;
            }
            if (parentRow[j] == kTopLevel) break;
            j = parentRow[j];
        }
        for (int p : path) {
            fate[size_t(p)] = result;
            if (result == Out) parentRow[p] = kLeftOut;
        }
    }
}
}

Arrangement Arrange(const QList<Subject>& rows, Unreached unreached) {
    const int n = int(rows.size());
    Arrangement out;
    out.parentRow = QList<int>(n, kTopLevel);
    QList<int>& parentRow = out.parentRow;

    QHash<QString, int>& first = out.firstRow;
    first.reserve(n);
    for (int i = 0; i < n; ++i) {
        int& row = first[rows[i].code];
        if (row) {
            parentRow[i] = kLeftOut;
            ++out.problems.duplicates;
        } else {
            row = i + 1;
        }
    }
    // A row cut off from the top level: an orphan, or the row where a circle is cut.
    std::vector<char> severed(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        if (parentRow[i] == kLeftOut || rows[i].parent.isEmpty()) continue;
        const int parent = first.value(rows[i].parent);
        if (!parent) {
            ++out.problems.orphans;
            severed[size_t(i)] = 1;
        } else {
            parentRow[i] = parent - 1;
        }
    }

    // Walk up from every row once; a walk that meets a row of its own path has found a
    // circle, which is cut at its row that comes first.
    enum : char { Unseen, OnPath, Done };
    std::vector<char> state(size_t(n), Unseen);
    std::vector<int> path;
    for (int i = 0; i < n; ++i) {
        if (parentRow[i] == kLeftOut || state[size_t(i)] != Unseen) continue;
        path.clear();
        int j = i;
        while (j >= 0 && state[size_t(j)] == Unseen) {
            state[size_t(j)] = OnPath;
            path.push_back(j);
            j = parentRow[j];
        }
        if (j >= 0 && state[size_t(j)] == OnPath) {
            size_t k = path.size();
            while (path[--k] != j) {}
            int cut = j;
            for (size_t m = k; m < path.size(); ++m) cut = std::min(cut, path[m]);
            parentRow[cut] = kTopLevel;
            ++out.problems.circles;
            severed[size_t(cut)] = 1;
        }
        for (int p : path) state[size_t(p)] = Done;
    }
    if (unreached == Unreached::LeftOut) LeaveOutBelow(parentRow, severed);
    return out;
}

namespace {
// The rows of a build and where each goes: the children of row p, in row order, are
// kids[start[p]] … kids[start[p + 1] - 1]; below[p] counts all the rows under row p.
struct Layout {
    QList<Subject> rows;
    QList<int> parentRow;
    std::vector<int> start, kids, roots, below;
    std::vector<char> shown;      // whether a row has a place in the tree
    QHash<QString, int> firstRow;  // code -> the first row with it, + 1
    BuildOptions options;

    Layout(const QList<Subject>& r, Arrangement&& a, const BuildOptions& o)
        : rows(r), parentRow(std::move(a.parentRow)), firstRow(std::move(a.firstRow)), options(o) {
        const int n = int(rows.size());
        start.assign(size_t(n) + 1, 0);
        for (int i = 0; i < n; ++i)
            if (parentRow[i] >= 0) ++start[size_t(parentRow[i]) + 1];
        for (int p = 0; p < n; ++p) start[size_t(p) + 1] += start[size_t(p)];
        kids.assign(static_cast<size_t>(start[size_t(n)]), 0);
        std::vector<int> next(start.begin(), start.end() - 1);
        for (int i = 0; i < n; ++i) {
            const int p = parentRow[i];
            if (p == kTopLevel) roots.push_back(i);
            else if (p >= 0) kids[size_t(next[size_t(p)]++)] = i;
        }
    }
    int Kids(int row) const { return start[size_t(row) + 1] - start[size_t(row)]; }
    // The row of a code's node; -1 when no node has the code (a row of a code read twice
    // after its first is never shown).
    int RowOf(const QString& code) const {
        const int first = firstRow.value(code) - 1;
        return first >= 0 && shown[size_t(first)] ? first : -1;
    }
    // The rows under each row, counted from the leaves up (the chains hold no circle).
    void CountBelow() {
        const int n = int(rows.size());
        below.assign(size_t(n), 0);
        std::vector<int> order;  // rows shown, parents before children
        order.reserve(size_t(n));
        for (int r : roots) order.push_back(r);
        for (size_t i = 0; i < order.size(); ++i)
            for (int c = start[size_t(order[i])]; c < start[size_t(order[i]) + 1]; ++c) order.push_back(kids[size_t(c)]);
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (parentRow[*it] >= 0) below[size_t(parentRow[*it])] += below[size_t(*it)] + 1;
        shown.assign(size_t(n), 0);
        for (int r : order) shown[size_t(r)] = 1;
    }
};

// Makes the node of a row with its tag; a key already in the tree stays that node and
// counts as a duplicate.
QTreeWidgetItem* MakeSubjectNode(TreeView* tree, TreeView::Batch& batch, const Subject& s, QTreeWidgetItem* parent,
                                 const BuildOptions& options, Problems& problems) {
    const QString key = Key(s.code);
    QTreeWidgetItem* node = batch.Add(parent, key, NodeText(s.code, s.name), parent ? options.childImage : kImage);
    if (node) {
        TreeView::SetTag(node, s.parent);
        return node;
    }
    ++problems.duplicates;
    return tree->MadeNode(key);
}

// The children of one row's node, each of them with its own children waiting.
void MakeChildren(TreeView* tree, const std::shared_ptr<Layout>& layout, QTreeWidgetItem* node) {
    const Layout& l = *layout;
    const int row = l.RowOf(Code(node));
    if (row < 0) return;
    Problems ignored;
    std::vector<std::pair<QTreeWidgetItem*, int>> waiting;
    {
        TreeView::Batch batch(tree);
        for (int c = l.start[size_t(row)]; c < l.start[size_t(row) + 1]; ++c) {
            const int kid = l.kids[size_t(c)];
            QTreeWidgetItem* child = MakeSubjectNode(tree, batch, l.rows[kid], node, l.options, ignored);
            if (child && l.Kids(kid) > 0) waiting.emplace_back(child, l.below[size_t(kid)]);
        }
    }
    for (const auto& [child, count] : waiting) tree->DeferChildren(child, count);
}
}

Problems Build(TreeView* tree, const QList<Subject>& rows, const BuildOptions& options) {
    Arrangement a = Arrange(rows, options.unreached);
    if (!tree) return a.problems;
    if (!tree->HasImage(kImage)) tree->SetImage(kImage, QApplication::style()->standardIcon(QStyle::SP_DirIcon));
    if (!tree->HasImage(options.childImage))
        tree->SetImage(options.childImage, QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    Problems problems = a.problems;
    auto layout = std::make_shared<Layout>(rows, std::move(a), options);
    const Layout& l = *layout;

    if (options.deferChildren) {
        // The top level now; each node's children when the node is first opened or one of
        // them is asked for by its key.
        layout->CountBelow();
        tree->SetChildFiller([tree, layout](QTreeWidgetItem* node) { MakeChildren(tree, layout, node); },
                             [tree, layout](const QString& key) -> QTreeWidgetItem* {
                                 // The node the key's subject goes under: its parent's node,
                                 // made first (with the waiting children on the way down to it
                                 // from the nearest node made).
                                 const Layout& l = *layout;
                                 if (!key.startsWith(QLatin1Char('$'))) return nullptr;
                                 const int row = l.RowOf(key.mid(1));
                                 if (row < 0) return nullptr;
                                 std::vector<int> chain;  // the parent, its parent, … up to a node made
                                 for (int p = l.parentRow[row]; p >= 0; p = l.parentRow[p]) {
                                     chain.push_back(p);
                                     if (tree->MadeNode(Key(l.rows[p].code))) break;
                                 }
                                 for (size_t i = chain.size(); i-- > 1;) {
                                     QTreeWidgetItem* above = tree->MadeNode(Key(l.rows[chain[i]].code));
                                     if (!above) return nullptr;
                                     tree->FillChildren(above);
                                 }
                                 return chain.empty() ? nullptr : tree->MadeNode(Key(l.rows[chain.front()].code));
                             });
        std::vector<std::pair<QTreeWidgetItem*, int>> waiting;
        {
            TreeView::Batch batch(tree);
            for (int r : l.roots) {
                QTreeWidgetItem* node = MakeSubjectNode(tree, batch, l.rows[r], nullptr, options, problems);
                if (node && l.Kids(r) > 0) waiting.emplace_back(node, l.below[size_t(r)]);
            }
        }
        for (const auto& [node, count] : waiting) tree->DeferChildren(node, count);
        return problems;
    }

    tree->ReserveKeys(int(rows.size()));
    TreeView::Batch batch(tree);
    // Depth first with a stack of (row, parent node), so that a long chain of parents
    // needs no deep recursion; children are pushed in reverse to come out in order.
    std::vector<std::pair<int, QTreeWidgetItem*>> stack;
    for (auto r = l.roots.rbegin(); r != l.roots.rend(); ++r) stack.emplace_back(*r, nullptr);
    while (!stack.empty()) {
        const auto [row, parent] = stack.back();
        stack.pop_back();
        QTreeWidgetItem* node = MakeSubjectNode(tree, batch, l.rows[row], parent, options, problems);
        for (int c = l.start[size_t(row) + 1] - 1; c >= l.start[size_t(row)]; --c) stack.emplace_back(l.kids[size_t(c)], node);
    }
    return problems;
}

namespace {
// The order of the rows a tree is built from: "len(科目代号), 科目代号".
bool Before(const QString& a, const QString& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; }
}

QTreeWidgetItem* AddInOrder(TreeView* tree, const Subject& s, const BuildOptions& options) {
    if (!tree || tree->Node(Key(s.code))) return nullptr;
    QTreeWidgetItem* parent = s.parent.isEmpty() ? nullptr : tree->Node(Key(s.parent));
    if (!s.parent.isEmpty() && !parent && options.unreached == Unreached::LeftOut) return nullptr;
    // Its children are made first (the node's own may wait), then the place is found by halves.
    if (parent) tree->FillChildren(parent);
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    auto child = [&](int i) { return parent ? parent->child(i) : tree->topLevelItem(i); };
    int low = 0, high = count;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (Before(Code(child(mid)), s.code)) low = mid + 1;
        else high = mid;
    }
    QTreeWidgetItem* node = tree->AddNode(parent, Key(s.code), NodeText(s.code, s.name), parent ? options.childImage : kImage);
    if (!node) return nullptr;
    if (low < count) {  // added last: moved to its place
        if (parent) parent->insertChild(low, parent->takeChild(count));
        else tree->insertTopLevelItem(low, tree->takeTopLevelItem(count));
    }
    TreeView::SetTag(node, s.parent);
    if (options.unreached == Unreached::TopLevel) {
        // Orphans until now, in the order of the top level, which is theirs below it.
        QList<QTreeWidgetItem*> orphans;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (QTreeWidgetItem* top = tree->topLevelItem(i); top != node && TreeView::Tag(top) == s.code) orphans << top;
        for (QTreeWidgetItem* orphan : std::as_const(orphans)) {
            tree->MoveNode(orphan, node);
            tree->SetNodeImage(orphan, options.childImage);
        }
    }
    return node;
}

Problems Load(TreeView* tree, Filter filter, const BuildOptions& options) {
    const QList<Subject> rows = SubjectTreeData::ReadSubjects(filter);
    if (tree) tree->ClearNodes();
    return Build(tree, rows, options);
}

Problems Rebuild(TreeView* tree, const QList<Subject>& rows, const BuildOptions& options) {
    if (!tree) return Build(tree, rows, options);
    // What the user made of the tree: only nodes made can be open, current or ticked.
    QStringList open, ticked;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->isExpanded()) open << TreeView::Key(*it);
    for (const QTreeWidgetItem* node : tree->TickedNodes())
        if (TreeView::Checked(node)) ticked << TreeView::Key(node);
    const QString current = tree->currentItem() ? TreeView::Key(tree->currentItem()) : QString();
    const int scrolled = tree->verticalScrollBar()->value();

    tree->ClearNodes();
    const Problems problems = Build(tree, rows, options);
    for (const QString& key : std::as_const(ticked))
        if (QTreeWidgetItem* node = tree->Node(key)) tree->SetChecked(node, true);
    for (const QString& key : std::as_const(open))  // parents come before their children
        if (QTreeWidgetItem* node = tree->Node(key)) node->setExpanded(true);
    if (QTreeWidgetItem* node = current.isEmpty() ? nullptr : tree->Node(current)) tree->setCurrentItem(node);
    tree->verticalScrollBar()->setValue(scrolled);
    return problems;
}

QString ProblemsText(const Problems& p) {
    QStringList parts;
    if (p.orphans) parts << QStringLiteral("%1 个科目的上级科目不存在").arg(p.orphans);
    if (p.circles) parts << QStringLiteral("%1 处上级科目循环").arg(p.circles);
    QString text;
    if (!parts.isEmpty()) text = QStringLiteral("科目表中有") + parts.join(QStringLiteral("、")) + QStringLiteral(",这些科目已列在最上层。");
    if (p.duplicates) text += QStringLiteral("科目表中有 %1 行重复的科目代号,每个代号只列出一次。").arg(p.duplicates);
    return text;
}

QString Code(const QTreeWidgetItem* node) { return node ? TreeView::Key(node).mid(1) : QString(); }

QString Name(const QTreeWidgetItem* node) {
    if (!node) return QString();
    const QString text = node->text(0);
    const QString code = Code(node);
    if (text.startsWith(code + QLatin1Char(' '))) return text.mid(code.size() + 1);
    const int blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : text.mid(blank + 1);
}
}
