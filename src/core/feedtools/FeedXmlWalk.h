#pragma once

#include <QByteArray>
#include <QList>

class QXmlStreamReader;

// One read of a feed's XML that several checks follow: each is told of the parts as the
// reader passes them, so a feed is tokenized once however many checks look at it.
class FeedXmlWalk
{
public:
    // What a check is told. The reader stands at the part in question.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // The read starts again from the top: everything told so far is void.
        virtual void restart() = 0;
        virtual void startDocument(const QXmlStreamReader &reader) = 0;
        virtual void startElement(const QXmlStreamReader &reader) = 0;
        // Text inside an element (never before or after the document element).
        virtual void characters(const QXmlStreamReader &reader) = 0;
        virtual void endElement(const QXmlStreamReader &reader) = 0;
        // The read is over: at the end of the text, at an error (reader.hasError()) or, when
        // `tooDeep`, at an element nested deeper than kMaxDepth that no listener was told of.
        virtual void finish(const QXmlStreamReader &reader, bool tooDeep) = 0;
    };

    // The reader gets the text in pieces of this many bytes.
    static constexpr qsizetype kPieceSize = 128 * 1024;
    // Deeper nesting ends the read: Qt's reader slows down badly with it, and no feed nests so.
    static constexpr qsizetype kMaxDepth = 500;

    static void read(const QByteArray &text, const QList<Listener *> &listeners);

private:
    static bool readInPieces(const QByteArray &text, const QList<Listener *> &listeners, qsizetype pieceSize);
};
