#pragma once
// A tree of keyed nodes (key, text, tag, image, check box) with lookup by key in
// constant time: the vocabulary of the classic tree view, on a QTreeWidget.
#include <QBasicTimer>
#include <QHash>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QTreeWidget>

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
    // Adds a child (or a top-level node when parent is null) without a key lookup.
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& key, const QString& text, const QString& image = QString());
    QTreeWidgetItem* Node(const QString& key) const { return keys_.value(key, nullptr); }
    bool Exists(const QString& key) const { return keys_.contains(key); }
    int Count() const { return keys_.size(); }
    // Makes room for n more keys ahead of adding many nodes.
    void ReserveKeys(int n) { keys_.reserve(keys_.size() + n); }
    // Removes a node and everything below it.
    void Remove(QTreeWidgetItem* item);
    void Remove(const QString& key) { Remove(Node(key)); }
    // Removes every node.
    void ClearNodes();
    // Moves a node with its subtree under newParent (top level when null). Refused
    // (false) when newParent is the node itself or lies below it.
    bool MoveNode(QTreeWidgetItem* item, QTreeWidgetItem* newParent);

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

    // Label editing by the user: F2, or a second click on the label of the selected
    // node that is not part of a double click (the edit starts once the double-click
    // interval has passed without a second click).
    void SetLabelEdit(bool on);
    // Starts editing a node's label as the user would.
    void StartLabelEdit(QTreeWidgetItem* item);

    QTreeWidgetItem* SelectedItem() const { return currentItem(); }
    void SelectNode(QTreeWidgetItem* item);

signals:
    // Raised first thing in the destructor, while the tree is still whole: helpers that
    // drive the tree let go of it here.
    void Destroying();
    void NodeClick(QTreeWidgetItem* node);
    void NodeCheck(QTreeWidgetItem* node);          // the user ticked or unticked a node
    void BeforeLabelEdit(QTreeWidgetItem* node, bool& cancel);
    void AfterLabelEdit(QTreeWidgetItem* node, const QString& newText, bool& cancel);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void Forget(QTreeWidgetItem* item);
    void PrepareItem(QTreeWidgetItem* item);
    void RememberTick(QTreeWidgetItem* item, bool on);
    bool OnLabel(QTreeWidgetItem* item, const QPoint& pos) const;
    QHash<QString, QTreeWidgetItem*> keys_;
    QHash<QString, QIcon> images_;
    bool checkBoxes_ = false;
    bool labelEdit_ = false;
    int quiet_ = 0;
    QTreeWidgetItem* editing_ = nullptr;
    QString textBeforeEdit_;
    // The slow second click: the node pressed while it was already selected, and the
    // timer that starts its edit unless a double click comes first.
    QPersistentModelIndex slowClick_;
    bool doubleClicked_ = false;
    QBasicTimer slowClickTimer_;
};
