#include "common/TreeView.h"

#include "common/Filling.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace {
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kTagRole = Qt::UserRole + 2;
constexpr int kTickRole = Qt::UserRole + 3;  // the tick last seen, to tell a tick from other changes

}

// A node of the tree keeps its key, tag, last-seen tick, picture and tick box in members
// of its own; only its text goes into the item's list of values. Every value in that
// list costs the node an allocation or a growth of the list, and making a tree of tens
// of thousands of nodes is mostly that. The text keeps the list one column long, which
// the item needs to report its changes.
class TreeView::KeyedNode : public QTreeWidgetItem {
public:
    // A node as the tree makes it: its key, its picture when it has one, and an empty
    // tick box when the tree shows them.
    KeyedNode(const QString& key, const QIcon* icon, bool tickBox) : key_(key) {
        if (icon) decoration_ = *icon;
        if (tickBox) {
            setFlags(flags() | Qt::ItemIsUserCheckable);
            check_ = int(Qt::Unchecked);
            tick_ = 0;
        }
    }

    // A node deleted on its own (not by Remove or ClearNodes) leaves the ticked nodes.
    ~KeyedNode() override {
        if (auto* tree = qobject_cast<TreeView*>(treeWidget())) tree->NoteTick(this, false);
    }

    QVariant data(int column, int role) const override {
        if (column == 0) {
            switch (role) {
            case kKeyRole: return key_;
            case kTagRole: return tag_.isNull() ? QVariant() : QVariant(tag_);
            case kTickRole: return tick_ < 0 ? QVariant() : QVariant(tick_ == 1);
            case Qt::DecorationRole: return decoration_;
            case Qt::CheckStateRole: return check_;
            default: break;
            }
        }
        return QTreeWidgetItem::data(column, role);
    }
    void setData(int column, int role, const QVariant& value) override {
        const bool own = column == 0 && (role == kKeyRole || role == kTagRole || role == kTickRole ||
                                         role == Qt::DecorationRole || role == Qt::CheckStateRole);
        if (!own) {
            QTreeWidgetItem::setData(column, role, value);
            return;
        }
        if (data(column, role) == value && data(column, role).isValid() == value.isValid()) return;
        switch (role) {
        case kKeyRole: key_ = value.toString(); break;
        case kTagRole: tag_ = value.isValid() ? value.toString() : QString(); break;
        case kTickRole: tick_ = value.isValid() ? char(value.toBool()) : char(-1); break;
        case Qt::DecorationRole: decoration_ = value; break;
        default:
            check_ = value;
            if (auto* tree = qobject_cast<TreeView*>(treeWidget())) tree->NoteTick(this, Ticked());
            break;
        }
        emitDataChanged();
    }

private:
    bool Ticked() const { return check_.isValid() && check_.toInt() != int(Qt::Unchecked); }
    QString key_, tag_;
    QVariant decoration_, check_;
    char tick_ = -1;  // -1 not yet seen
};

