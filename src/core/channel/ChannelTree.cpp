/*
 * Changes, copies and searches a tree of pooled nodes that hang below a hidden root. An edit
 * passes its inverse to the recorder, if one is set, and is framed by observer calls, so the order
 * inside each method matters: old state is recorded before it is lost, an insertion once the node
 * has its place. Parent pointers and cached rows are kept in step with the child lists, because
 * paths are computed from them. Copies of subtrees travel as flat lists of level and values, which
 * `build` turns back into nodes. Whole-tree walks use their own stacks instead of recursion.
 */
#include "core/channel/ChannelTree.h"

#include "core/channel/ChannelEditSteps.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTreeObserver.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Calls `release` for every node in `pending` and below, children first read, then the node;
// without recursion, so that a deep tree read from a foreign file cannot overflow the stack.
template <typename Release> void releaseEach(std::vector<ChannelNode *> pending, Release &&release)
{
    while (!pending.empty()) {
        ChannelNode *node = pending.back();
        pending.pop_back();
        // The children's addresses must be saved before the release, since the list holding them
        // dies with the node. For A with children B and C the order is A, C, B.
        for (int row = 0; row < node->childCount(); ++row)
            pending.push_back(node->child(row));
        release(node);
    }
}

} // namespace

ChannelTree::ChannelTree() = default;
ChannelTree::~ChannelTree()
{
    // The pool requires that its nodes are destroyed before it dies, so this cannot be left to the
    // members' own destructors.
    releaseAll();
}

int ChannelTree::nodeCount() const
{
    // Walks the whole tree on each call; the hidden root is not counted.
    int count = 0;
    forEachNode([&count](ChannelNode &, int) { ++count; });
    return count;
}

// Restores the rule that a child's m_row equals its index in the list. Rows before `from` must
// already be right; after one insertion or removal only the later ones have shifted.
void ChannelTree::renumber(ChannelNode *container, size_t from)
{
    const ChannelChildList &children = container->m_children;
    for (size_t i = from; i < size_t(children.size()); ++i)
        children[i]->m_row = int(i);
}

// Hands the slots back to the pool for reuse, but leaves the parent's child list alone: the caller
// must drop the pointer there.
void ChannelTree::destroySubtree(ChannelNode *node)
{
    releaseEach({node}, [this](ChannelNode *each) { m_pool.destroy(each); });
}

void ChannelTree::releaseAll()
{
    // The pointers are copied out first because clearing the list would lose the only way to reach
    // the nodes.
    std::vector<ChannelNode *> topLevel(m_root.m_children.begin(), m_root.m_children.end());
    m_root.m_children.clear();
    // The pool gives all its memory back at once: only the nodes' own parts need freeing.
    releaseEach(std::move(topLevel), [](ChannelNode *each) { each->~ChannelNode(); });
    // Allowed only now that every node's destructor has run. Pointers to nodes of this tree are
    // invalid from here on.
    m_pool.clear();
}

ChannelNode *ChannelTree::insertNode(ChannelNode *parent, int row, const QByteArray &text, qint32 imageIndex)
{
    ChannelNode *container = containerOf(parent);
    // With three children, row 9 becomes 3 (append) and row -1 becomes 0. The observer is told the
    // clamped row.
    row = std::clamp(row, 0, container->childCount());
    if (m_observer)
        m_observer->nodesAboutToBeInserted(parent, row, row);

    ChannelNode *node = m_pool.create();
    node->m_text = text;
    node->m_imageIndex = imageIndex;
    node->m_parent = container;
    container->m_children.insert(size_t(row), node);
    // Also gives the new node its own row, which still had the default 0.
    renumber(container, size_t(row));

    if (m_observer)
        m_observer->nodesInserted();
    // Comes last because the recorded path is read from the node's parent and row.
    recordInsertOf(node);
    return node;
}

ChannelNode *ChannelTree::appendNode(ChannelNode *parent, const QByteArray &text, qint32 imageIndex)
{
    return insertNode(parent, containerOf(parent)->childCount(), text, imageIndex);
}

