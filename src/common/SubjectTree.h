#pragma once
// SubjectTree: the chart of accounts (财务科目) as a tree on a TreeView, every subject
// under its parent subject (上级科目代号).
//
// Nodes: a subject is keyed "$" + 科目代号 with the text code + " " + name, picture "1";
// its tag holds the stored parent code (empty at the top level). Subjects come in the
// order "len(科目代号), 科目代号" (9 before 10), and the children of each node keep that
// order. The build indexes the codes once and is linear in the number of subjects.
//
// Data that a plain tree cannot hold never stops a build:
//  - a subject whose parent code names no subject that is read (an orphan) is shown at
//    the top level;
//  - a code read more than once is shown once, by its first row;
//  - subjects whose parents run in a circle: the circle is cut at its subject first in
//    the order above, which is shown at the top level with the others below it.
// The build returns how many of each it met; ProblemsText gives the screen's message.
// Trees that only offer subjects to pick from build with Unreached::LeftOut instead:
// a subject is shown only when its chain of parents ends at a top-level subject, so
// orphans and circles are left out with everything below them.
//
// Usage (a screen with a subject tree TreeView1):
//
//     const SubjectTree::Problems p = SubjectTree::Load(TreeView1, SubjectTree::AllSubjects);
//     if (p.Any()) MsgBox(SubjectTree::ProblemsText(p), vbInformation);
//     ...
//     void frmX::TreeView1_NodeClick(QTreeWidgetItem* node) {
//         const QString code = SubjectTree::Code(node), name = SubjectTree::Name(node);
//     }
//
// Load throws DbError when the read fails (the tree is then left as it was); Build takes
// rows read elsewhere (SubjectTreeData::ReadSubjects).
#include <QHash>
#include <QList>
#include <QString>

class QTreeWidgetItem;
class TreeView;

namespace SubjectTree {

struct Subject {
    QString code;    // 科目代号
    QString name;    // 科目名称 ("" when null)
    QString parent;  // 上级科目代号 ("" when null or empty: a top-level subject)
    bool operator==(const Subject&) const = default;
};
}
// Rows of text only: a list of tens of thousands of them grows in place, without a copy
// of every row each time it doubles.
Q_DECLARE_TYPEINFO(SubjectTree::Subject, Q_RELOCATABLE_TYPE);
namespace SubjectTree {

struct Problems {
    int orphans = 0;     // shown at the top level: the parent is not read
    int circles = 0;     // shown at the top level: a circle of parents was cut there
    int duplicates = 0;  // rows left out: their code came earlier
    bool Any() const { return orphans || circles || duplicates; }
};

// Where each row goes: the index of its parent row, kTopLevel, or kLeftOut (a repeat
// of an earlier code).
constexpr int kTopLevel = -1;
constexpr int kLeftOut = -2;
struct Arrangement {
    QList<int> parentRow;
    Problems problems;
    QHash<QString, int> firstRow;  // code -> the first row with it, + 1
};
// Where orphans and circles of parents go: to the top level (the chart-of-accounts
// editor, where they can be mended), or out of the tree with all below them.
enum class Unreached { TopLevel, LeftOut };
Arrangement Arrange(const QList<Subject>& rows, Unreached unreached = Unreached::TopLevel);

enum Filter {
    AllSubjects,     // ended subjects included
    ActiveSubjects,  // 终止日期 null only
};

struct BuildOptions {
    Unreached unreached = Unreached::TopLevel;
    QString childImage = QStringLiteral("1");  // picture of the nodes below the top level
    // Only the top-level subjects are made now; the subjects below a node are made when
    // it is first opened, or when Node/Exists asks for one of them (TreeView's waiting
    // children), so the tree reads, ticks, finds and counts as a whole build would. For a
    // tree built once into an empty tree (Load does), whose waiting children have no
    // other filler.
    bool deferChildren = false;
};
// Adds a node for each row that is shown (the tree is not cleared; a key already in the
// tree is not added again and counts as a duplicate). The nodes are made apart from the
// view and shown in one step. Picture "1" gets a folder icon unless the tree has its own.
Problems Build(TreeView* tree, const QList<Subject>& rows, const BuildOptions& options = {});
// Adds the node of one subject just stored where a build of the rows read now would put
// it: under its parent's node, among the children in the order of the build; at the top
// level when the tree has no node for the parent (with Unreached::LeftOut it is left
// out then: nullptr). Subjects at the top level because no subject had their parent
// code move under the new node. nullptr when the key is in the tree already.
QTreeWidgetItem* AddInOrder(TreeView* tree, const Subject& s, const BuildOptions& options = {});
// Reads the subjects, then empties the tree and builds.
Problems Load(TreeView* tree, Filter filter, const BuildOptions& options = {});
// Makes a tree that a window keeps between showings show the rows read afresh: empties
// it and builds, then puts back what the user made of it on the subjects still shown
// (the open nodes, the current node, the ticks, the scroll). A window that kept the rows
// it built from leaves the tree as it is when they equal the rows read now.
Problems Rebuild(TreeView* tree, const QList<Subject>& rows, const BuildOptions& options = {});

// The message a screen shows after a build that met such subjects.
QString ProblemsText(const Problems& problems);

inline QString Key(const QString& code) { return QStringLiteral("$") + code; }
inline QString NodeText(const QString& code, const QString& name) { return code + QLatin1Char(' ') + name; }
// A node's code (its key without "$") and name (the text after code + " ").
QString Code(const QTreeWidgetItem* node);
QString Name(const QTreeWidgetItem* node);
}
