/*
 * Adds the articles of a channel document to the blog database and prints one tab-separated result
 * row for each. Arguments are parsed first, then the document is loaded and the item numbers are
 * checked against it. The database is connected only after that, so a mistyped number ends the
 * command before an article is added.
 */
#include "FeedToBlogCliCommands.h"

#include "CliContext.h"
#include "blog/BlogDates.h"
#include "blog/FeedToBlog.h"
#include "blog/TBlogDatabase.h"
#include "channel/ChannelDocumentFile.h"
#include "channel/ChannelTree.h"
#include "common/Clock.h"

#include <QSet>

int cliFeedToBlog(CliContext &context)
{
    QString document;
    QSet<int> chosen;
    const QStringList &args = context.args;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--item")) {
            bool ok = false;
            // At the end of the arguments `ok` stays false, so a missing number and a non-numeric
            // one get the same message.
            const int number = i + 1 < args.size() ? args.at(i + 1).toInt(&ok) : 0;
            if (!ok)
                return context.fail(QStringLiteral("Option --item needs an item number."));
            // A set, so a repeated number counts once and rows follow the article list, not the
            // order of the options.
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
        // Numbers count from 1: with three articles, 0 and 4 are refused.
        if (number < 1 || number > articles.size())
            return context.fail(
                QStringLiteral("%1 has no item number %2 (it has %3).").arg(document).arg(number).arg(articles.size()));
    }
    if (articles.isEmpty())
        return context.fail(QStringLiteral("You did not select any articles to export, please correct this."));

    TBlogDatabase database;
    if (!database.connect(TBlogDatabase::defaultPath()))
        return context.fail(database.lastError());
    bool allAdded = true;
    for (qsizetype row = 0; row < articles.size(); ++row) {
        const FeedToBlog::Article &article = articles.at(row);
        // An empty set means no --item was given, and the whole list is added.
        if (!chosen.isEmpty() && !chosen.contains(article.number))
            continue;
        QString databaseError;
        const FeedToBlog::Outcome outcome =
            FeedToBlog::addtotable(database, FeedToBlog::readItem(*article.item), &databaseError);
        if (!databaseError.isEmpty())
            context.err.write(databaseError.toUtf8() + '\n');
        // One article that was not added makes the exit code 1, but the loop still goes on to the
        // rest.
        allAdded = allAdded && outcome.added;
        context.print(QStringLiteral("%1\t%2\t%3\t%4")
                          .arg(row)
                          .arg(outcome.status, outcome.message, BlogDates::timeText(Clock::current().now().time())));
    }
    database.disconnect();
    return allAdded ? 0 : 1;
}