void ChannelTree::reserveChildren(ChannelNode *node, int count)
{
    // A negative count becomes 0; cast directly to size_t it would ask for an enormous list.
    containerOf(node)->m_children.reserve(size_t(std::max(count, 0)));
}

void ChannelTree::removeNode(ChannelNode *node)
{
    // The hidden root has no parent and cannot be removed; null is ignored as well.
    if (!node || !node->m_parent)
        return;
    // Container and row are saved because both are needed after the node is gone.
    ChannelNode *container = node->m_parent;
    const int row = node->m_row;
    // The step copies the whole subtree and its path, so it must run while the node is still
    // linked.
    recordRemovalOf(node);
    if (m_observer)
        m_observer->nodesAboutToBeRemoved(node->parent(), row, row);
    container->m_children.erase(size_t(row));
    destroySubtree(node);
    renumber(container, size_t(row));
    if (m_observer)
        m_observer->nodesRemoved();
}

void ChannelTree::clear()
{
    // Takes a full copy of the content when a recorder is set, so it has to precede the release.
    recordContent();
    if (m_observer)
        m_observer->aboutToReset();
    releaseAll();
    if (m_observer)
        m_observer->resetDone();
}

void ChannelTree::setText(ChannelNode *node, const QByteArray &text)
{
    // Stores the old values, hence before the assignment. An equal text is recorded and reported
    // too, as nothing compares the two.
    recordValuesOf(node);
    node->m_text = text;
    if (m_observer)
        m_observer->nodeChanged(node);
}

void ChannelTree::setImageIndex(ChannelNode *node, qint32 index)
{
    recordValuesOf(node);
    node->m_imageIndex = index;
    if (m_observer)
        m_observer->nodeChanged(node);
}

void ChannelTree::setStateIndex(ChannelNode *node, qint32 index)
{
    recordValuesOf(node);
    node->m_stateIndex = index;
    if (m_observer)
        m_observer->nodeChanged(node);
}

void ChannelTree::setSelectedIndex(ChannelNode *node, qint32 index)
{
    recordValuesOf(node);
    node->m_selectedIndex = index;
    if (m_observer)
        m_observer->nodeChanged(node);
}

void ChannelTree::setData(ChannelNode *node, std::optional<QByteArray> data)
{
    recordValuesOf(node);
    // An unset value removes the block, while a set but empty one keeps an empty block;
    // dataBlock() tells the two apart.
    node->m_data = data ? std::make_unique<QByteArray>(std::move(*data)) : nullptr;
    if (m_observer)
        m_observer->nodeChanged(node);
}

void ChannelTree::copyFrom(const ChannelTree &other)
{
    // Copying from itself would release the source before reading it.
    if (&other == this)
        return;
    recordContent();
    if (m_observer)
        m_observer->aboutToReset();
    releaseAll();

    // Copy without recursion: pairs of (source container, copy container).
    std::vector<std::pair<const ChannelNode *, ChannelNode *>> pending{{&other.m_root, &m_root}};
    while (!pending.empty()) {
        auto [source, target] = pending.back();
        pending.pop_back();
        target->m_children.reserve(size_t(source->m_children.size()));
        for (const ChannelNode *child : source->m_children) {
            ChannelNode *copy = m_pool.create();
            copy->m_text = child->m_text;
            copy->m_imageIndex = child->m_imageIndex;
            copy->m_stateIndex = child->m_stateIndex;
            copy->m_selectedIndex = child->m_selectedIndex;
            if (child->m_data)
                copy->m_data = std::make_unique<QByteArray>(*child->m_data);
            copy->m_parent = target;
            // The source row stays valid because the children are appended in their old order, so
            // no renumbering is needed.
            copy->m_row = child->m_row;
            if (!child->m_children.empty())
                pending.emplace_back(child, copy);
            target->m_children.insert(size_t(target->m_children.size()), copy);
        }
    }

    if (m_observer)
        m_observer->resetDone();
}

