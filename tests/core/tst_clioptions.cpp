/*
 * Checks command line option handling at two levels: whole commands are started through run() and
 * judged by status, output and error text, and CliOptions is given argument lists directly. The
 * command table itself drives the first check, so a command added to the table is covered without
 * touching the test. In the table of direct cases a parse must end as Parsed exactly when the
 * fault text is empty.
 */
#include "InProcessCli.h"
#include "cli/CliContext.h"
#include "cli/CliOptions.h"

#include <QTest>

namespace {

// Every command's full name ("blog add") with its entry, groups walked into.
void collect(const QString &prefix, std::span<const CliCommand> list, QList<QPair<QString, const CliCommand *>> &out)
{
    // A group adds only its children: with the prefix "blog " an entry "add" is listed as "blog
    // add", while "blog" alone is not listed. The list keeps pointers into the command table, so
    // the table must outlive it.
    for (const CliCommand &command : list) {
        const QString name = prefix + QLatin1String(command.name);
        if (command.subcommands)
            collect(name + QLatin1Char(' '), command.subcommands(), out);
        else
            out.append({name, &command});
    }
}

} // namespace

class TestCliOptions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each command, whatever else it takes, refuses an unknown option in one line before doing
    // anything, and prints its own usage for --help.
    void everyCommandSharesTheParser()
    {
        QList<QPair<QString, const CliCommand *>> commands;
        collect(QString(), cliCommands(), commands);
        // Keeps the loop below from passing merely because the table came back nearly empty.
        QVERIFY(commands.size() > 20);
        for (const auto &[name, command] : std::as_const(commands)) {
            const QStringList words = name.split(QLatin1Char(' '));
            // No required arguments are given, so the unknown option has to be reported ahead of
            // any complaint about missing ones.
            CliRun result = run(words + QStringList{"--bogus"});
            QCOMPARE(result.status, 1);
            QCOMPARE(result.err, QStringLiteral("Unknown option --bogus.\n"));
            QCOMPARE(result.out, QString());

            result = run(words + QStringList{"--help"});
            QCOMPARE(result.status, 0);
            // For "blog add" the prefix is "blog ", so the entry's usage text must start after the
            // group word. A single-word command gets no prefix.
            const QString prefix = words.size() > 1 ? words.first() + QLatin1Char(' ') : QString();
            QVERIFY2(result.out.startsWith(QStringLiteral("Usage: tallowmere-cli ") + prefix
                                           + QLatin1String(command->usage) + QLatin1Char('\n')),
                     qPrintable(result.out));
            QCOMPARE(result.err, QString());
        }
    }

    void groupsListTheirCommands()
    {
        const CliRun top = run({"--help"});
        QCOMPARE(top.status, 0);
        for (const char *line : {"  item add DOC.rds", "  channel get DOC.rds NAME", "  blog upload [--server S]"})
            QVERIFY2(top.out.contains(QLatin1String(line)), line);
        const CliRun group = run({"channel", "--help"});
        QCOMPARE(group.status, 0);
        QVERIFY(group.out.startsWith("Usage: tallowmere-cli channel SUBCOMMAND [ARGUMENTS]\n"));
        QVERIFY(group.out.contains("  channel set DOC.rds NAME VALUE"));
        // An unknown word inside a group is refused with the group's name in both the message and
        // the hint.
        const CliRun unknown = run({"item", "frobnicate"});
        QCOMPARE(unknown.status, 1);
        QCOMPARE(unknown.err, QStringLiteral("Unknown item command \"frobnicate\". Try tallowmere-cli item help.\n"));
    }

    void readsWordsAndOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("items");
        // Each --item adds to its list and --title takes one value, which leaves a and b as the
        // plain words.
        QTest::newRow("values anywhere") << QStringList{"a", "--title", "T", "b", "--item", "1", "--item", "2"}
                                         << QString() << QStringList{"a", "b"} << QStringList{"1", "2"};
        // An option that needs a value takes the next argument whatever it looks like, so --force
        // is the title here. With its single dash, -x stays a plain word.
        QTest::newRow("a value that looks like an option")
            << QStringList{"--title", "--force", "-x"} << QString() << QStringList{"-x"} << QStringList();
        QTest::newRow("a flag twice") << QStringList{"--force", "--force"} << QString() << QStringList()
                                      << QStringList();
        QTest::newRow("single value twice")
            << QStringList{"--title", "a", "--title", "b"} << "Option --title is given more than once." << QStringList()
            << QStringList();
        QTest::newRow("missing value") << QStringList{"w", "--item"} << "Option --item needs a value." << QStringList()
                                       << QStringList();
        // --title lacks its value as well, but the earlier fault is the one kept.
        QTest::newRow("first fault wins")
            << QStringList{"--bogus", "--title"} << "Unknown option --bogus." << QStringList() << QStringList();
        // A value cannot be joined with an equals sign, so the whole argument is named as unknown.
        // The later --help does not hide that.
        QTest::newRow("help after a fault")
            << QStringList{"--title=x", "--help"} << "Unknown option --title=x." << QStringList() << QStringList();
        QTest::newRow("help as a value") << QStringList{"--title", "--help"} << QString() << QStringList()
                                         << QStringList();
        QTest::newRow("password from the command line")
            << QStringList{"--password=x"} << "A password is never taken from the command line; use --password-stdin."
            << QStringList() << QStringList();
    }
    void readsWordsAndOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, fault);
        QFETCH(QStringList, words);
        QFETCH(QStringList, items);
        // A trailing = means one value, + means repeatable, and a bare name such as force is a
        // flag.
        CliOptions options("title= item+ force password-stdin");
        const CliOptions::Outcome outcome = options.parse(args);
        QCOMPARE(options.faultMessage(), fault);
        QCOMPARE(outcome, fault.isEmpty() ? CliOptions::Outcome::Parsed : CliOptions::Outcome::Fault);
        // Words and values are compared only after a clean parse, so the fault rows leave those
        // columns empty.
        if (fault.isEmpty()) {
            QCOMPARE(options.words(), words);
            QCOMPARE(options.values(QStringLiteral("item")), items);
        }
    }

    void helpBeforeAFault()
    {
        CliOptions options("title=");
        // The reverse of the row "help after a fault": whichever comes first decides the outcome.
        QCOMPARE(options.parse({"--help", "--bogus"}), CliOptions::Outcome::Help);
    }
};

QTEST_GUILESS_MAIN(TestCliOptions)
#include "tst_clioptions.moc"
