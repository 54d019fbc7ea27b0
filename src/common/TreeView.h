#pragma once
// A tree of keyed nodes (key, text, tag, image, check box) with lookup by key in
// constant time: the vocabulary of the classic tree view, on a QTreeWidget.
#include <QBasicTimer>
#include <QHash>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QSet>
#include <QTreeWidget>
#include <functional>
#include <vector>

enum TreeRelationship { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

class TreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TreeView(QWidget* parent = nullptr);
    ~TreeView() override;

    // Adds a node. relativeKey empty: a top-level node. Returns nullptr when the key is
    // already used or the relative node does not exist (nothing is added then).
    QTreeWidgetItem* Add(const QString& relativeKey, TreeRelationship relationship, const QString& key,
                         const QString& text, const QString& image = QString());
    // Adds a child (or a top-level node when parent is null) without a key lookup, as the
    // last child or at `index` among the children.
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& key, const QString& text, const QString& image = QString(),
                             int index = -1);
    // The node of a key. A key that a node with waiting children will add (see
    // DeferChildren) is found as well: those children are made first.
    QTreeWidgetItem* Node(const QString& key) const;
    // The node of a key among the nodes made so far; makes nothing.
    QTreeWidgetItem* MadeNode(const QString& key) const { return keys_.value(key, nullptr); }
    bool Exists(const QString& key) const { return Node(key) != nullptr; }
    // Every node, those still waiting to be made included.
    int Count() const { return int(keys_.size()) + waiting_; }
    // Makes room for n more keys ahead of adding many nodes.
    void ReserveKeys(int n) { keys_.reserve(keys_.size() + n); }
    // Removes a node and everything below it.
    void Remove(QTreeWidgetItem* item);
    void Remove(const QString& key) { Remove(Node(key)); }
    // Removes every node.
    void ClearNodes();

    // Many nodes at once: a batch makes its nodes apart from the view and hands them
    // over in one step when it ends (Commit, or its end of scope), so that the view
    // does not update itself node by node. Keys are taken at once: Node and Exists find
    // a node of the batch before it is handed over. A node is added under nullptr (the
    // top level), a node of the tree, or a node of the same batch; the children of each
    // parent keep the order they were added in, after the children it had.
    class Batch {
    public:
        explicit Batch(TreeView* tree) : tree_(tree) {}
        ~Batch() { Commit(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // As AddNode: nullptr when the key is already used.
        QTreeWidgetItem* Add(QTreeWidgetItem* parent, const QString& key, const QString& text, const QString& image = QString());
        void Commit();

    private:
        TreeView* tree_;
        QList<QTreeWidgetItem*> top_;
        std::vector<std::pair<QTreeWidgetItem*, QList<QTreeWidgetItem*>>> under_;  // nodes of the tree and their new children
        QHash<QTreeWidgetItem*, qsizetype> underIndex_;
    };

    // Children made when they are first wanted. A node given DeferChildren shows that it
    // can be opened and counts `count` more nodes in Count; the first time it is
    // expanded, or Node or Exists asks for a key that the owner function places under
    // it, or another child is added under it (AddNode, Add, Batch::Add), the filler runs
    // once for it and adds its children, so that they come before the added one. The
    // owner function gives the node under which a key that is not yet in the tree would
    // be added (nullptr: none); it may make waiting children itself (FillChildren) to
    // reach that node. Remove and ClearNodes drop what is still waiting.
    void SetChildFiller(std::function<void(QTreeWidgetItem* node)> fill,
                        std::function<QTreeWidgetItem*(const QString& key)> ownerOf);
    void DeferChildren(QTreeWidgetItem* node, int count);
    // Makes the waiting children of node now (nothing when none wait).
    void FillChildren(QTreeWidgetItem* node);
    // Makes every waiting node now, those that wait below waiting ones included: the tree
    // then holds every node it counts.
    void FillAll();
    // True while node has children waiting to be made: it is no node without children.
    bool Waiting(const QTreeWidgetItem* node) const { return deferred_.contains(node); }
    // Moves a node with its subtree under newParent (top level when null), as its last
    // child or at `index` among its children. Refused (false) when newParent is the node
    // itself or lies below it.
    bool MoveNode(QTreeWidgetItem* item, QTreeWidgetItem* newParent, int index = -1);

    static QString Key(const QTreeWidgetItem* item);
    static QString Tag(const QTreeWidgetItem* item);
    static void SetTag(QTreeWidgetItem* item, const QString& tag);
    void SetKey(QTreeWidgetItem* item, const QString& key);

    // Images are kept by key, as in an image list.
    void SetImage(const QString& imageKey, const QIcon& icon) { images_.insert(imageKey, icon); }
    bool HasImage(const QString& imageKey) const { return images_.contains(imageKey); }
    void SetNodeImage(QTreeWidgetItem* item, const QString& imageKey);

    // Check boxes on every node.
    bool CheckBoxes() const { return checkBoxes_; }
    void SetCheckBoxes(bool on);
    static bool Checked(const QTreeWidgetItem* item) { return item && item->checkState(0) == Qt::Checked; }
    // Sets a tick without raising NodeCheck.
    void SetChecked(QTreeWidgetItem* item, bool on);
    // The nodes whose box is ticked (or partly ticked), in no order: kept as each tick
    // changes (the user's, SetChecked's or a cascade's), so that finding them walks no
    // node of the tree.
    const QSet<QTreeWidgetItem*>& TickedNodes() const { return ticked_; }

    // Label editing by the user: F2, or a second click on the label of the selected
    // node that is not part of a double click (the edit starts once the double-click
    // interval has passed without a second click).
    void SetLabelEdit(bool on);
    // Starts editing a node's label as the user would.
    void StartLabelEdit(QTreeWidgetItem* item);

    QTreeWidgetItem* SelectedItem() const { return currentItem(); }
    void SelectNode(QTreeWidgetItem* item);

    // The record a screen's boxes show from the tree (see EditedRecord): the node of the
    // stored record shown (nullptr when none), or a new record being typed. Setting the
    // node makes it the current node and ends a new record.
    QTreeWidgetItem* EditedNode() const;
    void SetEditedNode(QTreeWidgetItem* item);
    // The record shown now sits at that node (the tree was made again): it becomes the
    // current node and what is typed for it stays.
    void MoveEditedNode(QTreeWidgetItem* item);
    void ClearEditedNode();
    // The screen's show of a node's record: the one way the user's keys (arrows, pages,
    // Home, End, a typed letter) and presses (any button on a node) change or read again
    // the record shown, asked first while it is typed (see EditedRecord). Whenever the
    // boxes show a node's record and the current node has moved off it (by a key whose
    // node was not shown, or by a click whose show kept the record), the current node
    // goes back to it; while a typed record is shown no key moves the tree off it. The
    // follower never takes the keyboard focus from the tree for a key.
    void SetFollower(std::function<void(QTreeWidgetItem* node)> follow);

signals:
    // Raised first thing in the destructor, while the tree is still whole: helpers that
    // drive the tree let go of it here.
    void Destroying();
    void NodeClick(QTreeWidgetItem* node);
    void NodeCheck(QTreeWidgetItem* node);          // the user ticked or unticked a node
    void BeforeLabelEdit(QTreeWidgetItem* node, bool& cancel);
    void AfterLabelEdit(QTreeWidgetItem* node, const QString& newText, bool& cancel);

protected:
    int sizeHintForColumn(int column) const override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    class KeyedNode;  // a node made by the tree: key, tag and tick in members of its own
    void Forget(QTreeWidgetItem* item);
    void NoteTick(QTreeWidgetItem* item, bool on);
    // Puts a node that is in no tree under parent (the top level when null) at index (last when -1).
    void Insert(QTreeWidgetItem* item, QTreeWidgetItem* parent, int index);
    // A node with its key, text, image and check box, not yet in the view; its key is taken.
    QTreeWidgetItem* MakeNode(const QString& key, const QString& text, const QString& image);
    void RememberTick(QTreeWidgetItem* item, bool on);
    bool OnLabel(QTreeWidgetItem* item, const QPoint& pos) const;
    QHash<QString, QTreeWidgetItem*> keys_;
    QSet<QTreeWidgetItem*> ticked_;  // the ticked nodes
    // Nodes whose children wait, with the number of them; waiting_ is their sum.
    QHash<const QTreeWidgetItem*, int> deferred_;
    int waiting_ = 0;
    std::function<void(QTreeWidgetItem*)> filler_;
    std::function<QTreeWidgetItem*(const QString&)> ownerOf_;
    bool filling_ = false;
    QHash<QString, QIcon> images_;
    bool checkBoxes_ = false;
    bool labelEdit_ = false;
    int quiet_ = 0;
    // The column is made as wide as the widest text shown once the event loop is back,
    // after any number of changes that may widen or narrow it.
    // A tree that is not shown is measured when it is next shown.
    void ScheduleFit();
    void FitColumn();
    bool fitPending_ = false;
    bool fitOnShow_ = false;
    QTreeWidgetItem* editing_ = nullptr;
    QString textBeforeEdit_;
    // The slow second click: the node pressed while it was already selected, and the
    // timer that starts its edit unless a double click comes first.
    QPersistentModelIndex slowClick_;
    bool doubleClicked_ = false;
    QBasicTimer slowClickTimer_;
};