// Moves the nodes over without copying them: their addresses stay the same, and `other` is left
// empty.
void ChannelTree::takeFrom(ChannelTree &other)
{
    if (&other == this)
        return;
    recordContent();
    if (m_observer)
        m_observer->aboutToReset();
    if (other.m_observer)
        other.m_observer->aboutToReset();
    // Emptying this tree first means that the swaps hand `other` an empty pool and an empty list.
    releaseAll();
    // Pool and child list must change hands together, otherwise one tree would own the memory of
    // nodes listed in the other.
    m_pool.swap(other.m_pool);
    m_root.m_children.swap(other.m_root.m_children);
    // Only top-level nodes point at a root object, and the roots do not move; deeper parents are
    // nodes that came along.
    for (ChannelNode *child : m_root.m_children)
        child->m_parent = &m_root;
    if (other.m_observer)
        other.m_observer->resetDone();
    if (m_observer)
        m_observer->resetDone();
}

// Filters the list in one pass under a single reset, rather than shifting the later rows for each
// removal. Neither callback may walk or change the tree, since the list is half rewritten while
// they run.
void ChannelTree::removeTopLevelNodes(const std::function<bool(const ChannelNode &)> &shouldRemove,
                                      const std::function<void(int remaining)> &afterEach)
{
    recordContent();
    if (m_observer)
        m_observer->aboutToReset();
    ChannelChildList &children = m_root.m_children;
    const int total = children.size();
    size_t kept = 0;
    for (int i = 0; i < total; ++i) {
        ChannelNode *node = children[size_t(i)];
        if (shouldRemove(*node)) {
            destroySubtree(node);
        } else {
            // `kept` never runs ahead of `i`, so no unread entry is overwritten. Dropping rows 1
            // and 3 of five moves rows 0, 2 and 4 to 0, 1 and 2, and the list is then cut to 3.
            children.set(kept, node);
            node->m_row = int(kept);
            ++kept;
        }
        // For five nodes the callback receives 4, 3, 2, 1 and 0, whether the node was kept or not.
        if (afterEach)
            afterEach(total - i - 1);
    }
    children.truncate(kept);
    if (m_observer)
        m_observer->resetDone();
}

std::vector<int> ChannelTree::pathOf(const ChannelNode *node)
{
    std::vector<int> path;
    for (; node; node = node->parent())
        path.push_back(node->row());
    // Rows were gathered from the node upwards. The third child of the second top-level node
    // collects 2, 1 and becomes {1, 2}.
    std::reverse(path.begin(), path.end());
    return path;
}

// The counterpart of pathOf. A path that leads outside the tree gives null, and so does an empty
// one, which would mean the hidden root.
ChannelNode *ChannelTree::nodeAt(const std::vector<int> &path) const
{
    const ChannelNode *node = &m_root;
    for (const int row : path) {
        // child() does not check its row, so a stale path has to be stopped here.
        if (row < 0 || row >= node->childCount())
            return nullptr;
        node = node->child(row);
    }
    return node == &m_root ? nullptr : const_cast<ChannelNode *>(node);
}

ChannelNodeValues ChannelTree::valuesOf(const ChannelNode &node)
{
    return {node.m_text, node.m_imageIndex, node.m_stateIndex, node.m_selectedIndex, node.data()};
}

ChannelSubtree ChannelTree::copySubtree(const ChannelNode &node)
{
    ChannelSubtree copy;
    std::vector<std::pair<const ChannelNode *, int>> pending{{&node, 0}};
    while (!pending.empty()) {
        auto [each, level] = pending.back();
        pending.pop_back();
        copy.nodes.emplace_back(level, valuesOf(*each));
        // Pushed last to first so that row 0 is popped first, giving parents before children in
        // row order. A with children B and C, and D below B, becomes 0 A, 1 B, 2 D, 1 C.
        for (int row = each->childCount() - 1; row >= 0; --row)
            pending.emplace_back(each->child(row), level + 1);
    }
    return copy;
}

ChannelSubtree ChannelTree::copyContent() const
{
    ChannelSubtree copy;
    forEachNode([&copy](ChannelNode &node, int level) { copy.nodes.emplace_back(level, valuesOf(node)); });
    return copy;
}

