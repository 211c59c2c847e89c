/*
 * Tests how chapter lists are read from JSON, Audacity labels, MP3 tags and MP4 files, how they
 * are checked, and how they are written as JSON. Parsing and checking are tried on values in
 * memory; the file readers get real media made in a temporary folder. The command line tests then
 * join the steps: set turns labels or a media file into a chapters file beside the episode's
 * media, and get prints that list. Where a list is refused, the message is checked too, as it has
 * to point to the place at fault.
 */
#include "InProcessCli.h"
#include "TestAudio.h"
#include "TestFiles.h"
#include "core/podcast/Chapters.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <taglib/chapterframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tableofcontentsframe.h>
#include <taglib/textidentificationframe.h>

namespace {

// Builds the chapters that the tests compare as whole values; url and img stay at their defaults
// unless a test sets them.
Chapter chapter(double start, const QString &title, bool toc = true)
{
    Chapter c;
    c.start = start;
    c.title = title;
    c.toc = toc;
    return c;
}

// Writes CHAP frames (and a CTOC listing the ones in `listed`) into an MP3's ID3v2 tag.
bool addChapterFrames(const QString &path, const QList<std::pair<unsigned, QString>> &chapters,
                      const QList<int> &listed)
{
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    // With true, TagLib creates the tag if the file has none. The tag belongs to the file object
    // and must not be deleted here.
    TagLib::ID3v2::Tag *tag = file.ID3v2Tag(true);
    TagLib::ByteVectorList children;
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        // The ids are ch0, ch1 and so on. The table of contents refers to chapters by id, so the
        // same value goes into the frame and into children.
        const TagLib::ByteVector id(QByteArray("ch" + QByteArray::number(i)).constData());
        // Nothing is deleted by hand: the chapter frame takes over its title frame, the tag takes
        // over the chapter frame, and the file owns the tag.
        auto *title = new TagLib::ID3v2::TextIdentificationFrame("TIT2", TagLib::String::UTF8);
        title->setText(TagLib::String(chapters.at(i).second.toStdString(), TagLib::String::UTF8));
        TagLib::ID3v2::FrameList embedded;
        embedded.append(title);
        // ID3v2 counts chapter times in milliseconds, so a start of 1500 is read back as 1.5
        // seconds. Each chapter ends 500 ms after its start. Offsets of all one bits tell readers
        // to go by the times instead of byte positions.
        tag->addFrame(new TagLib::ID3v2::ChapterFrame(id, chapters.at(i).first, chapters.at(i).first + 500, 0xFFFFFFFF,
                                                      0xFFFFFFFF, embedded));
        if (listed.contains(int(i)))
            children.append(id);
    }
    // An empty list writes no table at all, not an empty one; the test on a tag without a table of
    // contents depends on this.
    if (!listed.isEmpty()) {
        auto *table = new TagLib::ID3v2::TableOfContentsFrame("toc", children);
        table->setIsTopLevel(true);
        tag->addFrame(table);
    }
    return file.save(TagLib::MPEG::File::ID3v2);
}

} // namespace

