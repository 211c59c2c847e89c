#include "core/feedtools/DatabaseExporter.h"

#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/common/Clock.h"
#include "core/common/Product.h"
#include "core/feedtools/FeedToolsText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUuid>

namespace {

const QString kFileInfo = QStringLiteral("FileInfo");
const QString kChannelInfo = QStringLiteral("ChannelInfo");

QString textColumns(const QStringList &names)
{
    QStringList columns;
    for (const QString &name : names)
        columns.append(DatabaseExporter::quoteIdentifier(name)
                       + QStringLiteral(" VARCHAR(%1)").arg(DatabaseExporter::kTextSize));
    return columns.join(QStringLiteral(", "));
}

QStringList decodedNames(const QByteArrayList &names)
{
    QStringList decoded;
    for (const QByteArray &name : names)
        decoded.append(QString::fromUtf8(name));
    return decoded;
}

// The column of `columns` named `name` ignoring case, or an empty text.
QString columnNamed(const QStringList &columns, const QString &name)
{
    for (const QString &column : columns) {
        if (ChannelText::equalsIgnoringCase(column.toUtf8(), name.toUtf8()))
            return column;
    }
    return QString();
}

// One export over one open connection; the caller removes the connection afterwards.
class ExportRun
{
public:
    ExportRun(DatabaseExporter &exporter, QSqlDatabase db) : m_exporter(exporter), m_db(std::move(db)) {}

    DatabaseExporter::Result run(ChannelTree &tree, const QString &tableName, DatabaseExporter::Format format)
    {
        using Outcome = DatabaseExporter::Outcome;
        if (!exec(QStringLiteral("PRAGMA user_version = %1").arg(DatabaseExporter::userVersion(format))))
            return failure();
        report(DatabaseExporter::tr("Database created.."));

        if (!exec(QStringLiteral("CREATE TABLE \"FileInfo\" (\"id\" INTEGER, %1, PRIMARY KEY (\"rss\"))")
                      .arg(textColumns({QStringLiteral("rss"), QStringLiteral("date"), QStringLiteral("generator")}))))
            return failure();

        QByteArrayList channelNames;
        if (!FeedToolsText::readNameList(QStringLiteral("channel.dat"), &channelNames))
            return {Outcome::DataFileMissing, DatabaseExporter::dataFileMissingMessage()};
        const QStringList channelColumns = decodedNames(channelNames);
        const QString channelKey = columnNamed(channelColumns, QStringLiteral("title"));
        QString channelTable = QStringLiteral("CREATE TABLE \"ChannelInfo\" (%1").arg(textColumns(channelColumns));
        // Without a title column there is no key, as when creating the key fails.
        if (!channelKey.isEmpty())
            channelTable += QStringLiteral(", PRIMARY KEY (%1)").arg(DatabaseExporter::quoteIdentifier(channelKey));
        if (!exec(channelTable + QLatin1Char(')')))
            return failure();
        report(DatabaseExporter::tr("Channel table created.."));

        QByteArrayList itemNames;
        if (!FeedToolsText::readNameList(QStringLiteral("items.dat"), &itemNames))
            return {Outcome::DataFileMissing, DatabaseExporter::dataFileMissingMessage()};
        QStringList itemColumns = decodedNames(itemNames);
        const QString table = DatabaseExporter::quoteIdentifier(tableName);
        if (!exec(QStringLiteral("CREATE TABLE %1 (\"ID\" INTEGER, %2)").arg(table, textColumns(itemColumns))))
            return failure();
        const QString itemKey = columnNamed(itemColumns, QStringLiteral("title"));
        if (!itemKey.isEmpty()) {
            // A failure to create the index is of no consequence to the data.
            exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                     .arg(DatabaseExporter::quoteIdentifier(tableName + QStringLiteral("_title")), table,
                          DatabaseExporter::quoteIdentifier(itemKey)));
        }
        report(DatabaseExporter::tr("Item table created.."));

        if (!insertRow(kFileInfo, {{QStringLiteral("rss"), QStringLiteral("2.0")},
                                   {QStringLiteral("date"),
                                    QLocale::system().toString(Clock::current().now().date(), QLocale::ShortFormat)},
                                   {QStringLiteral("generator"), QString::fromLatin1(Product::kVersionText)}}))
            return failure();

        report(DatabaseExporter::tr("Parsing && adding channel data.."));
        if (!insertRow(kChannelInfo, takeChannelValues(tree, channelNames)))
            return failure();

        report(DatabaseExporter::tr("Parsing && adding item data.."));
        itemColumns.prepend(QStringLiteral("ID"));
        return insertItems(tree, tableName, itemColumns);
    }

    QString lastError() const { return m_error; }

private:
    using Values = QList<QPair<QString, QString>>;

    void report(const QString &text)
    {
        if (m_exporter.status)
            m_exporter.status(text);
    }

    DatabaseExporter::Result failure() const { return {DatabaseExporter::Outcome::DatabaseError, m_error}; }

    bool exec(const QString &sql)
    {
        QSqlQuery query(m_db);
        if (query.exec(sql))
            return true;
        m_error = query.lastError().text();
        return false;
    }

    // Values are always bound, never written into the statement.
    bool insertRow(const QString &table, const Values &values)
    {
        QSqlQuery query(m_db);
        QString sql = QStringLiteral("INSERT INTO %1 ").arg(DatabaseExporter::quoteIdentifier(table));
        if (values.isEmpty()) {
            sql += QStringLiteral("DEFAULT VALUES");
        } else {
            QStringList columns, marks;
            for (const auto &value : values) {
                columns.append(DatabaseExporter::quoteIdentifier(value.first));
                marks.append(QStringLiteral("?"));
            }
            sql += QStringLiteral("(%1) VALUES (%2)").arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        }
        if (!query.prepare(sql)) {
            m_error = query.lastError().text();
            return false;
        }
        for (const auto &value : values)
            query.addBindValue(value.second);
        if (!query.exec()) {
            m_error = query.lastError().text();
            return false;
        }
        return true;
    }

