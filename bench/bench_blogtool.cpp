// The blog tool on a blog of 50,000 active and 1,000 archived entries: opening the window
// (both lists filled), opening one entry for editing, saving it, and saving a new entry, each
// timed inside a fresh process per round (offscreen), whose peak memory is read as well.
// The goals: opening at most 0.3 s, a save at most 0.15 s.
//
// Usage: bench_blogtool [ROUNDS]   (default 5)

#include "BlogFill.h"
#include "ProcessTiming.h"
#include "gui/blog/Tfrm_article.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

// The parent fills this many rows and the child checks its list against the same number, so both
// roles must use one constant.
constexpr int kActive = 50000;
constexpr int kArchived = 1000;

// One round, in its own process: prints "open edit save-edit save-new" in seconds.
int childRound()
{
    QMdiArea area;
    area.resize(1280, 800);
    area.show();
    // The area is shown before the clock starts, which keeps its own creation out of the opening
    // time.
    QElapsedTimer timer;
    timer.start();
    Tfrm_article *tool = Tfrm_article::open(&area, nullptr);
    // Handling the pending events here counts queued layout and paint work as part of opening, as
    // it does for the later steps.
    QCoreApplication::processEvents();
    const double openSeconds = double(timer.nsecsElapsed()) / 1e9;
    if (!tool)
        return 1;
    auto *list = tool->findChild<QTreeView *>(QStringLiteral("bloglist"));
    // A list of another length would make the timings meaningless, so the round fails and the
    // parent stops on the exit code.
    if (list->model()->rowCount() != kActive)
        return 1;

    // Row 25,000, in the middle of the list, is selected before the clock restarts, so selecting
    // it is not part of the edit time.
    list->selectionModel()->select(list->model()->index(kActive / 2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    timer.start();
    tool->editSelectedEntry();
    QCoreApplication::processEvents();
    const double editSeconds = double(timer.nsecsElapsed()) / 1e9;

    // The title changes outside the timed part, leaving just the save and the events it causes.
    tool->findChild<QLineEdit *>(QStringLiteral("blogtitle"))->setText(QStringLiteral("Edited title"));
    timer.start();
    tool->saveEditedEntry();
    QCoreApplication::processEvents();
    const double saveEditSeconds = double(timer.nsecsElapsed()) / 1e9;

    tool->createNewEntry();
    tool->findChild<QLineEdit *>(QStringLiteral("blogtitle"))->setText(QStringLiteral("A new entry"));
    timer.start();
    tool->saveNewEntry();
    QCoreApplication::processEvents();
    const double saveNewSeconds = double(timer.nsecsElapsed()) / 1e9;
    // Exactly one row more shows that the new entry arrived and that saving the edit added none.
    if (list->model()->rowCount() != kActive + 1)
        return 1;
    // The parent splits this line at spaces and expects four fields in this order, so other output
    // on stdout would fail the round.
    std::printf("%f %f %f %f\n", openSeconds, editSeconds, saveEditSeconds, saveNewSeconds);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The program starts itself again with --round, and that child creates the QApplication its
    // widgets need. The parent shows no window and does with QCoreApplication.
    if (argc > 1 && qstrcmp(argv[1], "--round") == 0) {
        QApplication app(argc, argv);
        return childRound();
    }
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/blogtool-XXXXXX"));
    const QString appFolder = dir.filePath(QStringLiteral("app"));
    QDir().mkpath(appFolder + QStringLiteral("/blog"));
    // This filled database is kept as a master. The rounds change their own copy, so filling
    // 51,000 rows happens once.
    const QString filled = dir.filePath(QStringLiteral("filled.mdb"));
    if (!bench::makeBlog(bench::shippedFolder() + QStringLiteral("/blog/blogdata.mdb"), filled, kActive, kArchived))
        return 1;
    const QString database = appFolder + QStringLiteral("/blog/blogdata.mdb");

    // The child gets its application folder and settings folder inside the temporary directory,
    // away from the user's own, and draws without a display.
    bench::Command round{QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--round")},
                         {QStringLiteral("TALLOWMERE_APP_DIR=") + appFolder,
                          QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                          QStringLiteral("XDG_CONFIG_HOME=") + dir.filePath(QStringLiteral("config"))},
                         dir.filePath(QStringLiteral("round.txt")),
                         dir.filePath(QStringLiteral("round-err.txt")),
                         {},
                         [&] {
                             // Each round starts from the unedited blog; otherwise the entry saved
                             // by one round would make the next count 50,001 rows at opening. The
                             // copying happens before the process clock starts.
                             QFile::remove(database);
                             QFile::copy(filled, database);
                         }};
    std::vector<double> times[4];
    bench::Series processes;
    for (int i = 0; i < rounds; ++i) {
        const bench::Run run = bench::run(round);
        // simplified() removes the line end, so a good round gives exactly four fields, while
        // empty output gives one and is refused.
        const QList<QByteArray> fields = bench::readAll(round.stdoutPath).simplified().split(' ');
        if (run.exitCode != 0 || fields.size() != 4) {
            std::fprintf(stderr, "round failed: %s\n", bench::readAll(round.stderrPath).constData());
            return 1;
        }
        // From these runs the report takes the peak memory; the step times come from the child's
        // own clock and leave out process start.
        processes.runs.push_back(run);
        for (int k = 0; k < 4; ++k)
            times[k].push_back(fields.at(k).toDouble());
    }
    std::printf("blog tool, %d active and %d archived entries (%d rounds)\n", kActive, kArchived, rounds);
    const char *names[] = {"open the blog tool (goal 0.3 s)", "open one entry for editing",
                           "save the edited entry "
                           "(goal 0.15 s)",
                           "save a new entry (goal 0.15 s)"};
    // At least one round is guaranteed above, so best and median never meet an empty list. The
    // index k ties each name to its printed field.
    for (int k = 0; k < 4; ++k)
        std::printf("  %-38s best %7.3f s   median %7.3f s\n", names[k], bench::Series::best(times[k]),
                    bench::Series::median(times[k]));
    std::printf("  %-38s %7.1f MiB (median)\n", "peak memory of the process", processes.medianRssMiB());
    return 0;
}