// Neither records nor notifies; the callers frame it. Level 0 nodes go into `container` from
// firstRow on, deeper ones are appended to their parent.
void ChannelTree::build(ChannelNode *container, int firstRow, const ChannelSubtree &content)
{
    // The newest node at each level: the next node's parent stands one level up.
    std::vector<ChannelNode *> newest;
    int row = firstRow;
    for (const auto &[wantedLevel, values] : content.nodes) {
        // A level may go at most one below the previous node, so levels 0, 2 are built as 0, 1 and
        // `newest[level - 1]` always exists.
        const size_t level = std::min(size_t(std::max(wantedLevel, 0)), newest.size());
        ChannelNode *parent = level == 0 ? container : newest[level - 1];
        ChannelNode *node = m_pool.create();
        node->m_text = values.text;
        node->m_imageIndex = values.imageIndex;
        node->m_stateIndex = values.stateIndex;
        node->m_selectedIndex = values.selectedIndex;
        if (values.data)
            node->m_data = std::make_unique<QByteArray>(*values.data);
        node->m_parent = parent;
        const size_t at = level == 0 ? size_t(row++) : size_t(parent->m_children.size());
        node->m_row = int(at);
        parent->m_children.insert(at, node);
        // Forgets nodes at this level and below. After A, B, D a node C at level 1 cuts the list
        // to A, then joins it, so later level 2 nodes go under C.
        newest.resize(level);
        newest.push_back(node);
    }
    // Existing children behind the inserted ones have moved down.
    renumber(container, size_t(firstRow));
}

ChannelNode *ChannelTree::insertSubtree(ChannelNode *parent, int row, const ChannelSubtree &subtree)
{
    if (subtree.nodes.empty())
        return nullptr;
    ChannelNode *container = containerOf(parent);
    row = std::clamp(row, 0, container->childCount());
    if (m_observer)
        m_observer->nodesAboutToBeInserted(parent, row, row);
    // The observer was promised exactly one new row, so only the first node and its descendants
    // are taken; the next node at level 0 ends the copy.
    ChannelSubtree one;
    one.nodes.push_back(subtree.nodes.front());
    one.nodes.front().first = 0;
    // Only the first node sits at level 0; its descendants follow it.
    auto rest = subtree.nodes.begin() + 1;
    while (rest != subtree.nodes.end() && rest->first > 0)
        one.nodes.push_back(*rest++);
    build(container, row, one);
    if (m_observer)
        m_observer->nodesInserted();
    ChannelNode *node = container->child(row);
    recordInsertOf(node);
    return node;
}

// Replaces all values under one recorded step and one notification, where the single setters would
// cause one of each per value.
void ChannelTree::setValues(ChannelNode *node, const ChannelNodeValues &values)
{
    recordValuesOf(node);
    node->m_text = values.text;
    node->m_imageIndex = values.imageIndex;
    node->m_stateIndex = values.stateIndex;
    node->m_selectedIndex = values.selectedIndex;
    node->m_data = values.data ? std::make_unique<QByteArray>(*values.data) : nullptr;
    if (m_observer)
        m_observer->nodeChanged(node);
}

void ChannelTree::replaceContent(const ChannelSubtree &content)
{
    recordContent();
    if (m_observer)
        m_observer->aboutToReset();
    releaseAll();
    build(&m_root, 0, content);
    if (m_observer)
        m_observer->resetDone();
}

// The recorded step is the opposite of the edit: a removal is undone by inserting the saved
// subtree at its old path.
void ChannelTree::recordRemovalOf(const ChannelNode *node)
{
    if (m_recorder)
        m_recorder->add({ChannelEditSteps::Kind::Insert, pathOf(node), copySubtree(*node), {}});
}

void ChannelTree::recordInsertOf(const ChannelNode *node)
{
    if (m_recorder)
        m_recorder->add({ChannelEditSteps::Kind::Remove, pathOf(node), {}, {}});
}

void ChannelTree::recordValuesOf(const ChannelNode *node)
{
    if (m_recorder)
        m_recorder->add({ChannelEditSteps::Kind::SetValues, pathOf(node), {}, valuesOf(*node)});
}

void ChannelTree::recordContent()
{
    if (m_recorder)
        m_recorder->add({ChannelEditSteps::Kind::Reset, {}, copyContent(), {}});
}