TreeView::~TreeView() {
    emit Destroying();
    // The base class still clears its nodes after this point and reports it; nothing of
    // this class may answer then.
    disconnect(model(), nullptr, this, nullptr);
    disconnect(verticalScrollBar(), nullptr, this, nullptr);
    disconnect(this, nullptr, this, nullptr);
}

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    // Every node's whole text can be read: the column is as wide as the widest text
    // shown, and the tree scrolls sideways when that is wider than the tree (see
    // sizeHintForColumn). The width is measured again, once, after whatever may change
    // it: nodes added, removed, opened or closed, a text or picture changed, the tree
    // scrolled or resized; a tick changes no width and costs no measuring.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    header()->setResizeContentsPrecision(0);  // the nodes in view only: a scroll measures again
    connect(model(), &QAbstractItemModel::rowsInserted, this, &TreeView::ScheduleFit);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &TreeView::ScheduleFit);
    connect(model(), &QAbstractItemModel::modelReset, this, &TreeView::ScheduleFit);
    connect(model(), &QAbstractItemModel::layoutChanged, this, &TreeView::ScheduleFit);
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::DecorationRole) ||
                    roles.contains(Qt::FontRole) || roles.contains(Qt::SizeHintRole))
                    ScheduleFit();
            });
    connect(this, &QTreeView::expanded, this, &TreeView::ScheduleFit);
    connect(this, &QTreeView::collapsed, this, &TreeView::ScheduleFit);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TreeView::ScheduleFit);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The record of a clicked node is shown on the press, by the record that watches the
    // tree (see EditedRecord); a click does what the node does beyond that.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { emit NodeClick(item); });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!deferred_.isEmpty()) FillChildren(item);
    });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (quiet_) return;
        // A label being edited reports its new text once; any other change of the node
        // (a tick among them) is handled below as usual.
        if (editing_ == item && item->text(0) != textBeforeEdit_) {
            const QString newText = item->text(0);
            bool cancel = false;
            QTreeWidgetItem* edited = editing_;
            editing_ = nullptr;
            emit AfterLabelEdit(edited, newText, cancel);
            if (cancel) {
                ++quiet_;
                edited->setText(0, textBeforeEdit_);
                --quiet_;
            }
            return;
        }
        if (!checkBoxes_) return;
        // The tree reports every change of a node (colour, text, data); only a changed
        // tick is a node check.
        const bool on = Checked(item);
        const QVariant seen = item->data(0, kTickRole);
        if (seen.isValid() && seen.toBool() == on) return;
        RememberTick(item, on);
        emit NodeCheck(item);
    });
}

// The width the nodes shown ask for, and never less than the tree's own, so that a
// click anywhere along a node's line meets the node.
int TreeView::sizeHintForColumn(int column) const {
    return qMax(QTreeWidget::sizeHintForColumn(column), viewport()->width());
}

void TreeView::resizeEvent(QResizeEvent* e) {
    QTreeWidget::resizeEvent(e);
    ScheduleFit();
}

void TreeView::showEvent(QShowEvent* e) {
    QTreeWidget::showEvent(e);
    if (fitOnShow_) {
        fitOnShow_ = false;
        FitColumn();
    }
}

void TreeView::ScheduleFit() {
    if (fitPending_) return;
    fitPending_ = true;
    QMetaObject::invokeMethod(this, &TreeView::FitColumn, Qt::QueuedConnection);
}

void TreeView::FitColumn() {
    fitPending_ = false;
    if (!isVisible()) {
        fitOnShow_ = true;
        return;
    }
    const int width = sizeHintForColumn(0);
    if (width > 0 && width != columnWidth(0)) setColumnWidth(0, width);
}

void TreeView::NoteTick(QTreeWidgetItem* item, bool on) {
    if (on) ticked_.insert(item);
    else ticked_.remove(item);
}

void TreeView::RememberTick(QTreeWidgetItem* item, bool on) {
    ++quiet_;
    item->setData(0, kTickRole, on);
    --quiet_;
}

QTreeWidgetItem* TreeView::MakeNode(const QString& key, const QString& text, const QString& image) {
    QTreeWidgetItem** slot = nullptr;
    if (!key.isEmpty()) {
        slot = &keys_[key];
        if (*slot) return nullptr;  // the key is taken
    }
    QIcon icon;
    if (!image.isEmpty()) icon = images_.value(image);
    auto* item = new KeyedNode(key, image.isEmpty() ? nullptr : &icon, checkBoxes_);
    item->setText(0, text);
    if (slot) *slot = item;
    return item;
}

QTreeWidgetItem* TreeView::AddNode(QTreeWidgetItem* parent, const QString& key, const QString& text, const QString& image,
                                   int index) {
    if (parent && !deferred_.isEmpty()) FillChildren(parent);  // its waiting children come first
    QTreeWidgetItem* item = MakeNode(key, text, image);
    if (!item) return nullptr;
    ++quiet_;
    Insert(item, parent, index);
    --quiet_;
    return item;
}

