/*
 * Recognises transcript files and checks that their cues are well formed, in order and within the
 * episode. checkFile reads a file, lets formatOf choose the format and passes the bytes to check,
 * which picks the checker for that format. The timed formats feed each cue to one shared CueOrder,
 * so the same rules on times apply to all of them. Checking stops at the first fault, which is
 * described in the error text together with its line or segment where it has one.
 */
#include "core/podcast/Transcripts.h"

#include "core/common/FileNames.h"
#include "core/podcast/Chapters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The text's lines, split at CR LF, LF or a lone CR; a leading byte order mark dropped. False
// with `error` naming the first line that is not UTF-8.
bool textLines(const QByteArray &bytes, QStringList *lines, QString *error)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    const QList<QByteArray> raw = body.split('\n');
    lines->clear();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QString line = QString::fromUtf8(raw.at(i));
        // Bytes that are not UTF-8 are replaced while decoding, so encoding the line again no
        // longer gives the same bytes. That difference is the test.
        if (line.toUtf8() != raw.at(i)) {
            *error = Transcripts::tr("Line %1: the text is not UTF-8.").arg(i + 1);
            return false;
        }
        lines->append(line);
    }
    // A lone CR ends a line too; the line numbers count every end.
    QStringList split;
    for (const QString &line : std::as_const(*lines)) {
        // The CR of a CR LF pair is cut off before splitting. Otherwise each such line would leave
        // an empty line behind it, and the checkers would take that for the end of a cue.
        QString rest = line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
        split.append(rest.split(QLatin1Char('\r')));
    }
    *lines = split;
    return true;
}

