#pragma once
// DeptPostTree: the organisation as a tree on a TreeView: the active departments,
// each under its current superior, and (where a screen wants them) the active
// positions under their department.
//
// Nodes: a department is keyed "$" + 职能部门编号 with the text code + " " + name;
// a position is keyed "G" + 岗位代号 with the text PositionText chooses, image "2".
// A department node's tag becomes "OK" once its positions are loaded.
//
// Usage (a screen owns one instance per tree control that shows departments):
//
//     TreeView1 = new TreeView(this);  TreeView1->setObjectName("TreeView1");
//     deptTree_ = new DeptPostTree(TreeView1);             // a child of the tree
//     deptTree_->options.superiorRule = DeptPostTree::LatestSuperior;
//     deptTree_->options.order = DeptPostTree::ByCodeLength;
//     deptTree_->options.rootImage = 1;  deptTree_->options.childImage = 1;
//     deptTree_->options.positionNodes = DeptPostTree::PositionsOnFirstClick;
//     deptTree_->options.positionText = DeptPostTree::PostNameHolder;
//     connect(deptTree_, &DeptPostTree::NodeClick, this, &frmX::TreeView1_NodeClick);
//     ...
//     deptTree_->ReloadDepartments();           // in Form_Load (clears, builds, selects)
//     // or: TreeView1->ClearNodes(); deptTree_->LoadDepartments();
//
//     void frmX::TreeView1_NodeClick(QTreeWidgetItem* node) {   // positions already loaded
//         if (DeptPostTree::IsDepartment(node)) show(DeptPostTree::Code(node), DeptPostTree::Name(node));
//     }
//
// A second tree built alike: options.secondTree = TreeView2 (every department node goes
// into both). When the second tree has options of its own (check boxes, cascading ticks,
// a later rebuild without some departments), give it its own instance as well:
//
//     tree1_ = new DeptPostTree(TreeView1);  tree1_->options = opts;  tree1_->options.secondTree = TreeView2;
//     tree2_ = new DeptPostTree(TreeView2);  tree2_->options = opts;
//     tree2_->options.checkBoxes = true;     tree2_->options.cascadeChecks = true;
//     tree1_->LoadDepartments();                             // builds both trees
//     TreeView2->ClearNodes(); tree2_->options.excludedDepartments = own;
//     tree2_->LoadDepartments();                             // rebuilds TreeView2 alone
//
// Database errors propagate as DbError (the screen shows its own error box), except that
// an OpenSuperior build whose department query fails adds nothing and returns false; its
// error is kept in Failure(), for the screen to show in its box:
//
//     if (!tree_->LoadDepartments() && tree_->Failure()) throw *tree_->Failure();  // inside a guard
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "common/DeptPostTreeData.h"
#include "common/TreeView.h"
#include "db/DbError.h"

class DeptPostTree : public QObject {
    Q_OBJECT
public:
    // The department query's rule, order and row (see DeptPostTreeData.h).
    using SuperiorRule = DeptPostData::SuperiorRule;
    using enum DeptPostData::SuperiorRule;
    using DepartmentOrder = DeptPostData::DepartmentOrder;
    using enum DeptPostData::DepartmentOrder;
    using DepartmentEntry = DeptPostData::DepartmentEntry;

    enum PositionNodes {
        NoPositionNodes,        // departments only
        PositionsOnFirstClick,  // a department's positions appear when it is first clicked
        AllPositionsAtOnce,     // every active position, right after the departments
    };
    enum PositionText {
        PostName,            // 岗位名称
        PostNameHolder,      // 岗位名称 + " " + the holder's 姓名 (a vacant post ends in a blank)
        PostCodeName,        // 岗位代号 + " " + 岗位名称
        PostCodeNameHolder,  // 岗位代号 + " " + 岗位名称 + " " + 姓名
    };

