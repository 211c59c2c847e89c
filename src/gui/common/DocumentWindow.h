#pragma once

class QUndoStack;

// What the main window asks of a channel window among its MDI children. The window marks
// unsaved changes with QWidget::setWindowModified (its caption carries "[*]").
class DocumentWindow
{
public:
    virtual ~DocumentWindow() = default;

    // Runs the window's own save command ("&Save feed"); false when nothing was saved
    // (the user cancelled or writing failed, which the window has already reported).
    virtual bool saveDocument() = 0;
    // "Save as": asks for a name first. False when nothing was saved.
    virtual bool saveDocumentAs() { return false; }

    // The window's edits, for Edit > Undo and Redo (nullptr: it has none).
    virtual QUndoStack *undoStack() const { return nullptr; }
    virtual void undoEdit() {}
    virtual void redoEdit() {}

    // The feed file the window's channel was last saved to or opened beside (its ".xml"), for the
    // upload; empty for a channel never saved.
    virtual QString feedPath() const { return QString(); }
};