class TestChapters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A leading part may be large: 120:00:00 is 120 * 3600 = 432000 seconds, and a bare 90 is
    // taken. A part after a colon has to stay below 60, so 1:60 and 1:60:00 are refused.
    // 01:02:03.5 gives 3600 + 120 + 3.5 = 3723.5.
    void timesAreReadInEveryForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("seconds"); // negative: refused
        QTest::newRow("seconds") << "90" << 90.0;
        QTest::newRow("seconds with a fraction") << "12.25" << 12.25;
        QTest::newRow("comma fraction") << "12,5" << 12.5;
        QTest::newRow("minutes") << "1:30" << 90.0;
        QTest::newRow("hours") << "01:02:03.5" << 3723.5;
        QTest::newRow("hours past 99") << "120:00:00" << 432000.0;
        QTest::newRow("seconds past 59 after a colon") << "1:60" << -1.0;
        QTest::newRow("minutes past 59 after hours") << "1:60:00" << -1.0;
        QTest::newRow("four parts") << "1:2:3:4" << -1.0;
        QTest::newRow("negative") << "-5" << -1.0;
        QTest::newRow("empty") << "" << -1.0;
        QTest::newRow("words") << "one minute" << -1.0;
    }
    void timesAreReadInEveryForm()
    {
        QFETCH(QString, text);
        QFETCH(double, seconds);
        const std::optional<double> parsed = Chapters::parseTime(text);
        // No valid time is negative, so -1 can mark a refusal in the table, and value_or(-1) makes
        // an unexpected refusal fail the comparison.
        if (seconds < 0)
            QVERIFY2(!parsed, qPrintable(QString::number(parsed.value_or(0))));
        else
            QCOMPARE(parsed.value_or(-1), seconds);
    }

    void timeTextShowsFractionsOnlyWhenThere()
    {
        QCOMPARE(Chapters::timeText(0), QStringLiteral("00:00:00"));
        QCOMPARE(Chapters::timeText(3723.5), QStringLiteral("01:02:03.500"));
        // Rounding to milliseconds has to come before the split into parts: 59.9996 becomes
        // 60.000, which carries into the minutes and leaves no fraction to show. Rounding the
        // seconds alone would print a 60 there.
        QCOMPARE(Chapters::timeText(59.9996), QStringLiteral("00:01:00"));
        QCOMPARE(Chapters::parseTime(Chapters::timeText(4000.125)).value_or(0), 4000.125);
    }

    void jsonRoundTripKeepsEveryField()
    {
        // This chapter has something to lose in every field: a start with a fraction, a title
        // outside ASCII, toc off and both addresses. The plain one beside it checks that empty
        // fields come back empty.
        Chapter full = chapter(61.5, QStringLiteral("Zweiter Teil: Grüße"), false);
        full.url = QStringLiteral("https://example.com/notes");
        full.img = QStringLiteral("https://example.com/art.jpg");
        const QList<Chapter> chapters = {chapter(0, QStringLiteral("Intro")), full};
        QString error;
        const std::optional<QList<Chapter>> back = Chapters::readJson(Chapters::toJson(chapters), &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(*back, chapters);
        QVERIFY(Chapters::toJson(chapters).contains("\"version\": \"1.2.0\""));
    }

    void brokenJsonIsRefusedWithItsPlace_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("syntax, with its line")
            << QByteArray("{\n\"version\": \"1.2.0\",\n\"chapters\": [\n{\"startTime\": 0,}\n]}") << "Line 4:";
        QTest::newRow("not an object") << QByteArray("[]") << "not a JSON object";
        QTest::newRow("no version") << QByteArray("{\"chapters\": []}") << "\"version\"";
        QTest::newRow("no chapter list") << QByteArray("{\"version\": \"1.2.0\", \"chapters\": {}}") << "\"chapters\"";
        // The first chapter is in order and the second has its time as a string. The message has
        // to say 2, as chapters are counted from 1, and the string must not be converted to a
        // number.
        QTest::newRow("start time as text")
            << QByteArray("{\"version\": \"1.2.0\", \"chapters\": [{\"startTime\": 0}, {\"startTime\": \"5\"}]}")
            << "Chapter 2 has no \"startTime\"";
        QTest::newRow("title a number") << QByteArray(
            "{\"version\": \"1.2.0\", \"chapters\": [{\"startTime\": 0, \"title\": 5}]}")
                                        << "\"title\"";
        QTest::newRow("toc as text") << QByteArray(
            "{\"version\": \"1.2.0\", \"chapters\": [{\"startTime\": 0, \"toc\": \"no\"}]}")
                                     << "\"toc\"";
    }
    void brokenJsonIsRefusedWithItsPlace()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!Chapters::readJson(json, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void audacityLabelsAreRead()
    {
        // As Audacity exports them, here with CR LF, a spectral line and a comma locale.
        const QByteArray labels = "0.000000\t0.000000\tIntro\r\n"
                                  "\\\t100.0\t2000.0\r\n"
                                  "75,250000\t80,000000\tNews\tand weather\r\n"
                                  "12.5\t12.5\tGuest\r\n"
                                  "\r\n";
        QString error;
        const std::optional<QList<Chapter>> read = Chapters::readLabels(labels, &error);
        QVERIFY2(read, qPrintable(error));
        // The first two tabs separate start, end and title, so the tab inside "News\tand weather"
        // stays in the title; the end is not kept. The backslash line and the empty line give no
        // chapter, and 75,250000 is read as 75.25. Guest stays behind the later News: sorting is
        // left to check.
        QCOMPARE(*read, (QList<Chapter>{chapter(0, QStringLiteral("Intro")),
                                        chapter(75.25, QStringLiteral("News\tand weather")),
                                        chapter(12.5, QStringLiteral("Guest"))}));

        QVERIFY(!Chapters::readLabels("0\t0\tIntro\nfive\t6\tNext\n", &error));
        QVERIFY2(error.startsWith(QLatin1String("Line 2:")), qPrintable(error));
        QVERIFY(!Chapters::readLabels("0\t0\tIntro\n\n3\t3\t \n", &error));
        QVERIFY2(error.startsWith(QLatin1String("Line 3:")) && error.contains(QLatin1String("no title")),
                 qPrintable(error));
        // These two bytes cannot occur in UTF-8; the text is refused instead of getting
        // replacement characters in a title.
        QVERIFY(!Chapters::readLabels("0\t0\t\xff\xfe\n", &error));
        QVERIFY2(error.contains(QLatin1String("UTF-8")), qPrintable(error));
    }

    void checkSortsAndRefusesWhatAppsCannotUse()
    {
        QList<Chapter> chapters = {chapter(30, QStringLiteral("B")), chapter(0, QStringLiteral("A")),
                                   chapter(30, QStringLiteral("C"))};
        QString error;
        QVERIFY2(Chapters::check(chapters, 60.0, &error), qPrintable(error));
        QCOMPARE(chapters.at(0).title, QStringLiteral("A"));
        QCOMPARE(chapters.at(1).title, QStringLiteral("B")); // equal starts keep their order
        QCOMPARE(chapters.at(2).title, QStringLiteral("C"));
        QVERIFY(Chapters::check(chapters, std::nullopt, &error)); // unknown length: no end to pass

        // Gives an empty string if the chapter is refused with the expected message, "taken" if it
        // is accepted, and otherwise the message itself, so a failed QCOMPARE shows what came
        // instead. The list starts with a good chapter, so only the second can be the cause.
        const auto refused = [](Chapter bad, const QString &message) {
            QList<Chapter> list = {chapter(0, QStringLiteral("Start")), bad};
            QString why;
            if (Chapters::check(list, 60.0, &why))
                return QStringLiteral("taken");
            return why.contains(message) ? QString() : why;
        };
        // The length is 60 seconds: 61 is past it, while the last call below shows that a start at
        // exactly 60 is still accepted.
        QCOMPARE(
            refused(chapter(61, QStringLiteral("Late")), QStringLiteral("after the end of the episode (00:01:00)")),
            QString());
        QCOMPARE(refused(chapter(-1, QStringLiteral("Early")), QStringLiteral("before the episode")), QString());
        QCOMPARE(refused(chapter(5, QStringLiteral("  ")), QStringLiteral("at 00:00:05 has no title")), QString());
        Chapter relative = chapter(5, QStringLiteral("Link"));
        relative.url = QStringLiteral("/notes");
        QCOMPARE(refused(relative, QStringLiteral("\"/notes\" is not an absolute")), QString());
        // An absolute address is not enough: with ftp it is refused, and the message has to tell
        // the image from the link.
        Chapter ftpImage = chapter(5, QStringLiteral("Image"));
        ftpImage.img = QStringLiteral("ftp://example.com/a.jpg");
        QCOMPARE(refused(ftpImage, QStringLiteral("its image")), QString());
        QCOMPARE(refused(chapter(60, QStringLiteral("At the very end")), QStringLiteral("x")), QStringLiteral("taken"));
    }

    void mp3ChapterFramesAreRead()
    {
        QTemporaryDir dir;
        const QString mp3 = dir.filePath(QStringLiteral("episode.mp3"));
        if (!TestAudio::makeTone(mp3, 3))
            QSKIP("sox cannot write MP3 here");
        // The table lists chapters 0 and 2, so the middle one has to be read with toc off and must
        // not be left out.
        QVERIFY(addChapterFrames(
            mp3,
            {{0, QStringLiteral("Hallo")}, {1500, QStringLiteral("Zwischenspiel")}, {2250, QStringLiteral("Ende")}},
            {0, 2}));
        QString error;
        const std::optional<QList<Chapter>> read = Chapters::readFile(mp3, &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(*read, (QList<Chapter>{chapter(0, QStringLiteral("Hallo")),
                                        chapter(1.5, QStringLiteral("Zwischenspiel"), false),
                                        chapter(2.25, QStringLiteral("Ende"))}));

        // A tag without a table of contents: every chapter is in it.
        const QString plain = dir.filePath(QStringLiteral("plain.mp3"));
        // No skip this time: the first file has shown that MP3 can be written here, so a failure
        // is a real one.
        QVERIFY(TestAudio::makeTone(plain, 3));
        QVERIFY(addChapterFrames(plain, {{1000, QStringLiteral("One")}}, {}));
        QCOMPARE(Chapters::readFile(plain, &error).value_or(QList<Chapter>()),
                 QList<Chapter>{chapter(1, QStringLiteral("One"))});

        QVERIFY(!Chapters::readFile(dir.filePath(QStringLiteral("missing.mp3")), &error));
        QVERIFY2(error.contains(QLatin1String("missing.mp3")), qPrintable(error));
    }

    // MP4 chapters, as ffmpeg writes them from a metadata file: a QuickTime chapter track alone
    // (an audiobook's .m4b), and a chapter track with a Nero chapter list (.m4a): each read once.
    void mp4ChaptersAreRead()
    {
        QTemporaryDir dir;
        const QString meta = dir.filePath(QStringLiteral("chapters.txt"));
        // The time base of 1/1000 makes START milliseconds, so 1500 and 2250 become 1.5 and 2.25
        // in the expected list.
        QVERIFY(TestFiles::write(meta, ";FFMETADATA1\n"
                                       "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1500\ntitle=Hallo\n"
                                       "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1500\nEND=2250\ntitle=Caf\xc3\xa9 am Meer\n"
                                       "[CHAPTER]\nTIMEBASE=1/1000\nSTART=2250\nEND=3000\ntitle=Ende\n"));
        // ffmpeg counts inputs from 0. The audio comes from input 0, tags and chapters from input
        // 1, so the metadata file has to be the second input, after the tone.
        const QStringList withChapters{"-i", meta, "-map", "0", "-map_metadata", "1", "-map_chapters", "1"};
        const QString tone = QStringLiteral("0.1*sin(2*PI*440*t)");
        const QString book = dir.filePath(QStringLiteral("book.m4b"));
        const QString both = dir.filePath(QStringLiteral("episode.M4A"));
        const QString none = dir.filePath(QStringLiteral("plain.mp4"));
        // disable_chpl keeps ffmpeg from writing the Nero list, so this file has the chapter track
        // alone.
        QVERIFY(TestAudio::makeAac(book, 3, 44100, 1, tone, withChapters + QStringList{"-movflags", "disable_chpl"}));
        QVERIFY(TestAudio::makeAac(both, 3, 44100, 1, tone, withChapters));
        QVERIFY(TestAudio::makeAac(none, 3, 44100, 1, tone));
        const QList<Chapter> expected{chapter(0, QStringLiteral("Hallo")),
                                      chapter(1.5, QString::fromUtf8("Caf\xc3\xa9 am Meer")),
                                      chapter(2.25, QStringLiteral("Ende"))};
        QString error;
        for (const QString &path : {book, both}) {
            const std::optional<QList<Chapter>> read = Chapters::readFile(path, &error);
            QVERIFY2(read, qPrintable(error));
            QCOMPARE(*read, expected);
        }
        // A file without chapters is a success with an empty list. The fallback holds a chapter so
        // that a failed read cannot pass for an empty one.
        QCOMPARE(Chapters::readFile(none, &error).value_or(QList<Chapter>{chapter(1, "x")}), QList<Chapter>());

        // Not an MP4: refused, naming the file. A list of other files to read (which FFmpeg
        // would follow to the chaptered file) is no exception.
        const QString fake = dir.filePath(QStringLiteral("fake.m4a"));
        // The first content would be a valid label line; under a media file's name it still has to
        // be refused and not be read as labels.
        for (const char *content : {"0\t1\tnot a media file\n", "ffconcat version 1.0\nfile 'episode.M4A'\n"}) {
            QVERIFY(TestFiles::write(fake, content));
            QVERIFY(!Chapters::readFile(fake, &error));
            QVERIFY2(error.contains(QDir::toNativeSeparators(fake)), qPrintable(error));
        }

        // From the command line, onto the episode made from the same file.
        const QString doc = dir.filePath(QStringLiteral("show.rds"));
        const QString made = makeOneEpisode(doc, both, QStringLiteral("https://cdn.example.com/ep"));
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const CliRun set = run({"chapters", "set", doc, "--number", "1", both});
        QVERIFY2(set.status == 0, qPrintable(set.err));
        // Each line has five fields parted by tabs; the two between title and toc are empty for
        // these chapters.
        QCOMPARE(run({"chapters", "get", doc, "--number", "1"}).out,
                 QString::fromUtf8("00:00:00\tHallo\t\t\ttoc\n00:00:01.500\tCaf\xc3\xa9 am Meer\t\t\ttoc\n"
                                   "00:00:02.250\tEnde\t\t\ttoc\n"));
    }

    void readFileTellsTheFormatsApartAndNamesTheFile()
    {
        QTemporaryDir dir;
        const QString json = dir.filePath(QStringLiteral("a.json"));
        QVERIFY(TestFiles::write(json,
                                 "  \n{\"version\": \"1.2.0\", \"chapters\": [{\"startTime\": 3, \"title\": \"T\"}]}"));
        QString error;
        QCOMPARE(Chapters::readFile(json, &error).value_or(QList<Chapter>()),
                 QList<Chapter>{chapter(3, QStringLiteral("T"))});
        const QString labels = dir.filePath(QStringLiteral("labels.txt"));
        QVERIFY(TestFiles::write(labels, "3\t4\tT\n"));
        QCOMPARE(Chapters::readFile(labels, &error).value_or(QList<Chapter>()),
                 QList<Chapter>{chapter(3, QStringLiteral("T"))});
        // With spaces instead of tabs the line is no label. readFile has to put the path in front
        // of the message that names the line.
        QVERIFY(TestFiles::write(labels, "3 4 T\n"));
        QVERIFY(!Chapters::readFile(labels, &error));
        QVERIFY2(error.startsWith(QDir::toNativeSeparators(labels) + QLatin1String(": Line 1")), qPrintable(error));
        QVERIFY(!Chapters::readFile(dir.filePath(QStringLiteral("missing.txt")), &error));
        QVERIFY2(error.contains(QLatin1String("missing.txt")) && error.contains(QLatin1String("No such file")),
                 qPrintable(error));
    }

    void writeFileNeverWritesWhatReadFileRefuses()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.chapters.json"));
        // A label file or an MP3's tag can give more than a chapters file may hold.
        QList<Chapter> chapters;
        // Five titles of 1024 * 1024 characters come to more than the 4 MB that the message names.
        for (int i = 0; i < 5; ++i)
            chapters.append(chapter(i, QString(1024 * 1024, QLatin1Char('a'))));
        QString error;
        QVERIFY(!Chapters::writeFile(path, chapters, &error));
        QVERIFY2(error.contains(QLatin1String("5 chapters")) && error.contains(QLatin1String("4 MB")),
                 qPrintable(error));
        QVERIFY(!QFile::exists(path));

        // Two have to go: four titles would fill 4 MB by themselves, before the JSON around them.
        // With three the file fits and reads back equal.
        chapters.removeLast();
        chapters.removeLast();
        QVERIFY2(Chapters::writeFile(path, chapters, &error), qPrintable(error));
        QCOMPARE(Chapters::readFile(path, &error).value_or(QList<Chapter>()), chapters);
    }

    // chapters set / get on a document whose episode has a local media file.
    void commandLineWritesTheFileBesideTheMedia()
    {
        QTemporaryDir dir;
        const QString media = dir.filePath(QStringLiteral("media/show-01.mp3"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("media"))));
        if (!TestAudio::makeTone(media, 3))
            QSKIP("sox cannot write MP3 here");
        const QString doc = dir.filePath(QStringLiteral("show.rds"));
        const QString made = makeOneEpisode(doc, media, QStringLiteral("https://cdn.example.com/ep"));
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const QString labels = dir.filePath(QStringLiteral("labels.txt"));
        // The labels are out of order, but the file that set writes has First in front, so set
        // must sort before it writes.
        QVERIFY(TestFiles::write(labels, "1.5\t1.5\tSecond\n0\t0\tFirst\n"));

        const CliRun set = run({QStringLiteral("chapters"), QStringLiteral("set"), doc, QStringLiteral("--number"),
                                QStringLiteral("1"), labels});
        QVERIFY2(set.status == 0, qPrintable(set.err));
        // The public address is the episode's base address plus the media name, with its ending
        // replaced by .chapters.json. The file itself goes beside the media under the same name.
        QVERIFY2(set.out.contains(QLatin1String("https://cdn.example.com/ep/show-01.chapters.json")),
                 qPrintable(set.out));
        const QString written = dir.filePath(QStringLiteral("media/show-01.chapters.json"));
        QString error;
        QCOMPARE(Chapters::readFile(written, &error).value_or(QList<Chapter>()),
                 (QList<Chapter>{chapter(0, QStringLiteral("First")), chapter(1.5, QStringLiteral("Second"))}));

        const CliRun get = run(
            {QStringLiteral("chapters"), QStringLiteral("get"), doc, QStringLiteral("--number"), QStringLiteral("1")});
        QCOMPARE(get.status, 0);
        QCOMPARE(get.out, QStringLiteral("00:00:00\tFirst\t\t\ttoc\n00:00:01.500\tSecond\t\t\ttoc\n"));

        // Saving has to carry the address that set stored in the document into the feed, as a
        // podcast:chapters element.
        const CliRun saved = run({QStringLiteral("save"), doc, dir.filePath(QStringLiteral("feed"))});
        QVERIFY2(saved.status == 0, qPrintable(saved.err));
        QVERIFY(TestFiles::read(dir.filePath(QStringLiteral("feed.xml")))
                    .contains("<podcast:chapters url=\"https://cdn.example.com/ep/show-01.chapters.json\" "
                              "type=\"application/json+chapters\""));

        // A chapter past the three seconds of the episode: refused, nothing changed.
        const QByteArray before = TestFiles::read(doc);
        // Ten seconds is past the end of the 3-second tone. The labels file is overwritten, so the
        // later call for episode 2 is given this list as well.
        QVERIFY(TestFiles::write(labels, "0\t0\tFirst\n10\t10\tToo late\n"));
        const CliRun late = run({QStringLiteral("chapters"), QStringLiteral("set"), doc, QStringLiteral("--number"),
                                 QStringLiteral("1"), labels});
        QCOMPARE(late.status, 1);
        QVERIFY2(late.err.contains(QLatin1String("\"Too late\" starts after the end of the episode")),
                 qPrintable(late.err));
        QCOMPARE(TestFiles::read(doc), before);
        QCOMPARE(Chapters::readFile(written, &error).value_or(QList<Chapter>()).size(), 2);

        // An episode without a local media file has no folder for its chapters.
        QCOMPARE(run({QStringLiteral("item"), QStringLiteral("add"), doc, QStringLiteral("--title"),
                      QStringLiteral("Two"), QStringLiteral("--link"), QStringLiteral("https://example.com/2")})
                     .status,
                 0);
        const CliRun noMedia = run({QStringLiteral("chapters"), QStringLiteral("set"), doc, QStringLiteral("--number"),
                                    QStringLiteral("2"), labels});
        QCOMPARE(noMedia.status, 1);
        QVERIFY2(noMedia.err.contains(QLatin1String("no local media file")), qPrintable(noMedia.err));
        QCOMPARE(run({QStringLiteral("chapters"), QStringLiteral("get"), doc, QStringLiteral("--number"),
                      QStringLiteral("2")})
                     .out,
                 QString());
    }
};

QTEST_GUILESS_MAIN(TestChapters)
#include "tst_chapters.moc"