    // Options, set by the screen before the first build (plain values).
    struct Options {
        SuperiorRule superiorRule = LatestSuperior;
        DepartmentOrder order = ByCodeLength;   // OpenSuperior always orders ByCodeLength
        // Departments left out of the query (the OpenSuperior screens use this). When not
        // empty the build puts every department whose superior is not shown at the top
        // level, with its subtree, so that every listed department appears exactly once.
        QStringList excludedDepartments;
        bool cleanNames = false;                // remove each CR LF pair from department names
        int rootImage = 1;                      // image of top-level department nodes (1 or 2)
        int childImage = 1;                     // image of the other department nodes (1 or 2)
        QPointer<TreeView> secondTree;          // every department node is added here too
        bool expandFirstNode = false;           // after a build, expand the first node of each
                                                // tree that holds at least two nodes
        PositionNodes positionNodes = NoPositionNodes;
        PositionText positionText = PostName;
        bool checkBoxes = false;                // the build turns the tree's check boxes on
        bool cascadeChecks = false;             // a user tick on a node is given to all its descendants
        // The build makes the top-level departments only; the departments under a node
        // are made when it is first opened, when one of them is looked up by key (Node,
        // Exists) or when a child is added under it (TreeView::DeferChildren). The tree
        // then reads as a whole build would, Count included. Taken for a build of one tree
        // without AllPositionsAtOnce (a second tree, or every position, is built whole),
        // and by ShowExcluding. With check boxes a department still waiting is unticked:
        // a tick passed down by cascadeChecks makes the departments below first, and a
        // screen that ticks every node makes them all first (TreeView::FillAll); one that
        // reads ticks tells a node whose children wait (TreeView::Waiting) from a node
        // without any.
        bool deferSubtrees = false;
    };

    // The instance is a child of the tree unless another parent is given.
    explicit DeptPostTree(TreeView* tree, QObject* parent = nullptr);
    ~DeptPostTree() override;

    Options options;

    TreeView* Tree() const { return tree_; }

    // Runs the department query, replaces the department list and adds the department
    // nodes to the tree and to the second tree (the trees are not cleared first; a
    // department already in a tree is not added again). Then adds all positions when
    // positionNodes is AllPositionsAtOnce, and applies expandFirstNode. Linear in the
    // number of departments. A department the list gives more than once (links that tie)
    // is placed once, under the first of its rows whose superior the tree shows (a row
    // without superior puts it at the top). Returns false only when an OpenSuperior
    // query failed.
    bool LoadDepartments();
    // The same from a department list read before (DeptPostData::ReadDepartments with the
    // options' rule, order and exclusions), for a screen that changes its tree only once
    // everything it shows has been read.
    void LoadDepartments(QList<DepartmentEntry> rows);
    // Adds below the node "$" + code the departments whose superior is code, each with
    // its whole subtree (depth first, in list order), from the current department list.
    void AddChildDepartments(const QString& code);
    // Reads the departments, then empties the tree (and the second tree), builds it as
    // LoadDepartments does, selects the first node when there is one, and puts the
    // screen's mouse pointer back to the default. A read that fails leaves the tree as
    // it was (and throws, or gives false with Failure() set, as LoadDepartments does).
    bool ReloadDepartments();
    // Makes a tree that a window keeps between its openings (a picker opened again) show
    // the departments as stored now, from a fresh read with the options' rule, order and
    // exclusions. When the rows read equal the rows of this instance's last Refresh and
    // the tree still holds that build, the tree stays as it is (open nodes, selection,
    // ticks), except that positions loaded on a first click go, to be read again at the
    // next click. Otherwise the tree (and the second tree) is emptied and built anew, the
    // selected node, the open nodes and the ticks kept on the departments still shown (a
    // selected position gives way to its department). A read that fails throws DbError,
    // under either rule, and leaves the trees as they were. Returns whether it built anew.
    bool Refresh();
    // The same from a department list read before (DeptPostData::ReadDepartments with the
    // options' rule, order and exclusions), for a screen that changes its trees only once
    // everything it shows has been read.
    bool Refresh(QList<DepartmentEntry> rows);
    // The tree alone (no second tree, no positions) showing the departments of rows
    // (DeptPostData::ReadDepartments with the options' rule and order, nothing excluded)
    // but the excluded codes, each where a build with those excludedDepartments places it
    // (none excluded: where a whole build places it); options.excludedDepartments becomes
    // excluded. When the rows equal those of this instance's last ShowExcluding and the
    // tree still holds what that made, the tree changes in place: the departments whose
    // place changes move with what is below them (open as they were), the excluded ones
    // go, the ones no longer excluded come back; every other node stays as it is.
    // Otherwise it is emptied and built anew, the open nodes, the selected node and the
    // view's scrolling kept. With deferSubtrees it is always built anew, its top level
    // alone (the rows stay indexed while they are the same). With keepTicks the ticks
    // stay on the departments still shown (a department that comes back comes
    // unticked); without it nothing is ticked. Returns whether it built anew.
    bool ShowExcluding(QList<DepartmentEntry> rows, const QStringList& excluded, bool keepTicks);
    // The database error of the last build whose OpenSuperior department query failed;
    // empty after a build that read its departments.
    const std::optional<DbError>& Failure() const { return failure_; }

