#include "core/common/Utf8XmlReader.h"

#include "core/common/XmlNames.h"

#include <libxml/parser.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

// libxml2, opened at the first quick read rather than linked: every start of the command-line
// companion would pay for it and the library it brings. Without it every document goes to
// the full reader.
struct Libxml
{
    decltype(&xmlInitParser) initParser = nullptr;
    decltype(&xmlCreatePushParserCtxt) createPushParser = nullptr;
    decltype(&xmlCtxtUseOptions) useOptions = nullptr;
    decltype(&xmlParseChunk) parseChunk = nullptr;
    decltype(&xmlStopParser) stopParser = nullptr;
    decltype(&xmlFreeParserCtxt) freeParser = nullptr;

    bool loaded() const
    {
        return initParser && createPushParser && useOptions && parseChunk && stopParser && freeParser;
    }

    static const Libxml &instance()
    {
        static const Libxml libxml = [] {
            Libxml functions;
            void *const handle = dlopen("libxml2.so.2", RTLD_NOW | RTLD_LOCAL);
            if (!handle)
                return functions;
            const auto resolve = [handle](auto &function, const char *name) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
            };
            resolve(functions.initParser, "xmlInitParser");
            resolve(functions.createPushParser, "xmlCreatePushParserCtxt");
            resolve(functions.useOptions, "xmlCtxtUseOptions");
            resolve(functions.parseChunk, "xmlParseChunk");
            resolve(functions.stopParser, "xmlStopParser");
            resolve(functions.freeParser, "xmlFreeParserCtxt");
            if (functions.loaded())
                functions.initParser();
            return functions;
        }();
        return libxml;
    }
};

struct Reading
{
    Utf8XmlReader::Handler *handler;
    xmlParserCtxtPtr context;
    bool stopped = false;
    bool givenUp = false;
};

Reading &readingOf(void *context)
{
    // The user data of every callback is the parser context; ours hangs on its _private.
    return *static_cast<Reading *>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

QByteArrayView view(const xmlChar *text)
{
    return text ? QByteArrayView(reinterpret_cast<const char *>(text)) : QByteArrayView();
}

QByteArrayView view(const xmlChar *text, int length)
{
    return QByteArrayView(reinterpret_cast<const char *>(text), length);
}

// libxml2 reads names as XML 1.0 allows them, any number of colons included; a
// namespace-aware reader (as the full reader is) refuses "a:b:c", ":e", "e:". Such a
// document goes to the full reader, which says where it is wrong.
bool namesAreQualified(const xmlChar *name, const xmlChar **attributes)
{
    if (!XmlNames::isQualifiedName(view(name)))
        return false;
    for (; attributes && *attributes; attributes += 2) {
        if (!XmlNames::isQualifiedName(view(*attributes)))
            return false;
    }
    return true;
}

void onStartElement(void *context, const xmlChar *name, const xmlChar **attributes)
{
    Reading &reading = readingOf(context);
    if (reading.givenUp)
        return;
    if (!namesAreQualified(name, attributes)) {
        reading.givenUp = true;
        Libxml::instance().stopParser(reading.context);
        return;
    }
    reading.handler->startElement(view(name), reinterpret_cast<const char *const *>(attributes));
    if (reading.handler->stopRequested()) {
        reading.stopped = true;
        Libxml::instance().stopParser(reading.context);
    }
}

void onEndElement(void *context, const xmlChar *)
{
    readingOf(context).handler->endElement();
}

void onCharacters(void *context, const xmlChar *text, int length)
{
    readingOf(context).handler->text(view(text, length), false);
}

void onCdata(void *context, const xmlChar *text, int length)
{
    readingOf(context).handler->text(view(text, length), true);
}

void onComment(void *context, const xmlChar *)
{
    readingOf(context).handler->comment();
}

void onProcessingInstruction(void *context, const xmlChar *target, const xmlChar *data)
{
    readingOf(context).handler->processingInstruction(view(target), view(data));
}

// libxml2 prints its faults on the standard error unless told otherwise; the caller's full
// reader reports them instead.
void ignoreMessage(void *, const char *, ...) {}

bool startsWith(QByteArrayView text, QByteArrayView prefix)
{
    return text.size() >= prefix.size() && std::memcmp(text.data(), prefix.data(), size_t(prefix.size())) == 0;
}

// The value of a pseudo-attribute of the XML declaration ("version", "encoding"), without
// its quotes; empty when absent or not written as one.
QByteArray declared(const QByteArray &declaration, const char *name)
{
    const qsizetype at = declaration.indexOf(name);
    if (at < 0)
        return QByteArray();
    QByteArray rest = declaration.mid(at + qsizetype(std::strlen(name))).trimmed();
    if (!rest.startsWith('='))
        return QByteArray();
    rest = rest.mid(1).trimmed();
    if (rest.isEmpty() || (rest[0] != '"' && rest[0] != '\''))
        return QByteArray();
    const qsizetype end = rest.indexOf(rest[0], 1);
    return end < 0 ? QByteArray() : rest.mid(1, end - 1);
}

// A character reference to a blank, tab or line end: Qt's reader takes the character it
// stands for as text, never as white space, which libxml2 cannot tell apart.
bool hasBlankReference(QByteArrayView document)
{
    const char *const end = document.data() + document.size();
    for (const char *at = document.data(); (at = static_cast<const char *>(std::memchr(at, '&', size_t(end - at))));) {
        ++at;
        if (at == end || *at != '#')
            continue;
        const bool hex = ++at != end && *at == 'x';
        at += hex ? 1 : 0;
        uint value = 0;
        for (; at != end && value < 0x110000; ++at) {
            const char c = *at;
            const int digit = c >= '0' && c <= '9'                            ? c - '0'
                              : hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10
                                                                              : -1;
            if (digit < 0)
                break;
            value = value * (hex ? 16 : 10) + uint(digit);
        }
        if (value == 0x20 || value == 0x9 || value == 0xA || value == 0xD)
            return true;
    }
    return false;
}

// A document type declaration stands before the root element, among the XML declaration,
// comments and processing instructions.
bool hasDocumentType(QByteArrayView document)
{
    for (qsizetype at = document.indexOf('<'); at >= 0 && at + 1 < document.size(); at = document.indexOf('<', at)) {
        const QByteArrayView rest = document.sliced(at);
        if (rest.startsWith("<!DOCTYPE"))
            return true;
        const QByteArrayView close = rest.startsWith("<!--") ? QByteArrayView("-->")
                                     : rest[1] == '?'        ? QByteArrayView("?>")
                                                             : QByteArrayView();
        if (close.isEmpty())
            return false; // the root element, or something only the full reader words
        const qsizetype end = rest.indexOf(close, 2);
        if (end < 0)
            return false;
        at += end + close.size();
    }
    return false;
}

} // namespace

