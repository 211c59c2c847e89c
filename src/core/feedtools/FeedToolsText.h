#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Text helpers shared by the feed validator and the database export.
namespace FeedToolsText {

// Splits text into lines ending at CR LF, LF or a lone CR. A final line end does not
// start another (empty) line, so an empty text has no lines at all.
QByteArrayList splitLines(const QByteArray &text);
// The same lines as views into `text` (which must outlive them): nothing is copied.
QList<QByteArrayView> splitLineViews(QByteArrayView text);

// Reads one of the program's name lists ("items.dat", "channel.dat") from the application
// folder: one name a line, blank lines skipped. False when the file is missing or unreadable.
bool readNameList(const QString &fileName, QByteArrayList *names);

} // namespace FeedToolsText
