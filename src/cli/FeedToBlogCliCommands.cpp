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

// The items go in in batches, one transaction (and one sync) each; an item stays whole inside
// its batch. A row is printed once its batch is committed, so "Ok" means the entry is on the
// disk; a batch that cannot be committed turns its rows into errors.
class BatchedAdding
{
public:
    BatchedAdding(CliContext &context, TBlogDatabase &database) : m_context(context), m_database(database) {}

    void add(qsizetype row, const FeedToBlog::Article &article)
    {
        if (m_batching && !m_database.in_batch()) {
            // When no batch can be opened (the file stays locked), each item is its own
            // transaction and reports its own failure.
            m_batching = m_database.begin_batch();
            m_batchAge.start();
        }
        QString databaseError;
        const FeedToBlog::Outcome outcome =
            FeedToBlog::addtotable(m_database, FeedToBlog::readItem(*article.item), &databaseError);
        if (!databaseError.isEmpty())
            m_context.err.write(databaseError.toUtf8() + '\n');
        const Row done{row, outcome.added, BlogDates::timeText(Clock::current().now().time())};
        if (!m_database.in_batch()) {
            m_allAdded = m_allAdded && outcome.added;
            print(done, outcome);
            return;
        }
        m_pending.append(done);
        // Other windows wait for the file while a batch is open: keep each one short. After a
        // failed item the batch ends at once: some failures take the whole transaction with
        // them, and its commit then says so.
        if (m_batchAge.elapsed() >= kBatchMs || !databaseError.isEmpty())
            endBatch();
    }

    void endBatch()
    {
        if (!m_database.in_batch())
            return;
        const bool committed = m_database.commit_batch();
        if (!committed)
            m_context.err.write(m_database.lastError().toUtf8() + '\n');
        for (const Row &row : std::as_const(m_pending)) {
            const bool added = committed && row.added;
            m_allAdded = m_allAdded && added;
            print(row, FeedToBlog::outcome(added));
        }
        m_pending.clear();
    }

    bool allAdded() const { return m_allAdded; }

private:
    struct Row
    {
        qsizetype row;
        bool added;
        QString time;
    };

    void print(const Row &row, const FeedToBlog::Outcome &outcome)
    {
        m_context.print(QStringLiteral("%1\t%2\t%3\t%4").arg(row.row).arg(outcome.status, outcome.message, row.time));
    }

    CliContext &m_context;
    TBlogDatabase &m_database;
    QList<Row> m_pending;
    bool m_allAdded = true;
    bool m_batching = true;
    QElapsedTimer m_batchAge;
};

// The numbers of the --item options; false after printing the fault.
bool chosenItems(CliContext &context, qsizetype itemCount, QSet<int> &chosen)
{
    for (const QString &text : context.values("item")) {
        bool ok = false;
        const int number = text.toInt(&ok);
        if (!ok) {
            context.fail(QStringLiteral("Option --item needs an item number."));
            return false;
        }
        if (number < 1 || number > itemCount) {
            context.fail(QStringLiteral("%1 has no item number %2 (it has %3).")
                             .arg(context.args.first())
                             .arg(number)
                             .arg(itemCount));
            return false;
        }
        chosen.insert(number);
    }
    return true;
}

} // namespace

int cliFeedToBlog(CliContext &context)
{
    if (context.args.size() != 1)
        return context.failUsage();
    const QString document = context.args.first();
    ChannelTree tree;
    QString error;
    if (!ChannelDocumentFile().LoadTreeFromFile(tree, document, &error))
        return context.fail(error);
    const QList<FeedToBlog::Article> articles = FeedToBlog::buildArticleList(tree);
    QSet<int> chosen;
    if (!chosenItems(context, articles.size(), chosen))
        return 1;
    if (articles.isEmpty())
        return context.fail(QStringLiteral("You did not select any articles to export, please correct this."));

    TBlogDatabase database;
    if (!database.connect(TBlogDatabase::defaultPath()))
        return context.fail(database.lastError());
    BatchedAdding adding(context, database);
    for (qsizetype row = 0; row < articles.size(); ++row) {
        if (chosen.isEmpty() || chosen.contains(articles.at(row).number))
            adding.add(row, articles.at(row));
    }
    adding.endBatch();
    database.disconnect();
    return adding.allAdded() ? 0 : 1;
}