void TreeView::Insert(QTreeWidgetItem* item, QTreeWidgetItem* parent, int index) {
    const int count = parent ? parent->childCount() : topLevelItemCount();
    if (index < 0 || index > count) index = count;
    if (parent) parent->insertChild(index, item);
    else insertTopLevelItem(index, item);
}

QTreeWidgetItem* TreeView::Batch::Add(QTreeWidgetItem* parent, const QString& key, const QString& text, const QString& image) {
    if (parent && !tree_->deferred_.isEmpty()) tree_->FillChildren(parent);  // its waiting children come first
    QTreeWidgetItem* item = tree_->MakeNode(key, text, image);
    if (!item) return nullptr;
    if (!parent) {
        top_.append(item);
    } else if (parent->treeWidget()) {
        // A node already shown: its new children join it at the end of the batch.
        auto at = underIndex_.constFind(parent);
        if (at == underIndex_.constEnd()) {
            at = underIndex_.insert(parent, qsizetype(under_.size()));
            under_.emplace_back(parent, QList<QTreeWidgetItem*>());
        }
        under_[size_t(*at)].second.append(item);
    } else {
        parent->addChild(item);  // a node of this batch: nothing is shown yet
    }
    return item;
}

void TreeView::Batch::Commit() {
    if (top_.isEmpty() && under_.empty()) return;
    ++tree_->quiet_;
    if (!top_.isEmpty()) tree_->addTopLevelItems(top_);
    for (auto& [parent, children] : under_) parent->addChildren(children);
    --tree_->quiet_;
    top_.clear();
    under_.clear();
    underIndex_.clear();
}

QTreeWidgetItem* TreeView::Node(const QString& key) const {
    if (QTreeWidgetItem* item = keys_.value(key, nullptr)) return item;
    if (deferred_.isEmpty() || !ownerOf_ || filling_) return nullptr;
    auto* self = const_cast<TreeView*>(this);  // making waiting nodes changes no node that is shown
    self->filling_ = true;
    QTreeWidgetItem* owner = ownerOf_(key);
    self->filling_ = false;
    if (!owner || !deferred_.contains(owner)) return nullptr;
    self->FillChildren(owner);
    return keys_.value(key, nullptr);
}

void TreeView::SetChildFiller(std::function<void(QTreeWidgetItem*)> fill, std::function<QTreeWidgetItem*(const QString&)> ownerOf) {
    filler_ = std::move(fill);
    ownerOf_ = std::move(ownerOf);
}