bool Utf8XmlReader::takes(QByteArrayView document)
{
    if (startsWith(document, "\xEF\xBB\xBF"))
        document = document.sliced(3);
    // libxml2 guesses an encoding from the first bytes (UTF-16, UTF-32, EBCDIC); a UTF-8
    // document starts with markup or white space, and never with a null byte beside it.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    if (document.isEmpty() || (document[0] != '<' && !blank(document[0]))
        || (document.size() >= 2 && document[1] == '\0'))
        return false;
    if (hasDocumentType(document) || hasBlankReference(document))
        return false;
    // libxml2 lets some bytes that are not UTF-8 through (overlong forms such as C1 BD), which
    // Qt's reader refuses.
    if (!document.isValidUtf8())
        return false;
    const bool declares = startsWith(document, "<?xml") && document.size() > 5
                          && (document[5] == ' ' || document[5] == '\t' || document[5] == '\r' || document[5] == '\n');
    if (!declares)
        return true;
    const qsizetype end = document.indexOf(QByteArrayView("?>"));
    if (end < 0)
        return false;
    const QByteArray declaration = document.first(end).toByteArray();
    // Qt's reader refuses other versions; libxml2 would read them.
    if (declared(declaration, "version") != "1.0")
        return false;
    const QByteArray encoding = declared(declaration, "encoding");
    return declaration.indexOf("encoding") < 0 || encoding.compare("utf-8", Qt::CaseInsensitive) == 0;
}

Utf8XmlReader::Outcome Utf8XmlReader::read(const QByteArray &document, Handler &handler)
{
    // XML turns CR LF and a lone CR into LF before anything is read; libxml2 does so
    // everywhere but in CDATA sections.
    if (document.contains('\r')) {
        QByteArray normalised = document;
        normalised.replace("\r\n", "\n").replace('\r', '\n');
        return readNormalised(normalised, handler);
    }
    return readNormalised(document, handler);
}

Utf8XmlReader::Outcome Utf8XmlReader::readNormalised(const QByteArray &document, Handler &handler)
{
    const Libxml &libxml = Libxml::instance();
    if (!libxml.loaded())
        return Outcome::GivenUp;

    xmlSAXHandler callbacks;
    std::memset(&callbacks, 0, sizeof callbacks);
    // A handler without the SAX2 mark is read the first way libxml2 had: names as written.
    callbacks.startElement = onStartElement;
    callbacks.endElement = onEndElement;
    callbacks.characters = onCharacters;
    callbacks.ignorableWhitespace = onCharacters;
    callbacks.cdataBlock = onCdata;
    callbacks.comment = onComment;
    callbacks.processingInstruction = onProcessingInstruction;
    callbacks.warning = ignoreMessage;
    callbacks.error = ignoreMessage;
    callbacks.fatalError = ignoreMessage;

    xmlParserCtxtPtr context = libxml.createPushParser(&callbacks, nullptr, nullptr, 0, nullptr);
    if (!context)
        return Outcome::GivenUp;
    // Never a network or file access. References are resolved where they stand: without it
    // libxml2 hands "&amp;" in an attribute on as "&#38;" (the document has no type
    // declaration, so no entity of its own can be expanded).
    libxml.useOptions(context, XML_PARSE_NONET | XML_PARSE_NOENT);
    Reading reading{&handler, context};
    context->_private = &reading;
    // Pushed in pieces, so that the parser's copy of the document stays small.
    constexpr qsizetype kPiece = 256 * 1024;
    int failure = 0;
    for (qsizetype at = 0; failure == 0 && !reading.stopped && !reading.givenUp;) {
        const qsizetype length = std::min(kPiece, document.size() - at);
        at += length;
        const bool last = at >= document.size();
        failure = libxml.parseChunk(context, document.constData() + at - length, int(length), last ? 1 : 0);
        if (last)
            break;
    }
    const bool wellFormed = failure == 0 && context->wellFormed != 0;
    libxml.freeParser(context);
    if (reading.givenUp)
        return Outcome::GivenUp;
    if (reading.stopped)
        return Outcome::Stopped;
    return wellFormed ? Outcome::Read : Outcome::GivenUp;
}
