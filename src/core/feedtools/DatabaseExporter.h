#pragma once

#include <QByteArrayList>
#include <QCoreApplication>
#include <QString>

#include <functional>

class ChannelTree;

// Writes one channel into a new database file (SQLite through Qt SQL): "FileInfo" with one
// row describing the file, "ChannelInfo" with one row of channel values and an item table
// with one row per item. The columns of the last two are those of "channel.dat" and
// "items.dat" in the application folder, and one for every further element the channel or
// the items have: nested ones by their path ("itunes:owner/itunes:email"), attributes as
// "path@name", a name repeated below one parent numbered ("category[2]"). Every text is stored
// cut to 254 characters. The tree is left as it is.
class DatabaseExporter
{
    Q_DECLARE_TR_FUNCTIONS(DatabaseExporter)

public:
    // The two file formats offered; the choice is recorded as the file's user_version.
    enum class Format { Access97, Access2000 };

    enum class Outcome {
        Done,
        NothingToExport, // an empty tree: nothing was created
        BadTableName,    // the item table's name cannot be used: nothing was created
        CreateFailed,    // the file exists already or cannot be created
        DataFileMissing, // "channel.dat" or "items.dat"
        UnknownColumn,   // the elements need more columns than a table can have
        DatabaseError,
    };

    struct Result
    {
        Outcome outcome = Outcome::Done;
        QString message; // what went wrong, for the user; empty when done
    };

    static constexpr int kTextSize = 254;
    static constexpr char kDefaultFileName[] = "jx_export.mdb";
    static constexpr char kDefaultTableName[] = "jx_feeditems";

    // Told each step's status text as the export goes.
    std::function<void(const QString &text)> status;

    // Writes a new database file; any outcome but Done leaves no file (it is written beside
    // and takes its name when whole), and an existing file is never replaced.
    Result exportTree(ChannelTree &tree, const QString &fileName, const QString &tableName, Format format);

    static int userVersion(Format format) { return format == Format::Access97 ? 30 : 40; }
    // The first 254 characters of a value.
    static QString cutText(const QString &text);
    // An SQL identifier in double quotes, inner quotes doubled.
    static QString quoteIdentifier(const QString &name);
    // Empty when the item table may have this name, otherwise why not.
    static QString tableNameProblem(const QString &name);

    static QString nothingToExportMessage() { return tr("There is nothing to export at this time"); }
    static QString dataFileMissingMessage()
    {
        return tr("Serious error: data file not found, please reinstall program");
    }
    static QString doneMessage() { return tr("Done.. data exported.."); }
};
