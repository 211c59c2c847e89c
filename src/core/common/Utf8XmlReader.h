#pragma once

#include <QByteArray>
#include <QByteArrayView>

// A quick reader for the common case of an XML document: UTF-8, without a document type
// declaration. libxml2 reads it in its own encoding, so that a caller keeping UTF-8 texts
// does not convert every text to UTF-16 and back. Names are given as written, prefix
// included (no namespace processing); references to the five predefined entities and
// character references are resolved. The reader gives up at the first thing it does not
// take (a fault in the document, an encoding other than UTF-8, a nesting deeper than
// libxml2's limit, a name a namespace-aware reader refuses): the caller then reads the document with its full reader,
// which also says what is wrong.
class Utf8XmlReader
{
public:
    class Handler
    {
    public:
        virtual ~Handler() = default;
        // `attributes`: name and value, in turn, ending in a null pointer (nullptr when none).
        virtual void startElement(QByteArrayView name, const char *const *attributes) = 0;
        virtual void endElement() = 0;
        virtual void text(QByteArrayView text, bool cdata) = 0;
        virtual void comment() = 0;
        virtual void processingInstruction(QByteArrayView target, QByteArrayView data) = 0;
        // Asked after each start of an element: true ends the reading (as Outcome::Stopped).
        virtual bool stopRequested() const = 0;
    };

    enum class Outcome { Read, Stopped, GivenUp };

    // True when the document is one this reader takes: no byte-order mark other than UTF-8's,
    // an XML declaration naming no encoding or UTF-8, no document type declaration, and valid
    // UTF-8 throughout.
    static bool takes(QByteArrayView document);

    static Outcome read(const QByteArray &document, Handler &handler);

private:
    static Outcome readNormalised(const QByteArray &document, Handler &handler);
};
