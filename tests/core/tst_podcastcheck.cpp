// The check before a podcast goes out, on real media files made with sox and ffmpeg at test time: each
// fault a listener or a directory would meet gives its row, and a file in good order none.
#include "InProcessCli.h"
#include "TestAudio.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelItems.h"
#include "core/channel/ChannelTree.h"
#include "core/feedtools/PodcastCheck.h"
#include "core/podcast/EpisodeFields.h"
#include "core/podcast/EpisodeItems.h"
#include "core/podcast/MediaAnalysisCache.h"
#include "core/podcast/MediaLoudness.h"
#include "core/podcast/PodcastCategories.h"
#include "core/podcast/PodcastNames.h"
#include "core/podcast/ShowItems.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTest>

namespace {

// A 1 kHz tone of four seconds; `volume` is its peak amplitude (0.16 is about -16 LUFS in
// stereo and -19 LUFS in mono).
bool makeTone(const QString &path, int rate, int channels, double volume, const QStringList &output = {})
{
    QProcess sox;
    // The -n stands in for an input file, so the sound comes wholly from the synth effect. The
    // rate, the channels and `output` must come before `path`, because sox applies format options
    // to the file named after them. With 44100, 2, 0.16 and {"-C", "128"} the command is: sox -n
    // -r 44100 -c 2 -C 128 path synth 4 sine 1000 vol 0.16.
    QStringList arguments{"-n", "-r", QString::number(rate), "-c", QString::number(channels)};
    arguments << output << path << "synth"
              << "4"
              << "sine"
              << "1000"
              << "vol" << QString::number(volume);
    sox.start(QStringLiteral("sox"), arguments);
    // waitForFinished is also false when sox could not be started or runs past 30 seconds, so a
    // missing sox ends as false here. The exit status comes before the exit code because the code
    // means nothing after a crash.
    return sox.waitForFinished(30000) && sox.exitStatus() == QProcess::NormalExit && sox.exitCode() == 0;
}

// A new document with an episode per media file, each titled by the file's name, as the command
// line makes them; the failing command's message when it cannot.
QString makeShow(const QString &document, const QStringList &media)
{
    CliRun made = run({"new", document});
    // The loop condition looks at the last run, so the first failing command ends the loop and
    // `made` still holds its message.
    for (qsizetype i = 0; made.status == 0 && i < media.size(); ++i)
        made = run({"item", "add", document, "--title", QFileInfo(media.at(i)).baseName(), "--pubdate", "now",
                    "--enclosure", media.at(i), "--media-address", "https://example.org/ep/"});
    // An empty string means success. The added space keeps a failure from looking like one when
    // the command failed without writing anything to its error output.
    return made.status == 0 ? QString() : made.err + QStringLiteral(" ");
}

// Turns findings into lines that can be compared by their beginning. Only warnings get a prefix,
// so a comparison also checks the severity: an expected line starting with "Episode" does not
// match a warning about the same episode, which starts with "warning Episode".
QStringList messages(const QList<ConformanceFinding> &rows)
{
    QStringList lines;
    for (const ConformanceFinding &row : rows)
        lines << (row.warning ? QStringLiteral("warning ") : QString()) + row.message;
    return lines;
}

} // namespace

// All tests share one temporary folder, so each media file needs a name of its own, or one test
// would overwrite what another measures. No test relies on files left by an earlier one. The
// table-driven tests build a channel tree, run PodcastCheck::fileRows on it with a cache, and
// compare the result of messages() with the expected beginnings.
class TestPodcastCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A channel with one episode made from `media` as "From file…" makes it; `tweak` then
    // changes what the feed says of the file.
    void addEpisodeOf(ChannelTree &tree, const QString &media, const std::function<void(EpisodeFields &)> &tweak)
    {
        EpisodeFields fields;
        QString error;
        // A failure here is only logged, and the episode is added with whatever the fields hold.
        // The test then fails at its comparison of rows, with this warning in the log as the hint
        // to the cause.
        if (!EpisodeMedia::fromMediaFile(media, QStringLiteral("https://example.org/ep/"), &fields, &error))
            qWarning("%s", qPrintable(error));
        // Callers may pass {} when nothing is to be changed. An empty std::function tests false,
        // and calling it would throw. The tweak runs after the fields were filled from the file,
        // so its values win.
        if (tweak)
            tweak(fields);
        // The title given here is the "Tide" that the expected rows quote.
        EpisodeItems::addEpisode(tree, ItemFields{"Tide", "", "Sat, 14 Dec 2024 09:00:00 GMT", "", "", ""}, fields);
    }

