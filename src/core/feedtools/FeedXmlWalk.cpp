#include "core/feedtools/FeedXmlWalk.h"

#include <QXmlStreamReader>

#include <algorithm>

void FeedXmlWalk::read(const QByteArray &text, const QList<Listener *> &listeners)
{
    // The text goes to the reader in pieces, each added when the reader has used up the last:
    // it then decodes a piece at a time into memory it reuses, not the whole text into new
    // memory at once (twice as fast on a large feed, the same tokens and errors). Only a text
    // that reads to its end without an error is taken from the pieces: a reader fed in pieces
    // ends the document at the end of a piece once the root element is closed, and places an
    // encoding error at the piece that holds it. Such texts are read again in one piece, so
    // what the listeners are told stays the same.
    if (readInPieces(text, listeners, kPieceSize))
        return;
    for (Listener *listener : listeners)
        listener->restart();
    readInPieces(text, listeners, std::max<qsizetype>(text.size(), 1));
}

// False, with the listeners not yet told the read is over, when what was read in pieces
// cannot stand: the document ended before the end of the text, or the reader failed.
bool FeedXmlWalk::readInPieces(const QByteArray &text, const QList<Listener *> &listeners, qsizetype pieceSize)
{
    QXmlStreamReader reader;
    reader.addData(text.first(std::min(pieceSize, text.size())));
    qsizetype fed = pieceSize;
    qsizetype depth = 0;
    bool tooDeep = false;
    while (!tooDeep) {
        if (reader.atEnd()) {
            if (fed >= text.size())
                break;
            if (reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                return false; // ended (or failed) inside the text
            reader.addData(text.mid(fed, pieceSize));
            fed += pieceSize;
            continue;
        }
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            for (Listener *listener : listeners)
                listener->startDocument(reader);
            break;
        case QXmlStreamReader::StartElement:
            if (depth >= kMaxDepth) {
                tooDeep = true;
                break;
            }
            ++depth;
            for (Listener *listener : listeners)
                listener->startElement(reader);
            break;
        case QXmlStreamReader::Characters:
            if (depth > 0) {
                for (Listener *listener : listeners)
                    listener->characters(reader);
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth > 0) {
                --depth;
                for (Listener *listener : listeners)
                    listener->endElement(reader);
            }
            break;
        default:
            break;
        }
    }
    if (reader.hasError() && !tooDeep && pieceSize < text.size())
        return false;
    for (Listener *listener : listeners)
        listener->finish(reader, tooDeep);
    return true;
}
