#include "common/SubjectTree.h"

#include "common/SubjectTreeData.h"
#include "common/TreeView.h"

#include <QApplication>
#include <QStyle>
#include <QHash>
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

    QHash<QString, int> first;  // code -> its first row + 1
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

Problems Build(TreeView* tree, const QList<Subject>& rows, const BuildOptions& options) {
    Arrangement a = Arrange(rows, options.unreached);
    if (!tree) return a.problems;
    if (!tree->HasImage(kImage)) tree->SetImage(kImage, QApplication::style()->standardIcon(QStyle::SP_DirIcon));
    if (!tree->HasImage(options.childImage))
        tree->SetImage(options.childImage, QApplication::style()->standardIcon(QStyle::SP_FileIcon));

    // The children of row p, in row order, are kids[start[p]] … kids[start[p + 1] - 1].
    const int n = int(rows.size());
    std::vector<int> start(size_t(n) + 1, 0), roots;
    for (int i = 0; i < n; ++i)
        if (a.parentRow[i] >= 0) ++start[size_t(a.parentRow[i]) + 1];
    for (int p = 0; p < n; ++p) start[size_t(p) + 1] += start[size_t(p)];
    std::vector<int> kids(static_cast<size_t>(start[size_t(n)]));
    std::vector<int> next(start.begin(), start.end() - 1);
    for (int i = 0; i < n; ++i) {
        const int p = a.parentRow[i];
        if (p == kTopLevel) roots.push_back(i);
        else if (p >= 0) kids[size_t(next[size_t(p)]++)] = i;
    }

    tree->ReserveKeys(n);
    TreeView::Batch batch(tree);
    // Depth first with a stack of (row, parent node), so that a long chain of parents
    // needs no deep recursion; children are pushed in reverse to come out in order.
    std::vector<std::pair<int, QTreeWidgetItem*>> stack;
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) stack.emplace_back(*r, nullptr);
    while (!stack.empty()) {
        const auto [row, parent] = stack.back();
        stack.pop_back();
        const Subject& s = rows[row];
        const QString key = Key(s.code);
        QTreeWidgetItem* node = batch.Add(parent, key, NodeText(s.code, s.name), parent ? options.childImage : kImage);
        if (node) {
            TreeView::SetTag(node, s.parent);
        } else {
            // The key was in the tree before this build: its children join that node.
            node = tree->Node(key);
            ++a.problems.duplicates;
        }
        for (int c = start[size_t(row) + 1] - 1; c >= start[size_t(row)]; --c) stack.emplace_back(kids[size_t(c)], node);
    }
    return a.problems;
}

Problems Load(TreeView* tree, Filter filter) {
    if (tree) tree->ClearNodes();
    return Build(tree, SubjectTreeData::ReadSubjects(filter));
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