private Q_SLOTS:
    // A row without the "warning " prefix stands for an error. `tweak` is a keyword that
    // mediaRows() acts on, and an empty one leaves both file and feed as made. The expected texts
    // stop before figures that encoding may shift slightly.
    void mediaRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<double>("volume");
        QTest::addColumn<QStringList>("output");
        QTest::addColumn<QString>("tweak");
        QTest::addColumn<QStringList>("rows"); // the start of each row expected, in order

        // With sox, -C sets the compression of the output, which for MP3 is the bit rate in kbps.
        const QStringList mp3_128{"-C", "128"};
        QTest::newRow("in good order") << "good.mp3" << 44100 << 2 << 0.16 << mp3_128 << "" << QStringList();
        // The same peak in one channel instead of two measures about 3 LU lower, near -19 instead
        // of -16. The empty list states that a mono file at that level draws no loudness row.
        QTest::newRow("mono at its own level")
            << "mono.mp3" << 48000 << 1 << 0.16 << QStringList{"-C", "96"} << "" << QStringList();
        // A peak of 0.99 is about -0.1 dB, so the tone is far above the level of the good files
        // and its peak nearly reaches full scale. Both rows are expected, loudness first.
        QTest::newRow("too loud and clipped")
            << "loud.mp3" << 44100 << 2 << 0.99 << mp3_128 << ""
            << QStringList{"warning Episode \"Tide\": loudness", "warning Episode \"Tide\": true peak"};
        // The figure follows from the amplitude: 20 * log10(0.01) is -40, and a 1 kHz stereo sine
        // measures about as many LUFS as its peak has decibels. By the same rule 0.16 gives about
        // -16.
        QTest::newRow("too quiet") << "quiet.mp3" << 44100 << 2 << 0.01 << mp3_128 << ""
                                   << QStringList{"warning Episode \"Tide\": loudness -40"};
        QTest::newRow("bit rate too low") << "thin.mp3" << 44100 << 2 << 0.16 << QStringList{"-C", "64"} << ""
                                          << QStringList{"warning Episode \"Tide\": bit rate 64 kbps"};
        QTest::newRow("a format Apple does not take, at a low sample rate")
            << "talk.wav" << 22050 << 2 << 0.16 << QStringList() << ""
            << QStringList{"warning Episode \"Tide\": Apple Podcasts does not take WAV",
                           "warning Episode \"Tide\": sample rate 22050 Hz"};
        // The tone lasts four seconds while the tweak makes the feed state a whole minute.
        QTest::newRow("duration stated wrong") << "long.mp3" << 44100 << 2 << 0.16 << mp3_128 << "duration"
                                               << QStringList{"warning Episode \"Tide\": itunes:duration 00:01:00"};
        // Four seconds at 128 kbps take about 64,000 bytes, so 999 cannot be the size of the file.
        // This one is an error, not a warning.
        QTest::newRow("length stated wrong") << "short.mp3" << 44100 << 2 << 0.16 << mp3_128 << "length"
                                             << QStringList{"Episode \"Tide\": the enclosure length 999"};
        QTest::newRow("type stated wrong") << "typed.mp3" << 44100 << 2 << 0.16 << mp3_128 << "type"
                                           << QStringList{"Episode \"Tide\": the enclosure type audio/x-m4a"};
        // The file still exists while the episode's fields are read from it and is deleted just
        // before the check.
        QTest::newRow("file gone") << "gone.mp3" << 44100 << 2 << 0.16 << mp3_128 << "remove"
                                   << QStringList{"Episode \"Tide\": its media file cannot be read"};
        // AAC in MP4, which libsndfile does not read: decoded through FFmpeg.
        QTest::newRow("M4A in good order") << "good.m4a" << 44100 << 2 << 0.16 << QStringList() << "" << QStringList();
        QTest::newRow("M4A mono at its own level")
            << "mono.m4a" << 48000 << 1 << 0.16 << QStringList() << "" << QStringList();
        // The beginning "loudness -0" follows from 20 * log10(0.99), which is about -0.09.
        QTest::newRow("M4A too loud and clipped")
            << "loud.m4a" << 44100 << 2 << 0.99 << QStringList() << ""
            << QStringList{"warning Episode \"Tide\": loudness -0", "warning Episode \"Tide\": true peak"};
        QTest::newRow("M4A too quiet") << "quiet.m4a" << 44100 << 2 << 0.01 << QStringList() << ""
                                       << QStringList{"warning Episode \"Tide\": loudness -40"};
        // At the right loudness, but with a click each second that reaches above -1 dBTP.
        QTest::newRow("M4A at the right loudness with peaks")
            << "clicks.m4a" << 44100 << 2 << 0.16 << QStringList() << "clicks"
            << QStringList{"warning Episode \"Tide\": true peak"};
        // The sound has the level of the loud M4A, so the same two rows show that it is measured
        // although a video stream lies beside it. The exact count also means that the video adds
        // no row of its own.
        QTest::newRow("MP4 video whose sound is too loud")
            << "video.mp4" << 48000 << 2 << 0.99 << QStringList() << ""
            << QStringList{"warning Episode \"Tide\": loudness -0", "warning Episode \"Tide\": true peak"};
        QTest::newRow("M4A at a low sample rate") << "low.m4a" << 22050 << 2 << 0.16 << QStringList() << ""
                                                  << QStringList{"warning Episode \"Tide\": sample rate 22050 Hz"};
    }

    void mediaRows()
    {
        QFETCH(QString, name);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(double, volume);
        QFETCH(QStringList, output);
        QFETCH(QString, tweak);
        QFETCH(QStringList, rows);
        const QString path = m_dir.filePath(name);
        // The file's extension decides which tool makes it. `output` holds options for sox, so it
        // plays no part in the M4A and MP4 rows.
        if (name.endsWith(QLatin1String(".m4a")) || name.endsWith(QLatin1String(".mp4"))) {
            // The expression gives the amplitude at the time t in seconds. For 0.16 it reads
            // 0.16*sin(2*PI*1000*t), the same 1 kHz tone that makeTone() writes.
            QString sound = QStringLiteral("%1*sin(2*PI*1000*t)").arg(volume);
            // The term is 0.8 during the first millisecond of each second and 0 otherwise. Peaks
            // so reach up to 0.96, about -0.4 dB, while the clicks fill only 4 ms of the 4 seconds
            // and hardly move the loudness. That gives a true peak row without a loudness row.
            if (tweak == QLatin1String("clicks"))
                sound += QStringLiteral("+0.8*lt(mod(t\\,1)\\,0.001)"); // commas escaped for the filter graph
            // A video: small moving pictures beside the sound.
            const QStringList video{"-f",   "lavfi", "-i",   "testsrc=size=160x120:rate=10:duration=4",
                                    "-map", "0:a",   "-map", "1:v",
                                    "-c:v", "mpeg4"};
            QVERIFY2(TestAudio::makeAac(path, 4, rate, channels, sound,
                                        name.endsWith(QLatin1String(".mp4")) ? video : QStringList()),
                     "ffmpeg could not make the test audio");
        } else {
            QVERIFY2(makeTone(path, rate, channels, volume, output), "sox could not make the test audio");
        }
        ChannelTree tree;
        // The lambda changes one stated value between reading the file and adding the episode, so
        // feed and file disagree in just that point. The keywords "clicks" and "remove" are
        // handled elsewhere and change nothing here.
        addEpisodeOf(tree, path, [&](EpisodeFields &fields) {
            if (tweak == QLatin1String("duration"))
                fields.duration = "00:01:00";
            else if (tweak == QLatin1String("length"))
                fields.enclosureLength = "999";
            else if (tweak == QLatin1String("type"))
                fields.enclosureType = "audio/x-m4a";
        });
        // This must stay after addEpisodeOf(), which needs the file to fill in the episode's
        // fields.
        if (tweak == QLatin1String("remove"))
            QVERIFY(QFile::remove(path));

        // A cache file per row keeps a result measured for one row from serving another.
        MediaAnalysisCache cache(m_dir.filePath(QStringLiteral("cache-%1.json").arg(name)));
        const QStringList found = messages(PodcastCheck::fileRows(tree, cache));
        // A failed QVERIFY2 leaves the function, so this size check also keeps found.at(i) within
        // range in the loop below. It catches surplus rows too, which the loop alone would pass
        // over.
        QVERIFY2(found.size() == rows.size(), qPrintable(found.join('\n')));
        for (int i = 0; i < rows.size(); ++i)
            QVERIFY2(found.at(i).startsWith(rows.at(i)), qPrintable(found.join('\n')));
    }

    // A file that lists other files for FFmpeg to read (a concatenation list, a playlist) is
    // not followed: only the file the episode names is measured.
    void listsOfOtherFilesAreNotFollowed()
    {
        const QString real = m_dir.filePath(QStringLiteral("listed.m4a"));
        QVERIFY(TestAudio::makeAac(real, 2, 44100, 2, QStringLiteral("0.99*sin(2*PI*1000*t)")));
        // Shows first that the target can be measured. Without this, the refusals below could just
        // as well come from a target that FFmpeg cannot decode.
        QVERIFY(MediaLoudness::measure(real).measured);
        const QString list = m_dir.filePath(QStringLiteral("list.m4a"));
        // Both lists lie in the same folder as listed.m4a and name it by a relative path, so a
        // reader that followed them would find it. They carry the .m4a extension, so only their
        // content tells that they are lists.
        for (const QByteArray &content :
             {QByteArray("ffconcat version 1.0\nfile 'listed.m4a'\n"),
              QByteArray("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\nlisted.m4a\n#EXT-X-ENDLIST\n")}) {
            QFile file(list);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
            const LoudnessFacts facts = MediaLoudness::measure(list);
            QVERIFY2(!facts.measured, content.constData());
            // The message has to name the list itself. The name of the target, listed.m4a, does
            // not contain "list.m4a", so a message about the target alone would not pass.
            QVERIFY2(facts.error.contains(QLatin1String("list.m4a")), qPrintable(facts.error));
        }
    }

    // Each file is decoded once: a second check of the unchanged file takes the cached result,
    // a changed file is measured again.
    void loudnessIsRememberedPerFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("kept.mp3"));
        QVERIFY(makeTone(path, 44100, 2, 0.99, {"-C", "128"}));
        ChannelTree tree;
        addEpisodeOf(tree, path, {});
        const QString cacheFile = m_dir.filePath(QStringLiteral("kept-cache.json"));
        {
            // The block ends this cache's life before the next one opens the same path, so the
            // second check has to get its result by way of the file.
            MediaAnalysisCache cache(cacheFile);
            // The two rows are the loudness and the true peak that a tone at 0.99 draws.
            QCOMPARE(PodcastCheck::fileRows(tree, cache).size(), 2);
            QCOMPARE(cache.measuredNow(), 1);
        }
        {
            MediaAnalysisCache cache(cacheFile);
            // The same two rows without any measuring: a cached result must still lead to the
            // warnings, not silence them.
            QCOMPARE(PodcastCheck::fileRows(tree, cache).size(), 2);
            QCOMPARE(cache.measuredNow(), 0);
        }
        // Both tones last four seconds at the same bit rate, so their files may be equally long.
        // The modification time may then be all that tells the new file from the old one.
        QTest::qWait(20); // a new modification time
        QVERIFY(makeTone(path, 44100, 2, 0.16, {"-C", "128"}));
        MediaAnalysisCache cache(cacheFile);
        // A new tree takes the enclosure's length from the rewritten file. The old tree could add
        // a row about a wrong length, and the empty list expected below would then fail for
        // another reason than the loudness.
        ChannelTree remade;
        addEpisodeOf(remade, path, {});
        QCOMPARE(messages(PodcastCheck::fileRows(remade, cache)), QStringList());
        QCOMPARE(cache.measuredNow(), 1);

        // A damaged cache is taken as empty.
        QFile damaged(cacheFile);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // The JSON breaks off inside an object, so it cannot be parsed. The check must still run
        // to its end, measure the file once more and give the right result.
        damaged.write("{\"files\": [ {\"path\": 5");
        damaged.close();
        MediaAnalysisCache fresh(cacheFile);
        QCOMPARE(PodcastCheck::fileRows(remade, fresh).size(), 0);
        QCOMPARE(fresh.measuredNow(), 1);
    }

    // `podcast check` on a document: the feed's rows and the files' rows, errors exit 1; a
    // document whose only remarks are warnings exits 0.
    void fromTheCommandLine()
    {
        const QString good = m_dir.filePath(QStringLiteral("cli-good.mp3"));
        const QString loud = m_dir.filePath(QStringLiteral("cli-loud.mp3"));
        QVERIFY(makeTone(good, 44100, 2, 0.16, {"-C", "128"}));
        QVERIFY(makeTone(loud, 44100, 2, 0.99, {"-C", "128"}));
        const QString document = m_dir.filePath(QStringLiteral("show.rds"));
        const QString made = makeShow(document, {good, loud});
        QVERIFY2(made.isEmpty(), qPrintable(made));
        CliRun checked = run({"podcast", "check", document});
        QVERIFY2(checked.out.contains(QLatin1String("warning: Episode \"cli-loud\": loudness")),
                 qPrintable(checked.out));
        // Only a loudness row is ruled out for the good episode; the new show may draw other rows.
        QVERIFY2(!checked.out.contains(QLatin1String("Episode \"cli-good\": loudness")), qPrintable(checked.out));
        // A new channel lacks what directories need (title, artwork, owner...): errors.
        QVERIFY2(checked.out.contains(QLatin1String("error: ")), qPrintable(checked.out));
        // The loudness remark is a warning, so it is the errors about the channel that make the
        // status 1.
        QCOMPARE(checked.status, 1);

        // The length of the good episode's file changes behind the feed's back: an error naming it.
        QFile grown(good);
        QVERIFY(grown.open(QIODevice::Append));
        // The document keeps the length read when the episode was added, so 1000 more bytes at the
        // end of the file make the stated length wrong.
        grown.write(QByteArray(1000, '\0'));
        grown.close();
        checked = run({"podcast", "check", document});
        QVERIFY2(checked.out.contains(QLatin1String("error: Episode \"cli-good\": the enclosure length")),
                 qPrintable(checked.out));
        QCOMPARE(run({"podcast", "check"}).status, 1);
    }

    // On a system without FFmpeg (its libavcodec hidden in a mount namespace of its own) the
    // program still starts: MP3 loudness is measured as before, an M4A episode gets one row
    // saying why its loudness was not measured, and importing its chapters says the same.
    void withoutFfmpeg()
    {
        // execute() also gives a value other than 0 when unshare is missing, so the test is
        // skipped there as well as where the rights for a mount namespace are lacking.
        if (QProcess::execute(QStringLiteral("unshare"), {"-m", "true"}) != 0)
            QSKIP("needs a mount namespace of its own (unshare -m, as root)");
        const QString mp3 = m_dir.filePath(QStringLiteral("bare-loud.mp3"));
        const QString m4a = m_dir.filePath(QStringLiteral("bare-aac.m4a"));
        QVERIFY(makeTone(mp3, 44100, 2, 0.99, {"-C", "128"}));
        // The files and the document are made before FFmpeg is hidden, since making the M4A needs
        // it.
        QVERIFY(TestAudio::makeAac(m4a, 4, 44100, 2, QStringLiteral("0.16*sin(2*PI*1000*t)")));
        const QString document = m_dir.filePath(QStringLiteral("bare.rds"));
        const QString made = makeShow(document, {mp3, m4a});
        QVERIFY2(made.isEmpty(), qPrintable(made));
        // Exits 97 when no library could be hidden.
        const QString hideFfmpeg =
            QStringLiteral("hidden=no; for lib in $(PATH=$PATH:/sbin:/usr/sbin ldconfig -p | "
                           "sed -n 's/^[[:space:]]*libavcodec[.]so[.][0-9]* .*=> //p'); do "
                           "mount --bind /dev/null \"$(readlink -f \"$lib\")\" || exit 97; hidden=yes; done; "
                           "[ $hidden = yes ] || exit 97; exec \"$@\"");
        // Runs the program as a process of its own, because the mounts hold only inside the new
        // namespace and vanish with it. The script puts /dev/null over each libavcodec that
        // ldconfig lists and then replaces itself with the program. The "sh" after the script
        // becomes $0, so "$@" starts with the program's path from TALLOWMERE_CLI. The two output
        // streams are joined so that one search covers both.
        const auto runBare = [&](const QStringList &arguments) {
            QProcess cli;
            cli.start(QStringLiteral("unshare"),
                      QStringList{"-m", "sh", "-c", hideFfmpeg, "sh", qEnvironmentVariable("TALLOWMERE_CLI")}
                          + arguments);
            cli.waitForFinished(60000);
            return std::make_pair(cli.exitCode(),
                                  QString::fromUtf8(cli.readAllStandardOutput() + cli.readAllStandardError()));
        };
        const auto [status, out] = runBare({"podcast", "check", document});
        // This code comes from the script, not from the program, and means that nothing was
        // tested.
        if (status == 97)
            QSKIP("FFmpeg's libavcodec could not be hidden here");
        QVERIFY2(status == 1, qPrintable(out)); // the new channel's own errors
        QVERIFY2(out.contains(QLatin1String("warning: Episode \"bare-loud\": loudness")), qPrintable(out));
        // Only lines that name the M4A episode are kept. One line is demanded, so a failed
        // measurement must not also bring a loudness or true peak row.
        const QStringList aacRows = out.split(QLatin1Char('\n')).filter(QLatin1String("Episode \"bare-aac\""));
        QCOMPARE(aacRows.size(), 1);
        QVERIFY2(aacRows.first().contains(QLatin1String("its loudness could not be measured"))
                     && aacRows.first().contains(QLatin1String("FFmpeg's libraries could not be loaded"))
                     && aacRows.first().contains(QLatin1String("libavcodec")),
                 qPrintable(out));

        // Reading chapters from the M4A needs the same library, so the command must fail with a
        // message naming both the file and the library, not end without chapters.
        const auto [imported, said] = runBare({"chapters", "set", document, "--number", "2", m4a});
        QCOMPARE(imported, 1);
        QVERIFY2(said.contains(QLatin1String("bare-aac.m4a")) && said.contains(QLatin1String("libavcodec")),
                 qPrintable(said));
    }

    // Expected rows give only a shared beginning, so the count is the main test here; for two
    // pictures artworkRows() also looks for the reason in the text. An empty name stands for a
    // picture that is never made.
    void artworkRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("alpha");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("square RGB JPEG") << "good.jpg" << QSize(1400, 1400) << false << QStringList();
        // Two faults, two rows: the picture is too small, and its sides differ.
        QTest::newRow("small, not square PNG")
            << "wide.png" << QSize(1200, 600) << false
            << QStringList{"warning The show's artwork", "warning The show's artwork"};
        QTest::newRow("PNG with transparency")
            << "clear.png" << QSize(1400, 1400) << true << QStringList{"warning The show's artwork"};
        // At three bytes a pixel, 1400 * 1400 pixels take 5,880,000 bytes without compression, far
        // above the 512 KB that the message names.
        QTest::newRow("too heavy") << "heavy.png" << QSize(1400, 1400) << false
                                   << QStringList{"warning The show's artwork"};
        QTest::newRow("missing") << "" << QSize() << false << QStringList{"The show's artwork: Cannot read"};
    }

    void artworkRows()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(bool, alpha);
        QFETCH(QStringList, rows);
        QString path = m_dir.filePath(name.isEmpty() ? QStringLiteral("none.png") : name);
        if (!name.isEmpty()) {
            // The pixel format decides whether the saved PNG has an alpha channel: ARGB32 keeps
            // one, RGB32 does not.
            QImage picture(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
            picture.fill(alpha ? QColor(10, 20, 30, 100) : QColor(10, 20, 30));
            // An uncompressed PNG (quality 100) is the heavy one.
            QVERIFY(picture.save(path, nullptr, name.startsWith(QLatin1String("heavy")) ? 100 : -1));
        }
        ChannelTree tree;
        // The episode has empty fields and so names no media file, which leaves the artwork as the
        // only source of rows.
        EpisodeItems::addEpisode(tree, ItemFields{"Tide", "", "Sat, 14 Dec 2024 09:00:00 GMT", "", "", ""}, {});
        ShowItems::setSetting(tree, PodcastNames::kArtworkFileSetting, path.toUtf8());
        // Reading the setting back makes sure that the check gets the path. With an unset path,
        // the row for the good picture could pass without any picture being looked at.
        QCOMPARE(ShowItems::setting(tree, PodcastNames::kArtworkFileSetting), path.toUtf8());
        MediaAnalysisCache cache(m_dir.filePath(QStringLiteral("art-cache.json")));
        const QStringList found = messages(PodcastCheck::fileRows(tree, cache));
        QVERIFY2(found.size() == rows.size(), qPrintable(found.join('\n')));
        for (int i = 0; i < rows.size(); ++i)
            QVERIFY2(found.at(i).startsWith(rows.at(i)), qPrintable(found.join('\n')));
        // first() is valid because the size check above has passed and this row expects one
        // finding.
        if (name == QLatin1String("clear.png"))
            QVERIFY2(found.first().contains(QLatin1String("alpha channel")), qPrintable(found.first()));
        if (name == QLatin1String("heavy.png"))
            QVERIFY2(found.first().contains(QLatin1String("at most 512 KB")), qPrintable(found.first()));
    }
};

QTEST_MAIN(TestPodcastCheck)
#include "tst_podcastcheck.moc"
