/*
 * Gathers chapter lists from JSON, label text, MP3 tags and MP4 containers into one QList<Chapter>
 * form, and writes such a list back as JSON. readFile() chooses the reader: first by the file's
 * suffix, then, for other files, by the first character of the content. The readers return an
 * unset optional with an error text on failure, and an empty list when the source is readable but
 * holds no chapters. They judge only the form of the data; check() judges the chapters themselves
 * and also sorts them, and neither the readers nor writeFile() call it. No state is kept between
 * calls.
 */
#include "core/podcast/Chapters.h"

#include "core/podcast/AvMediaFile.h"

#include "core/common/FileNames.h"
#include "core/common/SaveFileCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <taglib/chapterframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tableofcontentsframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/urllinkframe.h>

#include <algorithm>
#include <cmath>

namespace {

// The line (from 1) of the byte at `offset`.
int lineAt(const QByteArray &bytes, qsizetype offset)
{
    return int(bytes.left(offset).count('\n')) + 1;
}

bool isWebAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QString chapterName(const Chapter &chapter)
{
    return chapter.title.isEmpty() ? Chapters::timeText(chapter.start)
                                   : QStringLiteral("%1 \"%2\"").arg(Chapters::timeText(chapter.start), chapter.title);
}

// to8Bit(true) asks for UTF-8, which fromStdString() expects; without it letters beyond Latin-1
// would be lost.
QString fromTagLib(const TagLib::String &text)
{
    return QString::fromStdString(text.to8Bit(true)).trimmed();
}

// Reads a small file whole; unset with `error` naming it.
std::optional<QByteArray> readSmallFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error =
            Chapters::tr("Cannot read %1: %2.").arg(QDir::toNativeSeparators(path), FileNames::unreadableReason(path));
        return std::nullopt;
    }
    // Tested before the read, so an oversized file is never loaded. A file of exactly the limit
    // passes.
    if (file.size() > Chapters::kMaxFileSize) {
        *error = Chapters::tr("%1 is larger than %2 MB: not a chapter list.")
                     .arg(QDir::toNativeSeparators(path))
                     .arg(Chapters::kMaxFileSize / (1024 * 1024));
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace

std::optional<double> Chapters::parseTime(const QString &text)
{
    // The hours group is nested in the minutes group, so hours cannot come without minutes. "5"
    // fills only group 3, "1:30" groups 2 and 3, "1:02:03.5" all four.
    static const QRegularExpression pattern(QStringLiteral("^(?:(?:(\\d+):)?(\\d+):)?(\\d+)(?:[.,](\\d+))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const bool hasMinutes = match.capturedLength(2) > 0;
    const bool hasHours = match.capturedLength(1) > 0;
    const double hours = match.captured(1).toDouble();
    const double minutes = match.captured(2).toDouble();
    const double seconds = match.captured(3).toDouble();
    // Only a part with a larger unit before it is limited: "90" is 90 seconds and "90:00" is 5400,
    // but "1:75" and "1:75:00" are refused.
    if ((hasMinutes && seconds >= 60) || (hasHours && minutes >= 60))
        return std::nullopt;
    double fraction = 0;
    // The digits are read as a decimal fraction, so ".5" gives 0.5 and ".05" gives 0.05. The
    // separator is not captured, so a comma works like a dot.
    if (match.capturedLength(4) > 0)
        fraction = (QStringLiteral("0.") + match.captured(4)).toDouble();
    return hours * 3600 + minutes * 60 + seconds + fraction;
}

QString Chapters::timeText(double seconds)
{
    // Rounds to whole milliseconds before splitting, so that a carry reaches the larger units:
    // 59.9996 becomes 60000 ms and shows as 00:01:00. Split first, it would leave 59 seconds and a
    // fraction of 1000. A negative time shows as zero.
    const qint64 ms = qint64(std::llround(std::max(0.0, seconds) * 1000));
    const qint64 whole = ms / 1000;
    // Two digits are a minimum width, so 360000 seconds give 100:00:00. Hours do not wrap into
    // days.
    QString text = QStringLiteral("%1:%2:%3")
                       .arg(whole / 3600, 2, 10, QLatin1Char('0'))
                       .arg((whole / 60) % 60, 2, 10, QLatin1Char('0'))
                       .arg(whole % 60, 2, 10, QLatin1Char('0'));
    if (ms % 1000)
        text += QStringLiteral(".%1").arg(ms % 1000, 3, 10, QLatin1Char('0'));
    return text;
}

bool Chapters::check(QList<Chapter> &chapters, std::optional<double> durationSeconds, QString *error)
{
    // Sorts the caller's list in place, before any test: the fault reported is that of the
    // earliest faulty chapter, and the list stays sorted even when the check fails.
    std::stable_sort(chapters.begin(), chapters.end(),
                     [](const Chapter &a, const Chapter &b) { return a.start < b.start; });
    // The first fault ends the check, so `error` names one chapter. A start equal to the duration
    // is accepted.
    for (const Chapter &chapter : std::as_const(chapters)) {
        QString fault;
        if (!std::isfinite(chapter.start) || chapter.start < 0)
            fault = tr("Chapter %1 starts before the episode.").arg(chapterName(chapter));
        else if (durationSeconds && chapter.start > *durationSeconds)
            fault = tr("Chapter %1 starts after the end of the episode (%2).")
                        .arg(chapterName(chapter), timeText(*durationSeconds));
        else if (chapter.title.trimmed().isEmpty())
            fault = tr("Chapter at %1 has no title.").arg(timeText(chapter.start));
        else if (!chapter.url.isEmpty() && !isWebAddress(chapter.url))
            fault = tr("Chapter %1: its link \"%2\" is not an absolute http or https address.")
                        .arg(chapterName(chapter), chapter.url);
        else if (!chapter.img.isEmpty() && !isWebAddress(chapter.img))
            fault = tr("Chapter %1: its image \"%2\" is not an absolute http or https address.")
                        .arg(chapterName(chapter), chapter.img);
        if (!fault.isEmpty()) {
            *error = fault;
            return false;
        }
    }
    return true;
}

std::optional<QList<Chapter>> Chapters::readJson(const QByteArray &bytes, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = tr("Line %1: %2.").arg(lineAt(bytes, parseError.offset)).arg(parseError.errorString());
        return std::nullopt;
    }
    if (!document.isObject()) {
        *error = tr("Not a chapters file: the document is not a JSON object.");
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    // Only the presence of a version text is required; its value is not compared with the one
    // toJson() writes.
    if (!root.value(QLatin1String("version")).isString()) {
        *error = tr("Not a chapters file: it has no \"version\" text.");
        return std::nullopt;
    }
    if (!root.value(QLatin1String("chapters")).isArray()) {
        *error = tr("Not a chapters file: it has no \"chapters\" list.");
        return std::nullopt;
    }
    QList<Chapter> chapters;
    const QJsonArray list = root.value(QLatin1String("chapters")).toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString which = tr("Chapter %1").arg(i + 1);
        if (!list.at(i).isObject()) {
            *error = tr("%1 is not a JSON object.").arg(which);
            return std::nullopt;
        }
        const QJsonObject object = list.at(i).toObject();
        const QJsonValue start = object.value(QLatin1String("startTime"));
        // A number in quotes, such as "12.5", is refused rather than converted.
        if (!start.isDouble()) {
            *error = tr("%1 has no \"startTime\" number.").arg(which);
            return std::nullopt;
        }
        Chapter chapter;
        chapter.start = start.toDouble();
        // Each pair holds a pointer to the field of `chapter` it fills, so one loop serves all
        // three keys. An absent key leaves the field empty, while a JSON null is not undefined and
        // is refused as not a text. A missing title gets through here; check() refuses it.
        for (const auto &[name, field] :
             {std::pair{"title", &chapter.title}, std::pair{"url", &chapter.url}, std::pair{"img", &chapter.img}}) {
            const QJsonValue value = object.value(QLatin1String(name));
            if (value.isUndefined())
                continue;
            if (!value.isString()) {
                *error = tr("%1: \"%2\" is not a text.").arg(which, QLatin1String(name));
                return std::nullopt;
            }
            *field = value.toString();
        }
        const QJsonValue toc = object.value(QLatin1String("toc"));
        if (!toc.isUndefined() && !toc.isBool()) {
            *error = tr("%1: \"toc\" is not true or false.").arg(which);
            return std::nullopt;
        }
        // Any value that is not a boolean has been refused above, so the default applies only to
        // an absent key.
        chapter.toc = toc.toBool(true);
        chapters.append(chapter);
    }
    return chapters;
}

std::optional<QList<Chapter>> Chapters::readLabels(const QByteArray &bytes, QString *error)
{
    QList<Chapter> chapters;
    const QString text = QString::fromUtf8(bytes);
    // fromUtf8() puts a replacement character where bytes are invalid instead of failing. Encoding
    // the text again then gives other bytes, which is how bad input is noticed.
    if (text.toUtf8() != bytes) {
        *error = tr("The labels are not UTF-8 text.");
        return std::nullopt;
    }
    // "\r\n" comes first in the pattern, so a Windows line end is one break, not two, and the line
    // numbers in the errors stay right.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // Skipped lines still advance `i`, so later errors keep the file's own numbering. This
        // also takes the empty last piece after a final line break.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('\\')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // value() gives an empty string for a missing field, which parseTime() refuses, so short
        // lines need no earlier test. The end time must parse but is not kept:
        // "0.0<TAB>12.5<TAB>Intro" becomes a chapter at 0 titled Intro.
        const std::optional<double> start = parseTime(fields.value(0));
        if (fields.size() < 3 || !start || !parseTime(fields.value(1))) {
            *error = tr("Line %1: not a label (start, end and title separated by tabs).").arg(i + 1);
            return std::nullopt;
        }
        Chapter chapter;
        chapter.start = *start;
        // Tabs inside the title were split too, so everything from the third field on is joined
        // again.
        chapter.title = fields.mid(2).join(QLatin1Char('\t')).trimmed();
        if (chapter.title.isEmpty()) {
            *error = tr("Line %1: the label has no title.").arg(i + 1);
            return std::nullopt;
        }
        chapters.append(chapter);
    }
    return chapters;
}

bool Chapters::isMediaFile(const QString &path)
{
    // suffix() is what follows the last dot, so "episode.mp3.json" is not a media file.
    return isMp4File(path) || QFileInfo(path).suffix().compare(QLatin1String("mp3"), Qt::CaseInsensitive) == 0;
}

bool Chapters::isMp4File(const QString &path)
{
    static const QStringList suffixes{"m4a", "m4b", "mp4", "m4v", "mov"};
    return suffixes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

std::optional<QList<Chapter>> Chapters::readMediaFile(const QString &path, QString *error)
{
    if (isMp4File(path)) {
        // TagLib does not read MP4 chapters; libavformat reads both kinds (chapter track, Nero list).
        AvMediaFile file;
        if (!file.open(path, error))
            return std::nullopt;
        QList<Chapter> chapters;
        for (const AvMediaFile::ChapterMark &mark : file.chapters()) {
            Chapter chapter;
            chapter.start = mark.start;
            chapter.title = mark.title;
            chapters.append(chapter);
        }
        return chapters;
    }
    const QByteArray name = QFile::encodeName(path);
    // The `false` tells TagLib not to read the audio properties; only the tag is needed.
    TagLib::MPEG::File file(name.constData(), false);
    if (!file.isValid()) {
        *error = tr("Cannot read %1 as an MP3 file.").arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    QList<Chapter> chapters;
    // The `false` keeps TagLib from making a tag where there is none; having no tag means no
    // chapters, not an error. The frames below belong to the tag and the tag to `file`, so what
    // the chapters need is copied out of them.
    TagLib::ID3v2::Tag *tag = file.ID3v2Tag(false);
    if (!tag)
        return chapters;
    // Element ids the tables of contents list; without a table every chapter is in it.
    QList<QByteArray> listed;
    // Kept apart from `listed` because a table without entries differs from no table: the first
    // leaves every chapter out of the table of contents, the second puts every chapter in.
    bool hasTable = false;
    for (const TagLib::ID3v2::Frame *frame : tag->frameList("CTOC")) {
        if (const auto *table = dynamic_cast<const TagLib::ID3v2::TableOfContentsFrame *>(frame)) {
            hasTable = true;
            for (const TagLib::ByteVector &id : table->childElements())
                listed.append(QByteArray(id.data(), int(id.size())));
        }
    }
    for (const TagLib::ID3v2::Frame *frame : tag->frameList("CHAP")) {
        const auto *chapterFrame = dynamic_cast<const TagLib::ID3v2::ChapterFrame *>(frame);
        if (!chapterFrame)
            continue;
        Chapter chapter;
        // The frame counts in milliseconds; dividing by a double keeps the fraction, so 90500
        // becomes 90.5.
        chapter.start = chapterFrame->startTime() / 1000.0;
        const TagLib::ID3v2::FrameList titles = chapterFrame->embeddedFrameList("TIT2");
        if (!titles.isEmpty())
            chapter.title = fromTagLib(titles.front()->toString());
        // Only the first usable link is taken, as a chapter has room for one.
        for (const TagLib::ID3v2::Frame *link : chapterFrame->embeddedFrameList("WXXX")) {
            if (const auto *url = dynamic_cast<const TagLib::ID3v2::UserUrlLinkFrame *>(link)) {
                chapter.url = fromTagLib(url->url());
                break;
            }
        }
        const TagLib::ByteVector id = chapterFrame->elementID();
        chapter.toc = !hasTable || listed.contains(QByteArray(id.data(), int(id.size())));
        chapters.append(chapter);
    }
    return chapters;
}

std::optional<QList<Chapter>> Chapters::readFile(const QString &path, QString *error)
{
    QString fault;
    std::optional<QList<Chapter>> chapters;
    // Media readers name the file in their own errors, so `fault` is passed on without the path
    // prefix added below for JSON and labels.
    if (isMediaFile(path)) {
        chapters = readMediaFile(path, &fault);
        if (!chapters)
            *error = fault;
        return chapters;
    }
    const std::optional<QByteArray> bytes = readSmallFile(path, error);
    if (!bytes)
        return std::nullopt;
    // Trimming lets white space precede the brace. Everything else is tried as labels: an empty
    // file gives an empty list, and a JSON array fails with a label error.
    if (bytes->trimmed().startsWith('{'))
        chapters = readJson(*bytes, &fault);
    else
        chapters = readLabels(*bytes, &fault);
    if (!chapters)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), fault);
    return chapters;
}

QByteArray Chapters::toJson(const QList<Chapter> &chapters)
{
    QJsonArray list;
    for (const Chapter &chapter : chapters) {
        QJsonObject object;
        // Whole milliseconds: what players seek to, and no binary fraction noise in the file.
        object.insert(QLatin1String("startTime"), std::llround(chapter.start * 1000) / 1000.0);
        object.insert(QLatin1String("title"), chapter.title);
        if (!chapter.img.isEmpty())
            object.insert(QLatin1String("img"), chapter.img);
        if (!chapter.url.isEmpty())
            object.insert(QLatin1String("url"), chapter.url);
        // Like the empty links above, a default is left out; readJson() turns the absent key back
        // into true.
        if (!chapter.toc)
            object.insert(QLatin1String("toc"), false);
        list.append(object);
    }
    QJsonObject root;
    root.insert(QLatin1String("version"), QStringLiteral("1.2.0"));
    root.insert(QLatin1String("chapters"), list);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool Chapters::writeFile(const QString &path, const QList<Chapter> &chapters, QString *error)
{
    const QByteArray content = toJson(chapters);
    // Never a file that readFile() refuses (a label file or MP3 tag can hold more chapters).
    if (content.size() > kMaxFileSize) {
        *error = tr("%1 chapters would make %2 a file larger than %3 MB, more than a chapter list may have.")
                     .arg(chapters.size())
                     .arg(QDir::toNativeSeparators(path))
                     .arg(kMaxFileSize / (1024 * 1024));
        return false;
    }
    // The order of the conditions matters: QSaveFile writes to a temporary file, and the commit
    // that replaces the target runs only once every byte has been accepted. After a short write
    // the old file stays as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && commitSaveFile(file))
        return true;
    *error = tr("Cannot write file %1:\n%2.").arg(QDir::toNativeSeparators(path), saveFileError(file));
    return false;
}
