#pragma once

#include <QCoreApplication>
#include <QObject>

#include <functional>

class ChannelNode;
class ChannelTree;
class ChannelUndo;
class EpisodeFieldsWidget;
class QWidget;

// The chapters and transcripts of the episode on the edit item page: "Chapters…" opens the
// chapters editor, "Attach…" a transcript file; each change is one command on the window's
// undo stack (the element in the item; the file beside the media stays as written).
class EpisodeCompanionsUi : public QObject
{
    Q_OBJECT

public:
    // `editedItem` answers the item the page shows (null when there is none).
    EpisodeCompanionsUi(QWidget *window, ChannelTree &tree, ChannelUndo &undo, EpisodeFieldsWidget *fields,
                        std::function<ChannelNode *()> editedItem);

    // Shows what the item has (after the page shows another item, or after undo).
    void showItem();
    void editChapters();
    void attachTranscript();

private:
    QWidget *m_window;
    ChannelTree &m_tree;
    ChannelUndo &m_undo;
    EpisodeFieldsWidget *m_fields;
    std::function<ChannelNode *()> m_editedItem;
};
