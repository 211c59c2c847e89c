/*
 * Follows a feed's XML as a stream of events and gathers findings about where it departs from RSS
 * 2.0. Each start tag pushes a Frame whose kind follows from its parent's kind, text collects in
 * the frames that need it, and each end tag pops the frame, judges it and notes in the parent what
 * was seen. Missing children are therefore reported only when the parent ends. Once the read is
 * over, the declared encoding is compared with the raw bytes and the findings are sorted by
 * position.
 */
#include "core/feedtools/RssConformance.h"

#include "core/common/XmlInputLimits.h"

#include "core/common/Rfc822Date.h"

#include <QLocale>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Where an element stands in an RSS 2.0 document; decides which rules apply to it.
enum class Kind { Other, Rss, Channel, ChannelField, Item, ItemField, Image, ImageField, TextInput, TextInputField };

struct Frame
{
    Kind kind = Kind::Other;
    QString name;
    int line = 0;
    int column = 0;
    QXmlStreamAttributes attributes;
    QString text; // gathered only where it is checked
    bool gathersText = false;
    // For channels and items: which required children were seen.
    bool hasTitle = false;
    bool hasLink = false;
    bool hasDescription = false;
    bool hasChannel = false;
};

// Below the root, the kind depends on the name and the direct parent's kind, not on the whole
// path. Other is passed down: nothing below an Other element or a field gets a rule, so a link
// inside a namespaced extension is ignored. In a channel, a plain name that is not item, image or
// textInput becomes a ChannelField, whether RSS knows it or not.
Kind kindOf(Kind parent, bool inRssNamespace, const QString &name, bool isRoot)
{
    if (!inRssNamespace)
        return Kind::Other;
    if (isRoot)
        return name == QLatin1String("rss") ? Kind::Rss : Kind::Other;
    switch (parent) {
    case Kind::Rss:
        return name == QLatin1String("channel") ? Kind::Channel : Kind::Other;
    case Kind::Channel:
        if (name == QLatin1String("item"))
            return Kind::Item;
        if (name == QLatin1String("image"))
            return Kind::Image;
        if (name == QLatin1String("textInput"))
            return Kind::TextInput;
        return Kind::ChannelField;
    case Kind::Item:
        return Kind::ItemField;
    case Kind::Image:
        return Kind::ImageField;
    case Kind::TextInput:
        return Kind::TextInputField;
    default:
        return Kind::Other;
    }
}

// Byte positions that the encoding rules need, found in one pass.
struct ByteScan
{
    qsizetype firstNonAscii = -1;
    qsizetype firstMultibyte = -1; // a well-formed UTF-8 sequence of two or more bytes
    qsizetype firstInvalidUtf8 = -1;
};

// Stops at the first invalid sequence, so firstMultibyte stays -1 unless a good sequence came
// earlier, whereas the bad byte itself can set firstNonAscii. For E2 82 AC the lead asks for three
// bytes, the other two fit and the scan moves on by three; for E9 20 the second byte is below 80,
// so the position of E9 is kept as invalid.
ByteScan scanBytes(const QByteArray &text, qsizetype from)
{
    ByteScan scan;
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype at = from; at < size;) {
        const unsigned char lead = bytes[at];
        if (lead < 0x80) {
            ++at;
            continue;
        }
        if (scan.firstNonAscii < 0)
            scan.firstNonAscii = at;
        int length = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0; // no overlong forms
            else if (lead == 0xED)
                high = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F; // nothing above U+10FFFF
        }
        // A lead such as 80, C0 or F5 leaves length at 0. The length tests come before the reads,
        // so a sequence cut off by the end of the text counts as invalid and nothing past the end
        // is read.
        bool valid = length > 0 && at + length <= size && bytes[at + 1] >= low && bytes[at + 1] <= high;
        for (int i = 2; valid && i < length; ++i)
            valid = bytes[at + i] >= 0x80 && bytes[at + i] <= 0xBF;
        if (!valid) {
            scan.firstInvalidUtf8 = at;
            return scan;
        }
        if (scan.firstMultibyte < 0)
            scan.firstMultibyte = at;
        at += length;
    }
    return scan;
}