void TreeView::DeferChildren(QTreeWidgetItem* node, int count) {
    if (!node || count <= 0) return;
    deferred_[node] += count;
    waiting_ += count;
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void TreeView::FillChildren(QTreeWidgetItem* node) {
    const auto it = deferred_.find(node);
    if (it == deferred_.end()) return;
    // Children made as their node opens are the tree being shown, never a pick.
    const BoxesFilling shown;
    waiting_ -= *it;
    deferred_.erase(it);
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    if (!filler_) return;
    // Also when the owner function makes children on its way to a node: the flag is
    // given back as it was.
    struct Filling {
        bool& on;
        const bool was;
        explicit Filling(bool& f) : on(f), was(f) { on = true; }
        ~Filling() { on = was; }
    } filling(filling_);
    filler_(node);
}

void TreeView::FillAll() {
    // Each node made may bring children of its own that wait: take them until none is left.
    while (!deferred_.isEmpty()) FillChildren(const_cast<QTreeWidgetItem*>(deferred_.cbegin().key()));
}

QTreeWidgetItem* TreeView::Add(const QString& relativeKey, TreeRelationship rel, const QString& key, const QString& text, const QString& image) {
    if (!key.isEmpty() && keys_.contains(key)) return nullptr;
    if (relativeKey.isEmpty()) return AddNode(nullptr, key, text, image);
    QTreeWidgetItem* relative = Node(relativeKey);
    if (!relative) return nullptr;
    if (rel == tvwChild) return AddNode(relative, key, text, image);
    QTreeWidgetItem* parent = relative->parent();
    QTreeWidgetItem* item = AddNode(parent, key, text, image);
    if (!item) return nullptr;
    ++quiet_;
    auto take = [&]() { parent ? parent->removeChild(item) : (void)takeTopLevelItem(indexOfTopLevelItem(item)); };
    auto insertAt = [&](int i) { parent ? parent->insertChild(i, item) : insertTopLevelItem(i, item); };
    const int relIndex = parent ? parent->indexOfChild(relative) : indexOfTopLevelItem(relative);
    switch (rel) {
    case tvwFirst: take(); insertAt(0); break;
    case tvwNext: take(); insertAt(relIndex + 1); break;
    case tvwPrevious: take(); insertAt(relIndex); break;
    default: break;  // tvwLast: already at the end
    }
    --quiet_;
    return item;
}

void TreeView::Forget(QTreeWidgetItem* item) {
    const QString key = Key(item);
    if (!key.isEmpty() && keys_.value(key) == item) keys_.remove(key);
    ticked_.remove(item);
    if (const auto waiting = deferred_.constFind(item); waiting != deferred_.constEnd()) {
        waiting_ -= *waiting;
        deferred_.erase(waiting);
    }
    for (int i = 0; i < item->childCount(); ++i) Forget(item->child(i));
}

void TreeView::Remove(QTreeWidgetItem* item) {
    if (!item) return;
    Forget(item);
    if (editing_ == item) editing_ = nullptr;
    delete item;
}

void TreeView::ClearNodes() {
    keys_.clear();
    ticked_.clear();
    deferred_.clear();
    waiting_ = 0;
    editing_ = nullptr;
    clear();
}

bool TreeView::MoveNode(QTreeWidgetItem* item, QTreeWidgetItem* newParent, int index) {
    if (!item) return false;
    for (QTreeWidgetItem* p = newParent; p; p = p->parent())
        if (p == item) return false;
    ++quiet_;
    const bool expanded = item->isExpanded();
    if (QTreeWidgetItem* old = item->parent()) old->removeChild(item);
    else takeTopLevelItem(indexOfTopLevelItem(item));
    Insert(item, newParent, index);
    item->setExpanded(expanded);
    --quiet_;
    return true;
}

QString TreeView::Key(const QTreeWidgetItem* item) { return item ? item->data(0, kKeyRole).toString() : QString(); }
QString TreeView::Tag(const QTreeWidgetItem* item) { return item ? item->data(0, kTagRole).toString() : QString(); }
void TreeView::SetTag(QTreeWidgetItem* item, const QString& tag) {
    if (!item) return;
    // A tag is not a tick: keep NodeCheck quiet while it changes.
    auto* tree = qobject_cast<TreeView*>(item->treeWidget());
    if (tree) ++tree->quiet_;
    item->setData(0, kTagRole, tag);
    if (tree) --tree->quiet_;
}

void TreeView::SetKey(QTreeWidgetItem* item, const QString& key) {
    if (!item) return;
    const QString old = Key(item);
    if (!old.isEmpty() && keys_.value(old) == item) keys_.remove(old);
    item->setData(0, kKeyRole, key);
    if (!key.isEmpty()) keys_.insert(key, item);
}

void TreeView::SetNodeImage(QTreeWidgetItem* item, const QString& imageKey) {
    if (!item) return;
    ++quiet_;
    item->setIcon(0, images_.value(imageKey));
    --quiet_;
}

void TreeView::SetCheckBoxes(bool on) {
    checkBoxes_ = on;
    ++quiet_;
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it) {
        Qt::ItemFlags f = (*it)->flags();
        if (on) {
            (*it)->setFlags(f | Qt::ItemIsUserCheckable);
            if ((*it)->data(0, Qt::CheckStateRole).isNull()) (*it)->setCheckState(0, Qt::Unchecked);
            RememberTick(*it, Checked(*it));
        } else {
            (*it)->setFlags(f & ~Qt::ItemIsUserCheckable);
            (*it)->setData(0, Qt::CheckStateRole, QVariant());
        }
    }
    --quiet_;
}

