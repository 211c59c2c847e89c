#pragma once

#include "core/channel/ChannelEdit.h"

#include <QObject>

#include <functional>

class ChannelTree;
class QUndoStack;

// The undo stack of one channel window. Every change of the tree is recorded by the tree itself
// (ChannelEdit: the steps that take it back); a command on the stack is a thin wrapper around
// one such edit, and undo and redo both revert it, each time keeping the edit that reverts
// again. Changes made through run() become one command named by the caller; changes made any
// other way become one command when control returns to the event loop, so none is missed.
class ChannelUndo : public QObject
{
    Q_OBJECT

public:
    ChannelUndo(ChannelTree &tree, QObject *parent = nullptr);
    ~ChannelUndo() override;

    QUndoStack *stack() const { return m_stack; }

    // Runs `change` as one command shown as `text` ("Undo <text>"). Inside another run, the
    // change joins that one. Commands with the same `typingIn` (the field typed in, written
    // with every key) that follow each other become one, so that undo takes back the typing,
    // not a letter; the saved state ends such a run.
    void run(const QString &text, const std::function<void()> &change, const QObject *typingIn = nullptr);
    // Inside run(): the command is shown as `text` instead.
    void renameRun(const QString &text) { m_runText = text; }
    // Told after any change of the tree: one outside run() and outside undo becomes a command.
    void treeChanged();
    // Changes recorded outside run() become their command now.
    void flush();

    // Off while a document is read: that is no edit. Turning it on forgets every command.
    void setRecording(bool on);
    // True while undo or redo changes the tree.
    bool isApplying() const { return m_applying; }

    void undo();
    void redo();

Q_SIGNALS:
    // Undo or redo has changed the tree: the window shows it again.
    void applied();

private:
    class Command;
    void push(const QString &text, const QObject *typingIn = nullptr);

    ChannelTree &m_tree;
    QUndoStack *m_stack;
    ChannelEdit m_pending;
    QString m_runText;
    int m_depth = 0;
    bool m_applying = false;
    bool m_flushQueued = false;
};