    // For each channel column, the first node of that name anywhere in the tree gives the
    // value and is taken out of the tree with its children.
    static Values takeChannelValues(ChannelTree &tree, const QByteArrayList &names)
    {
        Values values;
        for (const QByteArray &name : names) {
            ChannelNode *node = ChannelTree::findnode(tree.firstTopLevel(), name);
            if (!node)
                continue;
            values.append({QString::fromUtf8(name),
                           DatabaseExporter::cutText(QString::fromUtf8(ChannelTree::elementvalue(node)))});
            tree.removeNode(node);
        }
        return values;
    }

    DatabaseExporter::Result insertItems(const ChannelTree &tree, const QString &table, const QStringList &columns)
    {
        using Outcome = DatabaseExporter::Outcome;
        if (!m_db.transaction()) {
            m_error = m_db.lastError().text();
            return failure();
        }
        DatabaseExporter::Result result;
        for (int row = 0; row < tree.topLevelCount() && result.outcome == Outcome::Done; ++row) {
            const ChannelNode *node = tree.topLevel(row);
            QHash<QString, QString> byColumn; // a later element of the same name wins
            QStringList order{QStringLiteral("ID")};
            byColumn.insert(QStringLiteral("ID"), QString::number(row));
            for (int i = 0; i < node->childCount(); ++i) {
                const ChannelNode *element = node->child(i);
                const QString column = columnNamed(columns, QString::fromUtf8(element->text()));
                if (column.isEmpty()) {
                    result = {Outcome::UnknownColumn,
                              DatabaseExporter::tr("The table %1 has no column named \"%2\"; the export stopped.")
                                  .arg(table, QString::fromUtf8(element->text()))};
                    break;
                }
                if (!byColumn.contains(column))
                    order.append(column);
                byColumn.insert(column,
                                DatabaseExporter::cutText(QString::fromUtf8(ChannelTree::elementvalue(element))));
            }
            if (result.outcome != Outcome::Done)
                break;
            Values values;
            for (const QString &column : order)
                values.append({column, byColumn.value(column)});
            if (!insertRow(table, values))
                result = failure();
        }
        // Rows written before a stop stay in the file.
        if (!m_db.commit() && result.outcome == Outcome::Done) {
            m_error = m_db.lastError().text();
            result = failure();
        }
        return result;
    }

    DatabaseExporter &m_exporter;
    QSqlDatabase m_db;
    QString m_error;
};

} // namespace

QString DatabaseExporter::cutText(const QString &text)
{
    qsizetype characters = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        // A surrogate pair is one character and is never split.
        if (text.at(at).isLowSurrogate() && at > 0 && text.at(at - 1).isHighSurrogate())
            continue;
        if (++characters > kTextSize)
            return text.left(at);
    }
    return text;
}

QString DatabaseExporter::quoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString DatabaseExporter::tableNameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return tr("Enter a name for the item table.");
    if (name.compare(kFileInfo, Qt::CaseInsensitive) == 0 || name.compare(kChannelInfo, Qt::CaseInsensitive) == 0)
        return tr("The item table cannot be named \"%1\": the database has a table of that name already.").arg(name);
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return tr("The item table cannot be named \"%1\": names beginning with \"sqlite_\" are reserved.").arg(name);
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return tr("The item table's name cannot contain control characters.");
    }
    return QString();
}

DatabaseExporter::Result DatabaseExporter::exportTree(ChannelTree &tree, const QString &fileName,
                                                      const QString &tableName, Format format)
{
    if (tree.isEmpty())
        return {Outcome::NothingToExport, nothingToExportMessage()};
    const QString problem = tableNameProblem(tableName);
    if (!problem.isEmpty())
        return {Outcome::BadTableName, problem};

    const QString shownName = QDir::toNativeSeparators(fileName);
    const QFileInfo info(fileName);
    if (info.exists() || info.isSymLink())
        return {Outcome::CreateFailed,
                tr("Cannot create the database %1: a file of that name exists already.").arg(shownName)};
    // Written beside under a name of its own and given its name only when whole: a failed export
    // leaves no file, and an existing file is never opened and changed.
    QTemporaryFile part(
        QDir(info.absolutePath()).filePath(QLatin1Char('.') + info.fileName() + QLatin1String("-XXXXXX")));
    if (!part.open())
        return {Outcome::CreateFailed, tr("Cannot create the database %1:\n%2.").arg(shownName, part.errorString())};
    part.close();

    const QString connection = QStringLiteral("export-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    Result result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(part.fileName());
        if (!db.open()) {
            result = {Outcome::CreateFailed,
                      tr("Cannot create the database %1:\n%2.").arg(shownName, db.lastError().text())};
        } else {
            result = ExportRun(*this, db).run(tree, tableName, format);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    // Never over a file that appeared meanwhile: the rename refuses an existing name.
    if (result.outcome == Outcome::Done && !part.rename(fileName))
        result = {Outcome::CreateFailed, tr("Cannot create the database %1:\n%2.").arg(shownName, part.errorString())};
    if (result.outcome == Outcome::Done)
        part.setAutoRemove(false);
    if (result.outcome == Outcome::DatabaseError)
        result.message = tr("Cannot write the database %1:\n%2.").arg(shownName, result.message);
    if (result.outcome == Outcome::Done && status)
        status(doneMessage());
    return result;
}