// A cue time: HH:MM:SS,mmm (SubRip) or [HH:]MM:SS.mmm (WebVTT); both separators taken.
std::optional<double> cueTime(const QString &text)
{
    // Minutes and seconds stop at 59 while hours may have any number of digits, so "61:13.500" is
    // refused and has to be written "1:01:13.500". Exactly three digits of milliseconds are
    // needed.
    static const QRegularExpression pattern(QStringLiteral("^(?:(\\d+):)?([0-5]\\d):([0-5]\\d)[,.](\\d{3})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Without an hours part the first capture is empty and counts as 0. "01:01:13,500" gives 3600
    // + 60 + 13 + 0.5 = 3673.5 seconds.
    return match.captured(1).toDouble() * 3600 + match.captured(2).toDouble() * 60 + match.captured(3).toDouble()
           + match.captured(4).toDouble() / 1000;
}

// The order and reach of the cues, one after the other.
class CueOrder
{
public:
    // One object serves one check, since it remembers the cue before. Without a duration, the test
    // against the episode's end is left out.
    explicit CueOrder(std::optional<double> duration) : m_duration(duration) {}

    // `where` is "Line 12" or "Segment 3".
    bool take(const QString &where, double start, double end, QString *error)
    {
        // Only starts are compared between cues, so cues may overlap or start together: 0 to 5
        // followed by 3 to 8 passes. A cue may end up to kEndSlack after the episode but must not
        // start after it.
        if (end < start)
            *error = Transcripts::tr("%1: the cue ends (%2) before it starts (%3).")
                         .arg(where, Chapters::timeText(end), Chapters::timeText(start));
        else if (start < m_previous)
            *error = Transcripts::tr("%1: the cue starts (%2) before the cue above it (%3).")
                         .arg(where, Chapters::timeText(start), Chapters::timeText(m_previous));
        else if (m_duration && (start > *m_duration || end > *m_duration + Transcripts::kEndSlack))
            *error = Transcripts::tr("%1: the cue ends at %2, after the end of the episode (%3).")
                         .arg(where, Chapters::timeText(end), Chapters::timeText(*m_duration));
        else {
            // Moved on only for an accepted cue. The initial 0 also makes a first cue with a
            // negative start fail, which a JSON number could have.
            m_previous = start;
            return true;
        }
        return false;
    }

private:
    std::optional<double> m_duration;
    double m_previous = 0;
};

QString lineName(qsizetype index)
{
    // Indexes count from 0, the lines shown to the user from 1.
    return Transcripts::tr("Line %1").arg(index + 1);
}

// "START --> END[ settings]" at line `index`; false with `error` when it is not one.
bool readTiming(const QStringList &lines, qsizetype index, CueOrder &order, QString *error)
{
    // Whatever follows the end time after a blank is accepted unread, such as "align:start" in
    // "00:01.000 --> 00:04.000 align:start". The arrow needs blanks on both sides.
    static const QRegularExpression timing(QStringLiteral("^\\s*(\\S+)\\s+-->\\s+(\\S+)(?:\\s.*)?$"));
    const QRegularExpressionMatch match = timing.match(lines.at(index));
    const std::optional<double> start = match.hasMatch() ? cueTime(match.captured(1)) : std::nullopt;
    const std::optional<double> end = match.hasMatch() ? cueTime(match.captured(2)) : std::nullopt;
    // A line without the arrow and a line with a malformed time end in the same message. It quotes
    // at most 80 characters so that a very long line does not flood it.
    if (!start || !end) {
        *error = Transcripts::tr("%1: \"%2\" is not a cue timing (START --> END).")
                     .arg(lineName(index), lines.at(index).left(80));
        return false;
    }
    return order.take(lineName(index), *start, *end, error);
}

bool checkSubRip(const QStringList &lines, CueOrder &order, QString *error)
{
    // The number only has to consist of digits. Its value is not compared with the others, so gaps
    // and repeated numbers pass.
    static const QRegularExpression number(QStringLiteral("^\\s*\\d+\\s*$"));
    int cues = 0;
    qsizetype i = 0;
    while (i < lines.size()) {
        if (lines.at(i).trimmed().isEmpty()) {
            ++i;
            continue;
        }
        if (!number.match(lines.at(i)).hasMatch()) {
            *error =
                Transcripts::tr("%1: a cue number was expected, not \"%2\".").arg(lineName(i), lines.at(i).left(80));
            return false;
        }
        // Guards the read of line i + 1 for a file that ends right after a cue number.
        if (i + 1 >= lines.size()) {
            *error = Transcripts::tr("%1: the cue has no timing.").arg(lineName(i));
            return false;
        }
        if (!readTiming(lines, i + 1, order, error))
            return false;
        ++cues;
        // Steps over the number and the timing, then over the cue's text up to a blank line or the
        // end. The text is not looked at and may be missing.
        for (i += 2; i < lines.size() && !lines.at(i).trimmed().isEmpty(); ++i) {
        }
    }
    // An empty file still comes as one empty line, so it passes through the loop without an error
    // and is caught here.
    if (cues == 0) {
        *error = Transcripts::tr("The file has no cues.");
        return false;
    }
    return true;
}

bool checkWebVtt(const QStringList &lines, CueOrder &order, QString *error)
{
    // The word must stand alone or be followed by a blank or tab, so "WEBVTT - Episode 3" is
    // accepted and "WEBVTTX" is not.
    static const QRegularExpression signature(QStringLiteral("^WEBVTT(?:[ \\t].*)?$"));
    if (lines.isEmpty() || !signature.match(lines.first()).hasMatch()) {
        *error = Transcripts::tr("Line 1: a WebVTT file starts with \"WEBVTT\".");
        return false;
    }
    qsizetype i = 1;
    while (i < lines.size() && !lines.at(i).trimmed().isEmpty())
        ++i; // the header
    // Blocks that start with one of these words hold no cue and are passed over up to the next
    // blank line. The word has to be complete: "NOTES" is taken for a cue identifier.
    static const QRegularExpression skipped(QStringLiteral("^(?:NOTE|STYLE|REGION)(?:[ \\t].*)?$"));
    while (i < lines.size()) {
        if (lines.at(i).trimmed().isEmpty()) {
            ++i;
            continue;
        }
        if (!skipped.match(lines.at(i)).hasMatch()) {
            // A first line without an arrow is an identifier, which puts the timing on the next
            // line. If that line is blank or past the end, the cue has none.
            qsizetype timing = i;
            if (!lines.at(i).contains(QLatin1String("-->")))
                ++timing; // a cue identifier first
            if (timing >= lines.size() || lines.at(timing).trimmed().isEmpty()) {
                *error = Transcripts::tr("%1: the cue \"%2\" has no timing.").arg(lineName(i), lines.at(i).left(80));
                return false;
            }
            if (!readTiming(lines, timing, order, error))
                return false;
            // Goes on behind the timing line, so that the loop below skips only the cue's text.
            i = timing + 1;
        }
        // Both kinds of block end here: a skipped one is passed from its first line, a cue from
        // its text. Unlike SubRip, a file with no cues at all is accepted.
        while (i < lines.size() && !lines.at(i).trimmed().isEmpty())
            ++i;
    }
    return true;
}

bool checkJson(const QByteArray &bytes, CueOrder &order, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = Transcripts::tr("Line %1: %2.")
                     .arg(bytes.left(parseError.offset).count('\n') + 1)
                     .arg(parseError.errorString());
        return false;
    }
    // object() is empty when the document holds an array, so this is harmless before the isObject
    // test that follows.
    const QJsonObject root = document.object();
    if (!document.isObject() || !root.value(QLatin1String("segments")).isArray()) {
        *error = Transcripts::tr("Not a JSON transcript: it has no \"segments\" list.");
        return false;
    }
    if (!root.value(QLatin1String("version")).isString()) {
        *error = Transcripts::tr("Not a JSON transcript: it has no \"version\" text.");
        return false;
    }
    // An empty list passes. Further keys of the root or of a segment are ignored, and the version
    // only has to be a text, whatever it says.
    const QJsonArray segments = root.value(QLatin1String("segments")).toArray();
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString where = Transcripts::tr("Segment %1").arg(i + 1);
        const QJsonObject segment = segments.at(i).toObject();
        const QJsonValue start = segment.value(QLatin1String("startTime"));
        const QJsonValue end = segment.value(QLatin1String("endTime"));
        // toObject gives an empty object for anything else, so the lookups above are harmless
        // before this test. Times must be JSON numbers: 1.5 is accepted, "1.5" in quotes is not.
        if (!segments.at(i).isObject() || !start.isDouble() || !end.isDouble()
            || !segment.value(QLatin1String("body")).isString()) {
            *error = Transcripts::tr("%1 needs \"startTime\" and \"endTime\" numbers and a \"body\" text.").arg(where);
            return false;
        }
        if (!order.take(where, start.toDouble(), end.toDouble(), error))
            return false;
    }
    return true;
}

} // namespace

