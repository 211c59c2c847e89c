/*
 * Checks how the podcast core reads media files, writes and parses playing times, builds enclosure
 * addresses and feed identifiers, and judges category lists and cover pictures. Most slots come in
 * pairs: QtTest calls the _data function first and then runs the slot of the same name once for
 * each row, which fetches the columns by name. The files are made on the spot in one temporary
 * folder that the slots share, so each slot needs file names of its own. The tones come from the
 * sox program, which has to be installed.
 */
#include "TestAudio.h"
#include "TestFiles.h"
#include "core/podcast/ArtworkRules.h"
#include "core/podcast/MediaFile.h"
#include "core/podcast/PodcastAddresses.h"
#include "core/podcast/PodcastCategories.h"
#include "gui/channel/ArtworkProbe.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <unistd.h>

class TestPodcastMedia : public QObject
{
    Q_OBJECT

private:
    // Removed with its contents when the test object goes, so the slots leave their files lying.
    // The exception is the file whose name is not UTF-8, which unreadableFilesSayWhy unlinks
    // itself.
    QTemporaryDir m_dir;

private Q_SLOTS:
    // The rows have five different lengths, 1 to 5 seconds, so a fixed or left-over playing time
    // could not pass them all.
    void mediaFacts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("type");

        QTest::newRow("wav") << "tone.wav" << 3 << "audio/wav";
        QTest::newRow("mp3") << "tone.mp3" << 2 << "audio/mpeg";
        QTest::newRow("flac") << "tone.flac" << 4 << "audio/flac";
        QTest::newRow("ogg") << "tone.ogg" << 5 << "audio/ogg";
        // The path has to survive the trip to sox as well as the one to the reader, so quoting and
        // file name encoding are both put to the test.
        QTest::newRow("blank and accent in the name") << "épisode 1.mp3" << 1 << "audio/mpeg";
    }

    void mediaFacts()
    {
        QFETCH(QString, name);
        QFETCH(int, seconds);
        QFETCH(QString, type);
        const QString path = m_dir.filePath(name);
        // A failed check returns from the slot at once, so a machine without a working sox says so
        // here and not through a puzzling message about media facts.
        QVERIFY2(TestAudio::makeTone(path, seconds), "sox could not make the test audio");

        const MediaFacts facts = MediaFile::read(path);
        QVERIFY2(facts.readable, qPrintable(facts.error));
        QCOMPARE(facts.size, QFileInfo(path).size());
        QCOMPARE(facts.mediaType, type);
        // Must stand before the next check, because dereferencing an empty optional is undefined
        // behaviour.
        QVERIFY(facts.durationMs.has_value());
        // Encoders pad a little; the whole seconds must come out right.
        QCOMPARE(MediaFile::durationText(*facts.durationMs), MediaFile::durationText(seconds * 1000));
    }

    // A file that cannot be read is named with the real reason, never "Unknown error".
    void unreadableFilesSayWhy_data()
    {
        // The kind selects the branch that prepares the path; "missing" has no branch and keeps
        // the default path, which nothing creates.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // This is the system's own wording for ENOENT, so the row expects untranslated system
        // messages.
        QTest::newRow("missing") << "missing"
                                 << "No such file or directory";
        QTest::newRow("folder") << "folder"
                                << "it is a folder";
        QTest::newRow("name not UTF-8") << "not utf-8"
                                        << "not UTF-8 text";
    }
    void unreadableFilesSayWhy()
    {
        // Only the path differs between the rows: each ends in the same single read and the same
        // demands on the message.
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QString path = m_dir.filePath(QStringLiteral("gone.wav"));
        // Stays empty except in the "not utf-8" row, and so also tells the clean-up below whether
        // there is a file to remove.
        QByteArray raw;
        if (kind == QLatin1String("folder")) {
            // The folder carries an audio extension, so its name alone would not give it away.
            path = m_dir.filePath(QStringLiteral("episodes.wav"));
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("not utf-8")) {
            // The file is there, under bytes the name given on a command line lost.
            raw = QFile::encodeName(m_dir.path()) + "/\xfe.wav";
            // Made under an ordinary name first and renamed afterwards, because a QString cannot
            // carry the byte 0xFE, which occurs in no valid UTF-8 text, to the tool that makes the
            // tone.
            QVERIFY(TestAudio::makeTone(m_dir.filePath(QStringLiteral("tone-for-raw.wav")), 1));
            // The C function takes the bytes as they are, where QFile::rename would encode a
            // QString again. The temporary arrays live until the end of the full expression, so
            // their constData() stays valid during the call.
            QVERIFY(::rename(QFile::encodeName(m_dir.filePath(QStringLiteral("tone-for-raw.wav"))).constData(),
                             raw.constData())
                    == 0);
            // Decoding replaces the bad byte, so this path no longer leads back to the file on
            // disk. The reader has to tell that case from a file that is simply missing.
            path = QFile::decodeName(raw);
        }
        const MediaFacts facts = MediaFile::read(path);
        // Removed before the checks, since a failing check leaves the slot and would skip anything
        // after it.
        if (!raw.isEmpty())
            ::unlink(raw.constData());
        QVERIFY(!facts.readable);
        // The message has to open with the path in the platform's notation and then give the
        // reason; the whole message is printed when either part is wrong.
        QVERIFY2(facts.error.startsWith(QStringLiteral("Cannot read ") + QDir::toNativeSeparators(path) + ": ")
                     && facts.error.contains(reason) && !facts.error.contains(QLatin1String("Unknown error")),
                 qPrintable(facts.error));
    }

    void typeComesFromTheContent()
    {
        // A WAV file named like an MP3: the content decides.
        const QString wav = m_dir.filePath(QStringLiteral("real.wav"));
        QVERIFY(TestAudio::makeTone(wav, 1));
        const QString misnamed = m_dir.filePath(QStringLiteral("misnamed.mp3"));
        // QFile::copy does not overwrite and returns false if the target exists, so the name must
        // be unused in the shared folder.
        QVERIFY(QFile::copy(wav, misnamed));
        const MediaFacts facts = MediaFile::read(misnamed);
        QCOMPARE(facts.mediaType, QStringLiteral("audio/wav"));
        // Read as the WAV file it is, so its playing time is known.
        QVERIFY(facts.durationMs.has_value());
        QCOMPARE(MediaFile::durationText(*facts.durationMs), QStringLiteral("00:00:01"));
    }

    void fileWithoutHeadersHasNoPlayingTime()
    {
        // Nothing an audio reader recognises (zeros, a video named ".mp3"): the size and the type
        // by name are still given, the playing time is not.
        const QString zeros = m_dir.filePath(QStringLiteral("zeros.mp3"));
        QFile file(zeros);
        // Growing the file with resize fills it with zeros without writing them out: 16 * 1024 *
        // 1024 gives 16777216 bytes.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(16 * 1024 * 1024));
        file.close();
        const MediaFacts facts = MediaFile::read(zeros);
        QVERIFY(facts.readable);
        QCOMPARE(facts.size, 16 * 1024 * 1024);
        // The name is only the fallback here. For misnamed.mp3 above the recognised content
        // overrules the extension; these zeros are recognised as nothing, so ".mp3" decides.
        QCOMPARE(facts.mediaType, QStringLiteral("audio/mpeg"));
        QVERIFY(!facts.durationMs.has_value());
    }

    // Separates two outcomes that are easily mixed up: a file without a known playing time is
    // still readable and has a size, whereas a missing file or a folder is not readable and
    // carries an error.
    void filesWithoutPlayingTime()
    {
        const QString text = m_dir.filePath(QStringLiteral("notes.txt"));
        QVERIFY(TestFiles::write(text, "show notes\n"));
        MediaFacts facts = MediaFile::read(text);
        QVERIFY(facts.readable);
        // Ten characters of "show notes" and the line end.
        QCOMPARE(facts.size, 11);
        QVERIFY(!facts.durationMs.has_value());

        // Bytes that claim to be an MP3 by name but hold no audio.
        const QString broken = m_dir.filePath(QStringLiteral("broken.mp3"));
        QVERIFY(TestFiles::write(broken, QByteArray(4096, '\0')));
        facts = MediaFile::read(broken);
        QVERIFY(facts.readable);
        QVERIFY(!facts.durationMs.has_value());

        facts = MediaFile::read(m_dir.filePath(QStringLiteral("missing.mp3")));
        QVERIFY(!facts.readable);
        QVERIFY2(facts.error.contains(QStringLiteral("missing.mp3")), qPrintable(facts.error));
        facts = MediaFile::read(m_dir.path());
        QVERIFY(!facts.readable);
        QVERIFY2(facts.error.contains(QStringLiteral("folder")), qPrintable(facts.error));
    }

    // The text has whole seconds, halves rounded up, and at least two digits for the hours.
    void durations_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("text");
        // The casts are needed: QtTest compares the type of each value with that of its column,
        // and a plain int does not fit a qint64 column.
        QTest::newRow("zero") << qint64(0) << "00:00:00";
        QTest::newRow("rounds down") << qint64(2499) << "00:00:02";
        // Rounding has to come before the split into minutes and seconds: 59500 ms becomes 60 s
        // and then 00:01:00. Rounding the seconds part last would give 00:00:60.
        QTest::newRow("rounds up to the next minute") << qint64(59500) << "00:01:00";
        QTest::newRow("hour") << qint64(3723000) << "01:02:03";
        // 360000 s are 100 hours; the hours field grows to three digits and does not wrap into
        // days.
        QTest::newRow("over 99 hours") << qint64(360000000) << "100:00:00";
    }

    void durations()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, text);
        QCOMPARE(MediaFile::durationText(milliseconds), text);
        // The way back yields the rounded seconds, not the milliseconds put in: 2499 + 500 is
        // 2999, and the integer division leaves 2.
        QCOMPARE(MediaFile::parseDuration(text), std::optional<qint64>((milliseconds + 500) / 1000));
    }

    void durationForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("seconds"); // -1: not a duration
        QTest::newRow("seconds only") << "3600" << qint64(3600);
        // Two digits are seconds too, even past 59: many feeds write "97" for a minute and a half.
        QTest::newRow("two digits past 59") << "97" << qint64(97);
        QTest::newRow("one digit") << "7" << qint64(7);
        // Two parts are minutes and seconds: 5 * 60 + 7 = 307.
        QTest::newRow("M:SS") << "5:07" << qint64(307);
        QTest::newRow("H:MM:SS") << "1:00:01" << qint64(3601);
        // The blanks are ignored, and 12:00 means twelve minutes, 720 s, not twelve hours.
        QTest::newRow("blanks around") << " 12:00 " << qint64(720);
        // The limit of 59 applies once a colon is there; the bare "97" above is accepted.
        QTest::newRow("seconds past 59") << "1:60" << qint64(-1);
        QTest::newRow("minutes past 59 with hours") << "1:75:00" << qint64(-1);
        QTest::newRow("fraction") << "12.5" << qint64(-1);
        QTest::newRow("negative") << "-5" << qint64(-1);
        QTest::newRow("four parts") << "1:2:3:4" << qint64(-1);
        QTest::newRow("words") << "about an hour" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
    }

    void durationForms()
    {
        QFETCH(QString, text);
        QFETCH(qint64, seconds);
        const std::optional<qint64> parsed = MediaFile::parseDuration(text);
        // Folding a refusal into -1 is unambiguous, because a negative input is itself refused and
        // no accepted text can give that value.
        QCOMPARE(parsed.value_or(-1), seconds);
    }

    void enclosureAddresses_data()
    {
        QTest::addColumn<QString>("mediaAddress");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("address"); // empty: refused

        // Only the last part of the local path goes into the address; the folders on this computer
        // stay out of it.
        QTest::newRow("plain") << "https://example.org/episodes/"
                               << "/home/me/ep1.mp3"
                               << "https://example.org/episodes/ep1.mp3";
        QTest::newRow("slash added") << "https://example.org/episodes"
                                     << "ep1.mp3"
                                     << "https://example.org/episodes/ep1.mp3";
        // An unescaped # would start the fragment and a ? the query, so a client would ask for a
        // shortened name. They become %23 and %3F.
        QTest::newRow("reserved characters encoded") << "https://example.org/e/"
                                                     << "Ep 1: A&B #2?.mp3"
                                                     << "https://example.org/e/Ep%201%3A%20A%26B%20%232%3F.mp3";
        // The é is the two bytes C3 A9 in UTF-8, each escaped by itself.
        QTest::newRow("non-ASCII as UTF-8") << "http://example.org/"
                                            << "épisode.ogg"
                                            << "http://example.org/%C3%A9pisode.ogg";
        QTest::newRow("no media address") << ""
                                          << "ep1.mp3"
                                          << "";
        QTest::newRow("relative") << "episodes/"
                                  << "ep1.mp3"
                                  << "";
        QTest::newRow("ftp") << "ftp://example.org/episodes/"
                             << "ep1.mp3"
                             << "";
        // Refused although it is absolute and https: the result is built by adding a path segment,
        // which does not work behind a query.
        QTest::newRow("with a query") << "https://example.org/get?file="
                                      << "ep1.mp3"
                                      << "";
    }

    void enclosureAddresses()
    {
        QFETCH(QString, mediaAddress);
        QFETCH(QString, file);
        QFETCH(QString, address);
        QString error;
        const std::optional<QString> made = PodcastAddresses::enclosureAddress(mediaAddress, file, &error);
        QCOMPARE(made.value_or(QString()), address);
        // Exactly one of the two comes back: an address with the error left empty, or no address
        // and a reason.
        QCOMPARE(error.isEmpty(), made.has_value());
    }

    void podcastGuid_data()
    {
        QTest::addColumn<QString>("feed");
        QTest::addColumn<QString>("guid");
        // Values from an independent UUID v5 implementation.
        QTest::newRow("published example") << "https://mp3s.nashownotes.com/pc20rss.xml"
                                           << "917393e3-1b1e-5cef-ace4-edaa54e1f810";
        // This row and the next expect the same value, so the scheme must not enter the hash and a
        // show keeps its identifier when it moves from http to https.
        QTest::newRow("http gives the same") << "http://example.org/feed.xml"
                                             << "bab2ba12-9757-5da6-a770-0e70e6bcf214";
        QTest::newRow("https") << "https://example.org/feed.xml"
                               << "bab2ba12-9757-5da6-a770-0e70e6bcf214";
        // Both slashes have to go, not just the last one.
        QTest::newRow("trailing slashes dropped") << "https://example.org/podcast//"
                                                  << "5ad98d89-f7cf-5835-b864-5138dc1fb684";
        QTest::newRow("UTF-8 name") << "https://example.org/épisodes/feed"
                                    << "e302063e-196d-54c4-a483-2845af6b6b32";
        // No feed address gives no identifier, rather than the valid looking hash of an empty
        // name.
        QTest::newRow("empty") << ""
                               << "";
    }

    void podcastGuid()
    {
        QFETCH(QString, feed);
        QFETCH(QString, guid);
        QCOMPARE(PodcastAddresses::podcastGuid(feed), guid);
    }

    void shippedCategories()
    {
        QString error;
        const PodcastCategories list = PodcastCategories::shipped(&error);
        // An empty list means that loading failed, so the loader's error is printed; the lookups
        // below would only fail without saying why.
        QVERIFY2(!list.isEmpty(), qPrintable(error));
        QVERIFY(list.contains(QStringLiteral("Technology")));
        QVERIFY(list.contains(QStringLiteral("Society & Culture"), QStringLiteral("Documentary")));
        QVERIFY(list.contains(QStringLiteral("TV & Film"), QStringLiteral("After Shows")));
        // Names are matched with regard to case.
        QVERIFY(!list.contains(QStringLiteral("technology")));
        // A subcategory counts only under its own parent: Documentary is found under Society &
        // Culture above, but not under Arts.
        QVERIFY(!list.contains(QStringLiteral("Arts"), QStringLiteral("Documentary")));
        QVERIFY(list.subcategoriesOf(QStringLiteral("True Crime")).isEmpty());
        // Guards against a note line of the data file being taken for a category.
        for (const auto &category : list.categories())
            QVERIFY2(!category.name.startsWith(QLatin1Char('#')), qPrintable(category.name));
    }

    void categoryFile()
    {
        PodcastCategories list;
        // One text covers the whole format: a line without indent opens a category, a tab or
        // blanks in front make a subcategory of it, notes and empty lines are skipped, and CR LF
        // ends are accepted. The empty line does not close News, so Politics still belongs to it.
        QVERIFY(list.parse("# note\r\nNews\r\n\tDaily News\r\n\r\n  Politics\r\nHistory\r\n"));
        QCOMPARE(list.categories().size(), 2);
        QCOMPARE(list.subcategoriesOf(QStringLiteral("News")),
                 (QStringList{QStringLiteral("Daily News"), QStringLiteral("Politics")}));

        QString error;
        // An indented line before any category has no parent, so the whole text is refused.
        QVERIFY(!list.parse("  Orphan\nNews\n", &error));
        // The list still held News and History from the parse above; a failed parse must leave
        // nothing of them behind.
        QVERIFY(list.isEmpty());
        QVERIFY2(error.contains(QStringLiteral("line 1")), qPrintable(error));

        QVERIFY(!list.load(m_dir.filePath(QStringLiteral("nope.txt")), &error));
        QVERIFY2(error.contains(QStringLiteral("nope.txt")), qPrintable(error));
    }

    void artworkRules_data()
    {
        // The parts stand in the order in which the problems are expected, since the slot compares
        // them by position.
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("problemParts");

        // Both limits are inclusive; the two rows after the largest lie one pixel outside them.
        // The format is wrapped in QByteArray because QtTest stores a bare literal as a QString,
        // which does not fit the column.
        QTest::newRow("smallest") << QByteArray("jpeg") << QSize(1400, 1400) << QStringList();
        QTest::newRow("largest") << QByteArray("png") << QSize(3000, 3000) << QStringList();
        QTest::newRow("too small") << QByteArray("png") << QSize(1399, 1399) << QStringList{"smaller than 1400"};
        QTest::newRow("too large") << QByteArray("png") << QSize(3001, 3001) << QStringList{"larger than 3000"};
        // Both sides lie within 1400 and 3000, so the shape is the only complaint.
        QTest::newRow("not square") << QByteArray("jpeg") << QSize(1600, 1400) << QStringList{"not square"};
        QTest::newRow("gif, small and oblong")
            << QByteArray("gif") << QSize(100, 50) << QStringList{"GIF, not JPEG or PNG", "not square", "smaller"};
    }

    void artworkRules()
    {
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        QFETCH(QStringList, problemParts);
        const QStringList problems = ArtworkRules::problems(format, size);
        // Equal counts have to be certain first, because the loop uses one index for both lists.
        QCOMPARE(problems.size(), problemParts.size());
        for (qsizetype i = 0; i < problems.size(); ++i)
            QVERIFY2(problems.at(i).contains(problemParts.at(i)), qPrintable(problems.at(i)));
    }

    void artworkFiles()
    {
        QImage square(1400, 1400, QImage::Format_RGB32);
        square.fill(Qt::darkCyan);
        const QString good = m_dir.filePath(QStringLiteral("cover.jpg"));
        QVERIFY(square.save(good, "JPEG"));
        QCOMPARE(ArtworkProbe::problems(good), QStringList());

        // The kind comes from the content, not the name.
        const QString bmp = m_dir.filePath(QStringLiteral("cover-bmp.png"));
        // The format argument overrides the extension, so BMP bytes end up in a file named ".png".
        QVERIFY(square.save(bmp, "BMP"));
        const QStringList bmpProblems = ArtworkProbe::problems(bmp);
        // The picture has an allowed size, so its kind is the one thing left to complain about.
        QCOMPARE(bmpProblems.size(), 1);
        QVERIFY2(bmpProblems.first().contains(QStringLiteral("BMP")), qPrintable(bmpProblems.first()));

        const QString junk = m_dir.filePath(QStringLiteral("junk.png"));
        QVERIFY(TestFiles::write(junk, "not a picture"));
        const QStringList junkProblems = ArtworkProbe::problems(junk);
        // A file that cannot be read as a picture gives a single message; complaints about a size
        // nobody could read do not follow.
        QCOMPARE(junkProblems.size(), 1);
        QVERIFY2(junkProblems.first().contains(QStringLiteral("junk.png")), qPrintable(junkProblems.first()));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included after
// it, or its meta-object code would be missing at link time.
QTEST_MAIN(TestPodcastMedia)
#include "tst_podcastmedia.moc"