void TreeView::SetChecked(QTreeWidgetItem* item, bool on) {
    if (!item) return;
    ++quiet_;
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    item->setData(0, kTickRole, on);
    --quiet_;
}

void TreeView::StartLabelEdit(QTreeWidgetItem* item) {
    if (!item || !labelEdit_) return;
    bool cancel = false;
    emit BeforeLabelEdit(item, cancel);
    if (cancel) return;
    ++quiet_;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    --quiet_;
    editing_ = item;
    textBeforeEdit_ = item->text(0);
    editItem(item, 0);
}

void TreeView::SelectNode(QTreeWidgetItem* item) {
    if (!item) return;
    setCurrentItem(item);
    scrollToItem(item);
}

void TreeView::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F2 && labelEdit_ && currentItem()) {
        StartLabelEdit(currentItem());
        return;
    }
    // The record shown from the tree watches its keys itself (EditedRecord): moving is not
    // clicking.
    QTreeWidget::keyPressEvent(e);
}

void TreeView::SetLabelEdit(bool on) {
    labelEdit_ = on;
    if (!on) slowClickTimer_.stop();
}

// True when pos lies on the node's label: not on its tick box, its picture or the
// branch lines in front of it.
bool TreeView::OnLabel(QTreeWidgetItem* item, const QPoint& pos) const {
    const QModelIndex index = indexFromItem(item);
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.rect = visualRect(index);
    opt.index = index;
    opt.text = item->text(0);
    opt.features |= QStyleOptionViewItem::HasDisplay;
    if (item->data(0, Qt::CheckStateRole).isValid()) opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    if (!item->icon(0).isNull()) opt.features |= QStyleOptionViewItem::HasDecoration;
    const QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, this);
    return pos.x() >= text.left() && opt.rect.contains(pos);
}

void TreeView::mousePressEvent(QMouseEvent* e) {
    slowClickTimer_.stop();
    slowClick_ = QPersistentModelIndex();
    doubleClicked_ = false;
    QTreeWidgetItem* item = itemAt(e->position().toPoint());
    const bool wasSelected = item && item == currentItem() && item->isSelected();
    QTreeWidget::mousePressEvent(e);
    if (labelEdit_ && wasSelected && e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier &&
        OnLabel(item, e->position().toPoint()))
        slowClick_ = QPersistentModelIndex(indexFromItem(item));
}

void TreeView::mouseReleaseEvent(QMouseEvent* e) {
    QTreeWidget::mouseReleaseEvent(e);
    if (!slowClick_.isValid() || doubleClicked_ || e->button() != Qt::LeftButton) return;
    QTreeWidgetItem* item = itemAt(e->position().toPoint());
    if (item && indexFromItem(item) == QModelIndex(slowClick_) && OnLabel(item, e->position().toPoint()))
        slowClickTimer_.start(QApplication::doubleClickInterval(), this);
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* e) {
    // A double click is no slow second click.
    slowClickTimer_.stop();
    slowClick_ = QPersistentModelIndex();
    doubleClicked_ = true;
    QTreeWidget::mouseDoubleClickEvent(e);
}

void TreeView::timerEvent(QTimerEvent* e) {
    if (e->timerId() != slowClickTimer_.timerId()) {
        QTreeWidget::timerEvent(e);
        return;
    }
    slowClickTimer_.stop();
    QTreeWidgetItem* item = slowClick_.isValid() ? itemFromIndex(slowClick_) : nullptr;
    slowClick_ = QPersistentModelIndex();
    // Still the selected node, and no editor open already.
    if (item && item == currentItem() && state() != QAbstractItemView::EditingState) StartLabelEdit(item);
}

// The label editor has gone (committed or left with Esc): later changes of the node
// are no label edit.
void TreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTreeWidget::closeEditor(editor, hint);
    editing_ = nullptr;
}