std::optional<Transcripts::Format> Transcripts::formatOf(const QString &fileName, const QByteArray &bytes)
{
    // A known suffix decides without a look at the content, so HTML in a file named .json counts
    // as Json here and is left for check to refuse. Just the last suffix counts: "talk.en.vtt"
    // gives "vtt".
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("srt"))
        return Format::SubRip;
    if (suffix == QLatin1String("vtt"))
        return Format::WebVtt;
    if (suffix == QLatin1String("json"))
        return Format::Json;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return Format::Html;
    // For other names the first 4096 bytes decide. Blanks may stand before or after the byte order
    // mark, hence the two trims.
    QByteArray start = bytes.left(4096).trimmed();
    if (start.startsWith("\xEF\xBB\xBF"))
        start = start.mid(3).trimmed();
    if (start.startsWith("WEBVTT"))
        return Format::WebVtt;
    if (start.startsWith('{'))
        return Format::Json;
    if (start.startsWith('<'))
        return Format::Html;
    // SubRip has no signature, so a leading digit together with an arrow within those bytes has to
    // do.
    if (!start.isEmpty() && start.at(0) >= '0' && start.at(0) <= '9' && start.contains("-->"))
        return Format::SubRip;
    return std::nullopt;
}

QString Transcripts::mediaType(Format format)
{
    switch (format) {
    case Format::SubRip:
        return QStringLiteral("application/x-subrip");
    case Format::WebVtt:
        return QStringLiteral("text/vtt");
    case Format::Json:
        return QStringLiteral("application/json");
    case Format::Html:
        return QStringLiteral("text/html");
    }
    // Reached only for a value outside the enumeration, as each format returns above.
    return QString();
}

std::optional<Transcripts::Format> Transcripts::formatOfType(const QString &type)
{
    // Searches with mediaType itself, so the type written for a format is also the one recognised
    // for it. The whole text is compared, so a type followed by parameters is not found.
    for (const Format format : {Format::SubRip, Format::WebVtt, Format::Json, Format::Html}) {
        if (type.trimmed().compare(mediaType(format), Qt::CaseInsensitive) == 0)
            return format;
    }
    // Older feeds name SubRip "application/srt".
    if (type.trimmed().compare(QLatin1String("application/srt"), Qt::CaseInsensitive) == 0)
        return Format::SubRip;
    return std::nullopt;
}

bool Transcripts::check(const QByteArray &bytes, Format format, std::optional<double> durationSeconds, QString *error)
{
    QStringList lines;
    // Run for every format, so JSON and HTML must be UTF-8 too, although their checks go on with
    // the bytes and not with the lines.
    if (!textLines(bytes, &lines, error))
        return false;
    CueOrder order(durationSeconds);
    switch (format) {
    case Format::SubRip:
        return checkSubRip(lines, order, error);
    case Format::WebVtt:
        return checkWebVtt(lines, order, error);
    case Format::Json:
        return checkJson(bytes, order, error);
    case Format::Html:
        // HTML is tested for a single "<" and no more. It has no cues to check, so the duration
        // plays no part.
        if (!bytes.contains('<')) {
            *error = tr("Not an HTML transcript: it has no markup.");
            return false;
        }
        return true;
    }
    return false;
}

std::optional<Transcripts::Format> Transcripts::checkFile(const QString &path, std::optional<double> durationSeconds,
                                                          QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("Cannot read %1: %2.").arg(shown, FileNames::unreadableReason(path));
        return std::nullopt;
    }
    // Tested before readAll, so that an oversized file, say a recording picked by mistake, is not
    // loaded into memory.
    if (file.size() > kMaxFileSize) {
        *error = tr("%1 is larger than %2 MB: not a transcript.").arg(shown).arg(kMaxFileSize / (1024 * 1024));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    const std::optional<Format> format = formatOf(path, bytes);
    if (!format) {
        *error = tr("%1 is not a transcript: SubRip (.srt), WebVTT (.vtt), a JSON transcript (.json) or HTML "
                    "(.html).")
                     .arg(shown);
        return std::nullopt;
    }
    QString fault;
    if (!check(bytes, *format, durationSeconds, &fault)) {
        *error = QStringLiteral("%1: %2").arg(shown, fault);
        return std::nullopt;
    }
    return format;
}
