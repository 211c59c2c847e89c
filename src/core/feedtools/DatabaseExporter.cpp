#include "core/feedtools/DatabaseExporter.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelItems.h"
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
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUuid>

namespace {

// Used for the inserts and for refusing an item table of the same name. The CREATE TABLE
// statements spell these names out themselves, so a change here has to be made there too.
const QString kFileInfo = QStringLiteral("FileInfo");
const QString kChannelInfo = QStringLiteral("ChannelInfo");

QString textColumns(const QStringList &names)
{
    QStringList columns;
    // SQLite does not enforce the length in VARCHAR(254), so the declared size only documents the
    // limit; cutText() is what shortens channel and item values.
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
        // Returns the spelling used in the table, not the one asked for. Elements that differ only
        // in case thus end up under one column name, which the item rows rely on to recognise
        // duplicates.
        if (ChannelText::equalsIgnoringCase(column.toUtf8(), name.toUtf8()))
            return column;
    }
    return QString();
}

// Columns and their values for one row: every element below the row's node, nested ones by
// their path ("itunes:owner/itunes:email"), attributes as "path@name", the second and later
// elements of a name below one parent numbered ("itunes:category[2]"). An element with text
// gives its text (with any markup inside, as its box shows it); an element of elements alone
// gives its elements.
using Values = QList<QPair<QString, QString>>;

// A value without the line ends and blanks around it (a CDATA section's own), as a reader
// of the feed takes it.
QString withoutOuterSpace(const QByteArray &text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    qsizetype start = 0, end = text.size();
    while (start < end && isSpace(text[start]))
        ++start;
    while (end > start && isSpace(text[end - 1]))
        --end;
    return QString::fromUtf8(text.constData() + start, end - start);
}

