#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <functional>

class ChannelNode;
class ChannelTree;
class Clock;

// Where the writer reports while it works; every member may be left empty. The window
// connects them to the main window's status line and progress bar. The writer works on the
// caller's thread from start to end and handles no events: nothing changes the tree meanwhile.
struct RssWriterOutlets
{
    std::function<void(const QString &text)> status;
    std::function<void(int maximum)> progressMaximum;
    std::function<void(int position)> progressPosition;
};

// Turns a channel tree into an RSS 2.0 feed and saves the channel: "name.rss", "name.xml"
// and the channel document "name.rds", in that order, beside the target path.
class RssWriter
{
public:
    explicit RssWriter(const Clock &clock);

    // Builds the feed's lines (without line ends); `tree` is never changed. Elements are
    // written with their attributes and nested elements; every prefix used is declared on the
    // root, from the document's own declarations or the well-known ones. `undeclared` (may be
    // null) receives the prefixes for which no namespace is known: the feed then uses them
    // undeclared.
    QByteArrayList rssLines(const ChannelTree &tree, const RssWriterOutlets &outlets,
                            QByteArrayList *undeclared = nullptr) const;

    // Writes the three files. Each is written atomically; on the first failure the
    // remaining files are not written, `error` names the file and the status line keeps
    // its working text. Progress goes to the outlets, one step per item.
    // A channel that would get a generated guid keeps it in `tree` first (in its last item, see
    // keepGeneratedGuid), so that the document holds it and every later save writes the same one.
    // Nothing is written when the feed would not be well-formed or the document would not
    // read back (ChannelTreeCheck): `error` then names the node.
    bool export_rssfile(ChannelTree &tree, const QString &path, const RssWriterOutlets &outlets,
                        QString *error = nullptr) const;
    // As export_rssfile(), and the document remembers the feed it wrote (a digest, kept in the
    // .rds), so that a later save knows those feed files as its own.
    bool saveChannel(ChannelTree &tree, const QString &path, const RssWriterOutlets &outlets,
                     QString *error = nullptr) const;
    // The feed files (".rss", ".xml") a save at `path` would replace that are not the feed this
    // document last wrote: a save asks before replacing them.
    static QStringList foreignFeedFiles(const ChannelTree &tree, const QString &path);
    // "NAME already exists and was not written by this program. Replace it?"
    static QString foreignFileQuestion(const QString &file);

    // When no item writes a guid and the last item has no guid element, gives the last item the
    // guid the writer would generate (isPermaLink="false", a new id) and returns it; otherwise
    // changes nothing and returns null.
    static ChannelNode *keepGeneratedGuid(ChannelTree &tree);

    // Leaves each file that already holds what it would get as it is: not written again, no
    // wait for the disk. The document when its bytes would be the same; a feed file when
    // `sameFeed` takes the one there for the new one (a publishing run: the same but for the
    // stamps of its saving, which then tell when the feed last changed). For a save of a
    // document that has most likely not changed since it was last saved.
    using SameFeed = std::function<bool(const QByteArray &there, const QByteArray &next)>;
    void setLeaveUnchangedFiles(SameFeed sameFeed) { m_sameFeed = std::move(sameFeed); }

    // "dir/base.ext" for a target path with any (or no) extension.
    static QString withExtension(const QString &path, const QString &extension);

    // What the status line adds after a save whose feed uses prefixes without a namespace.
    static QString undeclaredPrefixesMessage(const QByteArrayList &prefixes);

private:
    bool writeChannel(ChannelTree &tree, bool remember, const QString &path, const RssWriterOutlets &outlets,
                      QString *error) const;

    const Clock &m_clock;
    SameFeed m_sameFeed; // empty: every file is written
};