    // Adds the active positions of the department node with this key ("$" + code) as
    // its last children and tags the node "OK" (also when it has none).
    void AddPositions(const QString& departmentKey);
    void 添加岗位信息(const QString& departmentKey) { AddPositions(departmentKey); }
    // Adds every active position under its department node (one query); positions of
    // departments that are not shown get no node. Department tags stay as they are.
    void AddAllPositions();

    // Gives every descendant of node the node's own check state. Ancestors keep theirs.
    void CascadeCheck(QTreeWidgetItem* node);

    // The department list of the last build, in query order (repeats included); after
    // ShowExcluding, the rows it was given, the excluded ones included, unless a
    // department comes twice in them.
    const QList<DepartmentEntry>& Departments() const { return departments_; }
    // Keys of the nodes this instance added to its tree, in the order added, since the
    // tree was last found empty at a build (departments depth first, then positions;
    // with deferSubtrees, the departments in the order they were made).
    QStringList AddedKeys() const;
    // Ticked nodes of the tree, top to bottom.
    QList<QTreeWidgetItem*> CheckedNodes() const;

    // Reading a node back: the code is the key without its first character, the name
    // is the text after the first blank.
    static QString Code(const QTreeWidgetItem* node);
    static QString Name(const QTreeWidgetItem* node);
    static bool IsDepartment(const QTreeWidgetItem* node);  // key starts with "$"
    static bool IsPosition(const QTreeWidgetItem* node);    // key starts with "G"
    static QString DepartmentKey(const QString& code) { return QStringLiteral("$") + code; }
    static QString PositionKey(const QString& code) { return QStringLiteral("G") + code; }
    QTreeWidgetItem* SelectedNode() const { return tree_ ? tree_->SelectedItem() : nullptr; }
    QString SelectedCode() const { return Code(SelectedNode()); }
    QString SelectedName() const { return Name(SelectedNode()); }

signals:
    // A click on a node, after the department's positions were loaded (first click).
    void NodeClick(QTreeWidgetItem* node);
    // The user ticked or unticked a node, after cascadeChecks passed the state down.
    void NodeCheck(QTreeWidgetItem* node);

private:
    // The departments of the options, read; nothing (with failure_ set) when the query
    // failed under OpenSuperior, which does not throw.
    std::optional<QList<DepartmentEntry>> ReadRows();
    bool Build(QList<DepartmentEntry> rows);

    void OnNodeClick(QTreeWidgetItem* node);
    void OnNodeCheck(QTreeWidgetItem* node);
    void PrepareTree(TreeView* tree, bool checkBoxes);
    struct Index;                                    // children of each department
    void IndexChildren();
    static void IndexRows(const QList<DepartmentEntry>& rows, Index& x);
    // Where each row of the department list stands in a build with the options, the rows
    // marked out left out: its parent's row, -1 at the top, -2 not shown; and the rows
    // shown, each after its parent.
    void Place(const std::vector<char>& out, std::vector<int>& parent, std::vector<int>& order) const;
    // The tree made to stand so in place, from what the last ShowExcluding made; false
    // when it cannot be (the tree is then to be built anew).
    bool MoveInPlace(const std::vector<int>& parent, const std::vector<int>& order);
    void BuildPlaced(const std::vector<int>& parent, const std::vector<int>& order);
    void BuildDeferred(std::vector<int> parent, const std::vector<int>& order);
    void AddSubtrees(TreeView::Batch& batch1, TreeView::Batch* batch2, QTreeWidgetItem* parent1, QTreeWidgetItem* parent2,
                     int entry);
    void KeepPlaced(std::vector<int> parent, const std::vector<int>& order);
    void AddChildren(QTreeWidgetItem* node);
    QTreeWidgetItem* SuperiorNode(const QString& key);
    QString PositionNodeText(const QString& code, const QString& name, const QString& holder) const;

    QPointer<TreeView> tree_;
    QList<DepartmentEntry> departments_;
    std::unique_ptr<Index> index_;
    QStringList added_;
    bool filler_ = false;  // this instance makes the tree's waiting departments
    std::optional<DbError> failure_;
    QList<DepartmentEntry> refreshedRows_;  // the rows of the last Refresh that built, as given
    int refreshedCount_ = -1;               // the department nodes it placed; -1 after any other build
    QList<DepartmentEntry> shownRows_;  // the rows of the last ShowExcluding, as given
    int shownCount_ = -1;               // the nodes it left in the tree; -1 after any other build
    bool shownWhole_ = false;           // no department of those rows comes twice: they stay indexed
};
