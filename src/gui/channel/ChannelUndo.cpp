/*
 * Collects the steps the tree records into m_pending and moves them, as one Command, onto a
 * QUndoStack. push() does the move: at the end of run(), from the flush that treeChanged() queues,
 * or just before undo() and redo(). m_depth and m_applying tell these paths apart, so that a
 * change lands in the command it belongs to and reverting one queues no flush.
 */
#include "gui/channel/ChannelUndo.h"

#include "core/channel/ChannelTree.h"

#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>

class ChannelUndo::Command : public QUndoCommand
{
public:
    Command(ChannelUndo &owner, ChannelEdit edit, const QString &text, const QObject *typingIn)
        : m_owner(owner), m_edit(std::move(edit)), m_typingIn(typingIn)
    {
        setText(text);
    }

    // QUndoStack tries to merge only commands with the same id other than -1, so commands without
    // a field stay separate.
    int id() const override { return m_typingIn ? 1 : -1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *later = static_cast<const Command *>(other);
        if (later->m_typingIn != m_typingIn || later->text() != text())
            return false;
        // Made right after this one, the later change is taken back first.
        m_edit.append(ChannelEdit(later->m_edit));
        return true;
    }

    void undo() override { revert(); }
    void redo() override
    {
        // Pushed after the change was made: the first redo has nothing to do.
        if (m_done) {
            m_done = false;
            return;
        }
        revert();
    }

private:
    void revert()
    {
        // The flag makes treeChanged() ignore the steps of the revert, which would otherwise queue
        // a flush of their own.
        m_owner.m_applying = true;
        m_edit = m_edit.revert(m_owner.m_tree);
        m_owner.m_applying = false;
        Q_EMIT m_owner.applied();
    }

    ChannelUndo &m_owner;
    ChannelEdit m_edit;
    const QObject *m_typingIn;
    bool m_done = true;
};

ChannelUndo::ChannelUndo(ChannelTree &tree, QObject *parent)
    : QObject(parent), m_tree(tree), m_stack(new QUndoStack(this))
{
    m_stack->setObjectName(QStringLiteral("undoStack"));
    m_tree.setRecorder(&m_pending);
}

ChannelUndo::~ChannelUndo()
{
    if (m_tree.recorder() == &m_pending)
        m_tree.setRecorder(nullptr);
}

void ChannelUndo::run(const QString &text, const std::function<void()> &change, const QObject *typingIn)
{
    if (m_depth > 0) {
        change();
        return;
    }
    // Changes still pending from before get their own command, or they would be undone under this
    // run's text.
    flush();
    m_runText = text;
    ++m_depth;
    change();
    --m_depth;
    push(m_runText, typingIn);
}

void ChannelUndo::treeChanged()
{
    if (m_depth > 0 || m_applying || m_flushQueued || m_tree.recorder() != &m_pending)
        return;
    m_flushQueued = true;
    QTimer::singleShot(0, this, &ChannelUndo::flush);
}

void ChannelUndo::flush()
{
    m_flushQueued = false;
    // A change under way (a save waits for a question or lets events through) is one command.
    if (m_depth > 0)
        return;
    push(tr("change"));
}

void ChannelUndo::push(const QString &text, const QObject *typingIn)
{
    if (m_pending.isEmpty())
        return;
    // The edit is moved out and m_pending emptied in place, since the recorder keeps pointing at
    // that same object.
    ChannelEdit edit = std::move(m_pending);
    m_pending = ChannelEdit();
    m_stack->push(new Command(*this, std::move(edit), text, typingIn));
}

void ChannelUndo::setRecording(bool on)
{
    m_pending = ChannelEdit();
    m_tree.setRecorder(on ? &m_pending : nullptr);
    if (on) {
        m_stack->clear();
        m_stack->setClean();
    }
}

void ChannelUndo::undo()
{
    if (m_depth > 0)
        return; // never in the middle of a change
    // Pending changes go onto the stack first, so that they are what undo takes back.
    flush();
    m_stack->undo();
}

void ChannelUndo::redo()
{
    if (m_depth > 0)
        return;
    flush();
    m_stack->redo();
}