void appendElementValues(const ChannelNode &top, const QString &topPath, Values &out)
{
    struct Pending
    {
        const ChannelNode *element;
        QString path;
    };
    std::vector<Pending> pending{{&top, topPath}};
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        for (const ChannelAttribute &attribute : ChannelAttributes::attributes(*next.element))
            out.append(
                {next.path + QLatin1Char('@') + QString::fromUtf8(attribute.name), QString::fromUtf8(attribute.value)});
        const QList<ChannelNode *> elements = ChannelAttributes::elementChildren(*next.element);
        const bool hasText = elements.size() < next.element->childCount();
        if (hasText || elements.isEmpty()) {
            if (hasText || ChannelAttributes::attributes(*next.element).isEmpty())
                out.append({next.path, withoutOuterSpace(ChannelAttributes::boxText(*next.element))});
            continue;
        }
        QHash<QByteArray, int> seen;
        std::vector<Pending> children;
        for (const ChannelNode *child : elements) {
            const int number = ++seen[child->text()];
            QString path = next.path + QLatin1Char('/') + QString::fromUtf8(child->text());
            if (number > 1)
                path += QStringLiteral("[%1]").arg(number);
            children.push_back({child, path});
        }
        // In document order: the last pushed is taken first.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

// The values of a row's elements (an item's, or the channel's top-level elements), numbered
// as below any parent.
Values rowElementValues(const QList<const ChannelNode *> &elements)
{
    Values found;
    QHash<QByteArray, int> seen;
    for (const ChannelNode *element : elements) {
        const int number = ++seen[element->text()];
        QString path = QString::fromUtf8(element->text());
        // The row number has its column: an element of that name is numbered from the start.
        if (number > 1 || path.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            path += QStringLiteral("[%1]").arg(number);
        appendElementValues(*element, path, found);
    }
    return found;
}

bool isItem(const ChannelNode &node)
{
    return ChannelItems::isItem(node);
}

// A top-level node that stands for an element of the channel: not an item, and not a mark the
// import left for a comment or an instruction (a node without value, attributes or data).
bool isChannelElement(const ChannelNode &node)
{
    return !isItem(node) && ChannelDataBlock::isQualifiedName(node.text())
           && (node.childCount() > 0 || node.dataBlock());
}

// The columns of one table, matched ignoring letter case as SQLite does.
class Columns
{
public:
    explicit Columns(const QStringList &given)
    {
        for (const QString &column : given)
            add(column);
    }

    // The column for `name`, added when the table has none.
    QString columnFor(const QString &name)
    {
        const auto found = m_byKey.constFind(name.toCaseFolded());
        if (found != m_byKey.constEnd())
            return *found;
        add(name);
        return name;
    }
    const QStringList &names() const { return m_names; }

private:
    void add(const QString &name)
    {
        m_byKey.insert(name.toCaseFolded(), name);
        m_names.append(name);
    }

    QStringList m_names;
    QHash<QString, QString> m_byKey;
};

// A row's values by column: a later value for the same column (a name written in two cases)
// wins, in the place of the first.
Values rowValues(Columns &columns, const Values &found)
{
    Values row;
    QHash<QString, qsizetype> at;
    for (const auto &[name, value] : found) {
        const QString column = columns.columnFor(name);
        const QString cut = DatabaseExporter::cutText(value);
        if (const auto known = at.constFind(column); known != at.constEnd()) {
            row[*known].second = cut;
        } else {
            at.insert(column, row.size());
            row.append({column, cut});
        }
    }
    return row;
}

// One export over one open connection; the caller removes the connection afterwards.
class ExportRun
{
public:
    ExportRun(DatabaseExporter &exporter, QSqlDatabase db) : m_exporter(exporter), m_db(std::move(db)) {}

    DatabaseExporter::Result run(const ChannelTree &tree, const QString &tableName, DatabaseExporter::Format format)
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
        Columns channelColumns(decodedNames(channelNames));
        const Values channelRow = channelValues(tree, channelNames, channelColumns);
        if (channelColumns.names().size() > kMostColumns)
            return tooManyColumns(QStringLiteral("ChannelInfo"), channelColumns.names().size());
        const QString channelKey = columnNamed(channelColumns.names(), QStringLiteral("title"));
        QString channelTable =
            QStringLiteral("CREATE TABLE \"ChannelInfo\" (%1").arg(textColumns(channelColumns.names()));
        // Without a title column there is no key, as when creating the key fails.
        if (!channelKey.isEmpty())
            channelTable += QStringLiteral(", PRIMARY KEY (%1)").arg(DatabaseExporter::quoteIdentifier(channelKey));
        if (!exec(channelTable + QLatin1Char(')')))
            return failure();
        report(DatabaseExporter::tr("Channel table created.."));

        QByteArrayList itemNames;
        if (!FeedToolsText::readNameList(QStringLiteral("items.dat"), &itemNames))
            return {Outcome::DataFileMissing, DatabaseExporter::dataFileMissingMessage()};
        Columns itemColumns(QStringList{QStringLiteral("ID")} + decodedNames(itemNames));
        QList<Values> itemRows;
        for (int row = 0; row < tree.topLevelCount(); ++row) {
            const ChannelNode *item = tree.topLevel(row);
            if (!isItem(*item))
                continue;
            QList<const ChannelNode *> elements;
            for (const ChannelNode *element : ChannelAttributes::elementChildren(*item))
                elements.append(element);
            Values values = rowValues(itemColumns, rowElementValues(elements));
            values.prepend({QStringLiteral("ID"), QString::number(itemRows.size())});
            itemRows.append(values);
        }
        if (itemColumns.names().size() > kMostColumns)
            return tooManyColumns(tableName, itemColumns.names().size());
        const QString table = DatabaseExporter::quoteIdentifier(tableName);
        if (!exec(QStringLiteral("CREATE TABLE %1 (\"ID\" INTEGER, %2)")
                      .arg(table, textColumns(itemColumns.names().mid(1)))))
            return failure();
        const QString itemKey = columnNamed(itemColumns.names(), QStringLiteral("title"));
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
        if (!insertRow(kChannelInfo, channelRow))
            return failure();

        report(DatabaseExporter::tr("Parsing && adding item data.."));
        return insertItems(tableName, itemRows);
    }

private:
    // SQLite's limit is 2000 columns a table.
    static constexpr qsizetype kMostColumns = 1999;

    void report(const QString &text)
    {
        if (m_exporter.status)
            m_exporter.status(text);
    }

    // Carries the text stored by the step that failed last, so it belongs directly after a helper
    // that returned false, before another statement can replace it.
    DatabaseExporter::Result failure() const { return {DatabaseExporter::Outcome::DatabaseError, m_error}; }

    static DatabaseExporter::Result tooManyColumns(const QString &table, qsizetype columns)
    {
        return {DatabaseExporter::Outcome::UnknownColumn,
                DatabaseExporter::tr("The table %1 would need %2 columns, more than a database table can have; "
                                     "the export stopped.")
                    .arg(table)
                    .arg(columns)};
    }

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
            // An empty column list is not valid SQL. This case arises when the tree has no node
            // for any channel column, and it still produces the one row, filled with NULLs.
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
        // Placeholders are filled by position, so the values must be bound in the order in which
        // the columns were listed above.
        for (const auto &value : values)
            query.addBindValue(value.second);
        if (!query.exec()) {
            m_error = query.lastError().text();
            return false;
        }
        return true;
    }

    // The channel's row: each channel.dat column takes the value of the channel's first
    // element of that name (its first value), and every element of the channel gives its
    // values as an item's elements do. Items are never read for the channel.
    static Values channelValues(const ChannelTree &tree, const QByteArrayList &names, Columns &columns)
    {
        Values found;
        for (const QByteArray &name : names) {
            for (int row = 0; row < tree.topLevelCount(); ++row) {
                const ChannelNode *node = tree.topLevel(row);
                if (!isItem(*node) && ChannelText::equalsIgnoringCase(node->text(), name)) {
                    found.append({QString::fromUtf8(name), QString::fromUtf8(ChannelTree::elementvalue(node))});
                    break;
                }
            }
        }
        QList<const ChannelNode *> elements;
        for (int row = 0; row < tree.topLevelCount(); ++row) {
            if (isChannelElement(*tree.topLevel(row)))
                elements.append(tree.topLevel(row));
        }
        // A channel.dat column keeps its own value where an element's path names it too.
        Values row = rowValues(columns, found);
        QSet<QString> given;
        for (const auto &value : std::as_const(row))
            given.insert(value.first);
        for (const auto &value : rowValues(columns, rowElementValues(elements))) {
            if (!given.contains(value.first))
                row.append(value);
        }
        return row;
    }

    DatabaseExporter::Result insertItems(const QString &table, const QList<Values> &rows)
    {
        if (!m_db.transaction()) {
            m_error = m_db.lastError().text();
            return failure();
        }
        DatabaseExporter::Result result;
        for (const Values &values : rows) {
            if (!insertRow(table, values)) {
                result = failure();
                break;
            }
        }
        if (!m_db.commit() && result.outcome == DatabaseExporter::Outcome::Done) {
            m_error = m_db.lastError().text();
            result = failure();
        }
        return result;
    }

    DatabaseExporter &m_exporter;
    // A handle to the shared connection. It must be gone before the connection is removed, which
    // holds because the run object is a temporary inside the caller's inner block.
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
        // Counts characters, not UTF-16 units. With 253 letters, an emoji and one more letter, the
        // emoji is the 254th character and the last letter the 255th, so 255 units are kept and
        // the pair stays whole.
        if (++characters > kTextSize)
            return text.left(at);
    }
    return text;
}

QString DatabaseExporter::quoteIdentifier(const QString &name)
{
    QString quoted = name;
    // A name such as a"b becomes "a""b", so a quote inside it cannot end the identifier early.
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString DatabaseExporter::tableNameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return tr("Enter a name for the item table.");
    // SQLite compares table names without regard to case, so "fileinfo" would collide with
    // "FileInfo" just the same.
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
