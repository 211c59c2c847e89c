#include "cli/FeedToBlogCliCommands.h"

#include "cli/CliContext.h"
#include "core/blog/BlogDates.h"
#include "core/blog/FeedToBlog.h"
#include "core/blog/TBlogDatabase.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"
#include "core/common/Clock.h"

#include <QElapsedTimer>
#include <QSet>

namespace {

// How long one batch of items may hold the blog database's write lock.
constexpr qint64 kBatchMs = 250;

} // namespace

int cliFeedToBlog(CliContext &context)
{
    QString document;
    QSet<int> chosen;
    const QStringList &args = context.args;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--item")) {
            bool ok = false;
            const int number = i + 1 < args.size() ? args.at(i + 1).toInt(&ok) : 0;
            if (!ok)
                return context.fail(QStringLiteral("Option --item needs an item number."));
            chosen.insert(number);
            ++i;
        } else if (arg.startsWith(QLatin1String("--")) || !document.isEmpty()) {
            return context.fail(QStringLiteral("Usage: tallowmere-cli feed-to-blog DOC.rds [--item N ...]"));
        } else {
            document = arg;
        }
    }
    if (document.isEmpty())
        return context.fail(QStringLiteral("Usage: tallowmere-cli feed-to-blog DOC.rds [--item N ...]"));

    ChannelTree tree;
    QString error;
    if (!ChannelDocumentFile().LoadTreeFromFile(tree, document, &error))
        return context.fail(error);
    const QList<FeedToBlog::Article> articles = FeedToBlog::buildArticleList(tree);
    for (const int number : std::as_const(chosen)) {
        if (number < 1 || number > articles.size())
            return context.fail(
                QStringLiteral("%1 has no item number %2 (it has %3).").arg(document).arg(number).arg(articles.size()));
    }
    if (articles.isEmpty())
        return context.fail(QStringLiteral("You did not select any articles to export, please correct this."));

    TBlogDatabase database;
    if (!database.connect(TBlogDatabase::defaultPath()))
        return context.fail(database.lastError());

    // The items go in in batches, one transaction (and one sync) each; an item stays whole
    // inside its batch. A row is printed once its batch is committed, so "Ok" means the entry
    // is on the disk; a batch that cannot be committed turns its rows into errors.
    struct Row
    {
        qsizetype row;
        bool added;
        QString time;
    };
    QList<Row> pending;
    bool allAdded = true;
    bool batching = true;
    QElapsedTimer batchAge;
    const auto printRow = [&context](const Row &row, const FeedToBlog::Outcome &outcome) {
        context.print(QStringLiteral("%1\t%2\t%3\t%4").arg(row.row).arg(outcome.status, outcome.message, row.time));
    };
    const auto endBatch = [&] {
        if (!database.in_batch())
            return;
        const bool committed = database.commit_batch();
        if (!committed)
            context.err.write(database.lastError().toUtf8() + '\n');
        for (const Row &row : std::as_const(pending)) {
            const bool added = committed && row.added;
            allAdded = allAdded && added;
            printRow(row, FeedToBlog::outcome(added));
        }
        pending.clear();
    };
    for (qsizetype row = 0; row < articles.size(); ++row) {
        const FeedToBlog::Article &article = articles.at(row);
        if (!chosen.isEmpty() && !chosen.contains(article.number))
            continue;
        if (batching && !database.in_batch()) {
            // When no batch can be opened (the file stays locked), each item is its own
            // transaction and reports its own failure.
            batching = database.begin_batch();
            batchAge.start();
        }
        QString databaseError;
        const FeedToBlog::Outcome outcome =
            FeedToBlog::addtotable(database, FeedToBlog::readItem(*article.item), &databaseError);
        if (!databaseError.isEmpty())
            context.err.write(databaseError.toUtf8() + '\n');
        const Row done{row, outcome.added, BlogDates::timeText(Clock::current().now().time())};
        if (database.in_batch()) {
            pending.append(done);
            // Other windows wait for the file while a batch is open: keep each one short. After
            // a failed item the batch ends at once: some failures take the whole transaction
            // with them, and its commit then says so.
            if (batchAge.elapsed() >= kBatchMs || !databaseError.isEmpty())
                endBatch();
        } else {
            allAdded = allAdded && outcome.added;
            printRow(done, outcome);
        }
    }
    endBatch();
    database.disconnect();
    return allAdded ? 0 : 1;
}