// Line and column (from 1) of a byte offset; columns count UTF-8 characters.
std::pair<int, int> positionOf(const QByteArray &text, qsizetype offset)
{
    int line = 1;
    int column = 1;
    for (qsizetype at = 0; at < offset && at < text.size(); ++at) {
        const char c = text.at(at);
        // In a CR LF pair only the LF ends the line; a CR alone ends one too. UTF-8 continuation
        // bytes (10xxxxxx) do not move the column, so "é" counts once.
        if (c == '\n' || (c == '\r' && (at + 1 >= text.size() || text.at(at + 1) != '\n'))) {
            ++line;
            column = 1;
        } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

bool isAbsoluteUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.isRelative();
}

bool isKnownLanguage(const QString &code)
{
    const QStringList parts = code.split(QLatin1Char('-'));
    // An empty code splits into one empty part, so first() exists and the size test refuses it.
    // "en-us" has to pass both lookups, "zh-Hans" only the first.
    if (parts.first().size() < 2 || parts.first().size() > 3
        || QLocale::codeToLanguage(parts.first()) == QLocale::AnyLanguage)
        return false;
    // A two-letter second part names a country; longer ones (scripts, variants) are let be.
    if (parts.size() > 1 && parts.at(1).size() == 2 && QLocale::codeToTerritory(parts.at(1)) == QLocale::AnyTerritory)
        return false;
    return true;
}

// Whether a field's text is looked at when it ends (the rest are only counted as present).
bool textIsChecked(Kind kind, QStringView name)
{
    switch (kind) {
    case Kind::ChannelField:
        return name == u"link" || name == u"docs" || name == u"pubDate" || name == u"lastBuildDate" || name == u"ttl"
               || name == u"language";
    case Kind::ItemField:
        return name == u"link" || name == u"comments" || name == u"pubDate" || name == u"guid";
    case Kind::ImageField:
    case Kind::TextInputField:
        return name == u"url" || name == u"link";
    default:
        return false;
    }
}

class Checker : public ConformanceCheck
{
public:
    explicit Checker(const QByteArray &text) : m_text(text) {}

    QList<ConformanceFinding> findings() const override { return m_findings; }

    // Puts everything gathered during a read back to its initial state, so that a second read does
    // not meet its own guids in m_guidLines or take its root for a nested element.
    void restart() override
    {
        m_findings.clear();
        m_guidLines.clear();
        m_stack.clear();
        m_declaredEncoding.clear();
        m_sawRoot = false;
    }

    void startDocument(const QXmlStreamReader &reader) override
    {
        m_declaredEncoding = reader.documentEncoding().toString();
    }

    void startElement(const QXmlStreamReader &reader) override
    {
        Frame frame;
        frame.name = reader.name().toString();
        frame.line = int(reader.lineNumber());
        frame.column = int(reader.columnNumber()) + 1;
        const Kind parent = m_stack.isEmpty() ? Kind::Other : m_stack.last().kind;
        // m_sawRoot is still false for the root here and in the attribute test below. Setting it
        // any earlier would make the root look like a nested element and lose its version
        // attribute.
        frame.kind = kindOf(parent, reader.namespaceUri().isEmpty(), frame.name, !m_sawRoot);
        frame.gathersText = textIsChecked(frame.kind, frame.name);
        // Attributes are looked at on the root and on three item fields only.
        if (!m_sawRoot
            || (frame.kind == Kind::ItemField
                && (frame.name == u"guid" || frame.name == u"enclosure" || frame.name == u"source")))
            frame.attributes = reader.attributes();
        if (!m_sawRoot) {
            m_sawRoot = true;
            checkRoot(frame, reader.qualifiedName().toString(), reader.namespaceUri().toString());
        }
        m_stack.append(std::move(frame));
    }

    void characters(const QXmlStreamReader &reader) override
    {
        // Text goes to the innermost open element only and is appended, since it may come in
        // several pieces. Text inside a child of a link is not part of the link's own. An element
        // must be open when this is called.
        if (m_stack.last().gathersText)
            m_stack.last().text += reader.text();
    }

    void endElement(const QXmlStreamReader &) override
    {
        // The frame leaves the stack first, so that last() is then its parent; the root has none
        // and passes nullptr.
        const Frame frame = m_stack.takeLast();
        finish(frame, m_stack.isEmpty() ? nullptr : &m_stack.last());
    }

    void finish(const QXmlStreamReader &reader, bool tooDeep) override
    {
        if (tooDeep) {
            add(int(reader.lineNumber()), int(reader.columnNumber()) + 1,
                RssConformance::tr("Elements are nested more than %1 levels deep; the rest is not checked")
                    .arg(FeedXmlWalk::kMaxDepth));
        } else if (reader.hasError()) {
            add(int(reader.lineNumber()), int(reader.columnNumber()) + 1,
                RssConformance::tr("The XML is not well-formed: %1").arg(reader.errorString()));
        }
        checkEncoding(m_declaredEncoding);
        // Findings do not arise in text order: a channel's missing children are noted at its end
        // but carry the position taken at its start, and the encoding is checked last of all. So
        // the sort has to come after everything else. Being stable, it keeps findings at one
        // position in the order they were added.
        std::stable_sort(m_findings.begin(), m_findings.end(), [](const auto &a, const auto &b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
    }

private:
    void add(int line, int column, const QString &message) { m_findings.append({line, column, message}); }
    void add(const Frame &frame, const QString &message) { add(frame.line, frame.column, message); }

    void checkRoot(const Frame &root, const QString &qualifiedName, const QString &namespaceUri)
    {
        // kindOf gives a namespaced rss the kind Other, so this test must come first, or the
        // message would blame the element's name. After either return the children are Other too,
        // and only the XML itself and the encoding are still judged.
        if (root.name == QLatin1String("rss") && !namespaceUri.isEmpty()) {
            add(root, RssConformance::tr("The rss element is in the namespace %1; RSS 2.0 elements have none")
                          .arg(namespaceUri));
            return;
        }
        if (root.kind != Kind::Rss) {
            add(root, RssConformance::tr("The document element is <%1>, not <rss>").arg(qualifiedName));
            return;
        }
        const QString version = root.attributes.value(QLatin1String("version")).toString();
        if (!root.attributes.hasAttribute(QLatin1String("version")))
            add(root, RssConformance::tr("The rss element has no version attribute"));
        else if (version != QLatin1String("2.0"))
            add(root, RssConformance::tr("The rss version is \"%1\", not \"2.0\"").arg(version));
    }

    void checkLink(const Frame &frame, const QString &name, const QString &value)
    {
        // An empty value passes, so an enclosure without a url gets just the finding about the
        // missing attribute.
        if (!value.isEmpty() && !isAbsoluteUrl(value))
            add(frame, RssConformance::tr("%1 \"%2\" is not an absolute address").arg(name, value));
    }

    void checkDate(const Frame &frame, const QString &value)
    {
        QString actualDay;
        switch (Rfc822Date::check(value, &actualDay)) {
        case Rfc822Date::Verdict::Valid:
            break;
        case Rfc822Date::Verdict::Malformed:
            add(frame, RssConformance::tr("%1 \"%2\" is not an RFC 822 date").arg(frame.name, value));
            break;
        case Rfc822Date::Verdict::WrongWeekday:
            add(frame, RssConformance::tr("%1 \"%2\" has the wrong day of the week (the date is a %3)")
                           .arg(frame.name, value, actualDay));
            break;
        }
    }

    void checkGuid(const Frame &frame, const QString &value)
    {
        const QString permaLink = frame.attributes.value(QLatin1String("isPermaLink")).toString();
        // A guid is taken as a link unless isPermaLink says "false" in some letter case; a missing
        // attribute or another value leaves it one. Unlike in checkLink, an empty value is
        // reported, because an empty QUrl is not valid.
        if (permaLink.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0 && !isAbsoluteUrl(value)) {
            add(frame, RssConformance::tr("guid \"%1\" is not a URL; mark it isPermaLink=\"false\" if it is not "
                                          "meant as one")
                           .arg(value));
        }
        // Guids are compared trimmed and case-sensitively over the whole document. The line of the
        // first use stays stored, so a third use is also traced to the first, not to the second.
        const auto seen = m_guidLines.constFind(value);
        if (seen != m_guidLines.constEnd())
            add(frame, RssConformance::tr("guid \"%1\" was already used at line %2").arg(value).arg(*seen));
        else
            m_guidLines.insert(value, frame.line);
    }

    void checkEnclosure(const Frame &frame)
    {
        for (const char *attribute : {"url", "length", "type"}) {
            if (!frame.attributes.hasAttribute(QLatin1String(attribute)))
                add(frame, RssConformance::tr("enclosure has no %1 attribute").arg(QLatin1String(attribute)));
        }
        checkLink(frame, QStringLiteral("enclosure url"), frame.attributes.value(QLatin1String("url")).toString());
    }

    void finishChannelField(const Frame &frame, Frame &channel)
    {
        const QString value = frame.text.trimmed();
        if (frame.name == QLatin1String("title")) {
            // Presence counts, not content: the text of a title is not even gathered, so an empty
            // one satisfies the channel.
            channel.hasTitle = true;
        } else if (frame.name == QLatin1String("link")) {
            channel.hasLink = true;
            checkLink(frame, frame.name, value);
        } else if (frame.name == QLatin1String("description")) {
            channel.hasDescription = true;
        } else if (frame.name == QLatin1String("docs")) {
            checkLink(frame, frame.name, value);
        } else if (frame.name == QLatin1String("pubDate") || frame.name == QLatin1String("lastBuildDate")) {
            checkDate(frame, value);
        } else if (frame.name == QLatin1String("ttl")) {
            bool ok = false;
            // toLongLong clears ok for empty, fractional or overflowing text but accepts a leading
            // plus, which is why that is tested apart: "60" passes, while "0", "1.5" and "+60" do
            // not.
            const qlonglong minutes = value.toLongLong(&ok);
            if (!ok || minutes <= 0 || value.startsWith(QLatin1Char('+')))
                add(frame, RssConformance::tr("ttl \"%1\" is not a positive whole number").arg(value));
        } else if (frame.name == QLatin1String("language")) {
            if (!isKnownLanguage(value))
                add(frame, RssConformance::tr("language \"%1\" is not a known language code").arg(value));
        }
    }

    void finishItemField(const Frame &frame, Frame &item)
    {
        const QString value = frame.text.trimmed();
        if (frame.name == QLatin1String("title")) {
            item.hasTitle = true;
        } else if (frame.name == QLatin1String("description")) {
            item.hasDescription = true;
        } else if (frame.name == QLatin1String("link") || frame.name == QLatin1String("comments")) {
            checkLink(frame, frame.name, value);
        } else if (frame.name == QLatin1String("pubDate")) {
            checkDate(frame, value);
        } else if (frame.name == QLatin1String("guid")) {
            checkGuid(frame, value);
        } else if (frame.name == QLatin1String("enclosure")) {
            checkEnclosure(frame);
        } else if (frame.name == QLatin1String("source")) {
            checkLink(frame, QStringLiteral("source url"), frame.attributes.value(QLatin1String("url")).toString());
        }
    }

    // kindOf gives the field kinds only to elements below a matching parent, so their cases may
    // dereference parent. Children end before their parent does, so the flags of a channel, an
    // item or the rss element are complete when it is judged here.
    void finish(const Frame &frame, Frame *parent)
    {
        switch (frame.kind) {
        case Kind::Rss:
            if (!frame.hasChannel)
                add(frame, RssConformance::tr("The rss element has no channel"));
            break;
        case Kind::Channel:
            if (parent)
                parent->hasChannel = true;
            for (const auto &[present, name] : {std::pair{frame.hasTitle, "title"}, std::pair{frame.hasLink, "link"},
                                                std::pair{frame.hasDescription, "description"}}) {
                if (!present)
                    add(frame, RssConformance::tr("The channel has no %1").arg(QLatin1String(name)));
            }
            break;
        case Kind::ChannelField:
            finishChannelField(frame, *parent);
            break;
        case Kind::Item:
            if (!frame.hasTitle && !frame.hasDescription)
                add(frame, RssConformance::tr("The item has neither a title nor a description"));
            break;
        case Kind::ItemField:
            finishItemField(frame, *parent);
            break;
        case Kind::ImageField:
        case Kind::TextInputField:
            if (frame.name == QLatin1String("url") || frame.name == QLatin1String("link"))
                checkLink(frame, parent->name + QLatin1Char(' ') + frame.name, frame.text.trimmed());
            break;
        default:
            break;
        }
    }

    void addAt(qsizetype offset, const QString &message)
    {
        const auto [line, column] = positionOf(m_text, offset);
        add(line, column, message);
    }

    void checkEncoding(const QString &declared)
    {
        const QString name = declared.toLower();
        const bool utf8Bom = m_text.startsWith("\xEF\xBB\xBF");
        // Without a byte order mark, UTF-16 shows in a zero among the first two bytes, since an
        // ASCII character such as the opening bracket has one zero half. This must be settled
        // first, because the rules further down judge single bytes and UTF-8 sequences.
        const bool utf16 = m_text.startsWith("\xFF\xFE") || m_text.startsWith("\xFE\xFF")
                           || (m_text.size() >= 2 && (m_text.at(0) == 0 || m_text.at(1) == 0));
        if (utf16) {
            if (!name.isEmpty() && !name.startsWith(QLatin1String("utf-16")))
                addAt(0, RssConformance::tr("The text is UTF-16 but declares the encoding %1").arg(declared));
            return;
        }
        if (utf8Bom && !name.isEmpty() && name != QLatin1String("utf-8") && name != QLatin1String("utf8")) {
            addAt(0, RssConformance::tr("The text starts with a UTF-8 byte order mark but declares the encoding %1")
                         .arg(declared));
            return;
        }
        const ByteScan scan = scanBytes(m_text, utf8Bom ? 3 : 0);
        const auto byteText = [this](qsizetype at) {
            // Where char is signed, E9 would become FFFFFFE9 without the cast.
            const uint byte = static_cast<unsigned char>(m_text.at(at));
            return QStringLiteral("0x") + QString::number(byte, 16).toUpper();
        };
        if (name.isEmpty() || name == QLatin1String("utf-8") || name == QLatin1String("utf8")) {
            if (scan.firstInvalidUtf8 < 0)
                return;
            const QString message =
                name.isEmpty()
                    ? RssConformance::tr("No encoding is declared, so the text must be UTF-8, but byte %1 is not UTF-8")
                    : RssConformance::tr("The encoding is declared as %1, but byte %2 is not UTF-8").arg(declared);
            addAt(scan.firstInvalidUtf8, message.arg(byteText(scan.firstInvalidUtf8)));
        } else if (name == QLatin1String("us-ascii") || name == QLatin1String("ascii")) {
            if (scan.firstNonAscii >= 0)
                addAt(scan.firstNonAscii, RssConformance::tr("The encoding is declared as %1, but byte %2 is not ASCII")
                                              .arg(declared, byteText(scan.firstNonAscii)));
        } else if (name == QLatin1String("iso-8859-1") || name == QLatin1String("latin1")
                   || name == QLatin1String("windows-1252") || name == QLatin1String("cp1252")) {
            // ISO-8859-1 gives every byte a meaning, so no single byte can disprove such a
            // declaration. What speaks against it is a text that is well-formed UTF-8 throughout
            // and has at least one longer sequence. With C3 A9 as its only non-ASCII bytes a text
            // is reported; a lone E9 is not UTF-8, so the declaration stands. Pure ASCII fits both
            // and passes. Encodings not named in these branches give no finding.
            if (scan.firstInvalidUtf8 < 0 && scan.firstMultibyte >= 0)
                addAt(scan.firstMultibyte,
                      RssConformance::tr("The encoding is declared as %1, but the text is UTF-8").arg(declared));
        }
    }

    // A reference, not a copy: the caller's byte array has to live as long as the checker, also
    // when the checker was made by RssConformance::checker.
    const QByteArray &m_text;
    QList<ConformanceFinding> m_findings;
    QHash<QString, int> m_guidLines;
    QList<Frame> m_stack;
    QString m_declaredEncoding;
    bool m_sawRoot = false;
};

} // namespace

QList<ConformanceFinding> RssConformance::check(const QByteArray &text)
{
    // Input that would keep the XML reader busy for minutes is not checked further.
    if (const QString refusal = XmlInputLimits::refusal(text, tr("The feed")); !refusal.isEmpty())
        return {ConformanceFinding{1, 1, refusal}};
    // The findings are sorted only in the checker's closing finish call, so they are fetched after
    // the read.
    Checker checker(text);
    FeedXmlWalk::read(text, {&checker});
    return checker.findings();
}

std::unique_ptr<ConformanceCheck> RssConformance::checker(const QByteArray &text)
{
    return std::make_unique<Checker>(text);
}
