#pragma once

class ChannelTree;
class QString;
class QWidget;

// Windows of other parts of the program that a channel window opens. The main window provides
// them, so that the channel window needs none of their folders; window tests pass a fake.
class WindowOpeners
{
public:
    virtual ~WindowOpeners() = default;

    // The feed validator, modal, with `feedPath` preset.
    virtual void openFeedValidator(QWidget *parent, const QString &feedPath) = 0;
    // The feed-to-blog window, modal, on a copy of `channel`: the channel itself never changes.
    virtual void openFeedToBlog(QWidget *parent, const ChannelTree &channel) = 0;
    // The podcast publishing window, modal, for the saved channel document `documentPath`.
    virtual void openPodcastPublish(QWidget *parent, const QString &documentPath) = 0;
};