void ChannelTree::forEachNode(const std::function<void(ChannelNode &node, int level)> &visit) const
{
    // Stack of (container, next child index); depth = stack size - 1.
    std::vector<std::pair<const ChannelNode *, size_t>> stack{{&m_root, 0}};
    while (!stack.empty()) {
        // These references point into the stack, so `next` is advanced before emplace_back, which
        // may move the elements.
        auto &[container, next] = stack.back();
        if (next >= size_t(container->m_children.size())) {
            stack.pop_back();
            continue;
        }
        ChannelNode *node = container->m_children[next++];
        // Top-level nodes are visited with one entry on the stack, hence level 0. The node is read
        // again after the visit, so the visitor must not destroy it.
        visit(*node, int(stack.size()) - 1);
        if (!node->m_children.empty())
            stack.emplace_back(node, 0);
    }
}

// Searches the start node, everything below it, then its later siblings with their subtrees. It
// does not climb to the siblings of the start node's parent.
ChannelNode *ChannelTree::findnode(ChannelNode *start, const QByteArray &name)
{
    std::vector<ChannelNode *> pending;
    if (start)
        pending.push_back(start);
    while (!pending.empty()) {
        ChannelNode *node = pending.back();
        pending.pop_back();
        if (ChannelText::equalsIgnoringCase(node->text(), name))
            return node;
        // The first child's subtree comes before the next sibling's.
        if (ChannelNode *sibling = node->nextSibling())
            pending.push_back(sibling);
        // Pushed after the sibling and therefore popped before it.
        if (ChannelNode *child = node->firstChild())
            pending.push_back(child);
    }
    return nullptr;
}

// Looks at top-level nodes only; of several with the same name the first wins.
ChannelNode *ChannelTree::findelement(const QByteArray &name) const
{
    for (ChannelNode *node : m_root.m_children) {
        if (ChannelText::equalsIgnoringCase(node->text(), name))
            return node;
    }
    return nullptr;
}

QByteArray ChannelTree::elementvalue(const ChannelNode *node)
{
    // A missing element, one without children and one with an empty value all give the same empty
    // result.
    if (!node || node->childCount() == 0)
        return {};
    return node->firstChild()->text();
}

ChannelNode *ChannelTree::createnewnode(const QByteArray &name)
{
    ChannelNode *node = insertNode(nullptr, 0, name);
    // The empty child is the value slot that elementvalue reads and setValue overwrites.
    appendNode(node, QByteArray());
    return node;
}

ChannelNode *ChannelTree::setelementvalue(const QByteArray &name, const QByteArray &value)
{
    // An existing element keeps its place; a missing one is created at the top of the tree.
    ChannelNode *element = findelement(name);
    if (!element)
        element = createnewnode(name);
    setValue(element, value);
    return element;
}

// Only the first child is touched, so further children survive a change of value.
void ChannelTree::setValue(ChannelNode *element, const QByteArray &value)
{
    if (element->childCount() == 0)
        appendNode(element, value);
    else
        setText(element->firstChild(), value);
}

void ChannelTree::buildNewChannel(const QByteArray &title, const QByteArray &link, const QByteArray &description,
                                  const QDateTime &now)
{
    // Filled apart from this tree, so that its observer sees one reset and its recorder gets one
    // step instead of a pair per element.
    ChannelTree fresh;
    const struct
    {
        const char *name;
        QByteArray value;
        qint32 image;
    } defaults[] = {
        {"Title", title, 1},      {"Link", link, 1},    {"Description", description, 1},
        {"Language", "en-us", 1}, {"Copyright", {}, 0}, {"ManagingEditor", {}, 0},
        {"WebMaster", {}, 0},     {"Ttl", "30", 0},     {"pubDate", ChannelText::datestamp(now), 0},
    };
    for (const auto &element : defaults) {
        ChannelNode *node = fresh.appendNode(nullptr, element.name, element.image);
        // Added for empty values too, so each element has its value child from the start.
        fresh.appendNode(node, element.value);
    }
    takeFrom(fresh);
}
