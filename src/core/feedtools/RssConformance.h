#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

// One thing a feed does that RSS 2.0 or XML does not allow, at a line and column
// (both counted from 1) of the feed's text.
struct ConformanceFinding
{
    int line = 0;
    int column = 0;
    QString message;
    bool warning = false; // worth knowing, but the feed works

    bool operator==(const ConformanceFinding &other) const = default;
};

// Checks a feed's text against the rules of XML and RSS 2.0 that readers trip over:
// well-formedness, the declared encoding, the required channel and item elements,
// dates, guids, enclosures, ttl, the language code and relative links. Elements in a
// namespace (extensions) are not examined. The findings come in text order.
class RssConformance
{
    Q_DECLARE_TR_FUNCTIONS(RssConformance)

public:
    static QList<ConformanceFinding> check(const QByteArray &text);

    // The XML reader gets the text in pieces of this many bytes.
    static constexpr qsizetype kPieceSize = 128 * 1024;
};
