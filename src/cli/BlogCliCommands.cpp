/*
 * Carries out what the user asks of the blog database and turns the outcome into an exit status: 0
 * for success, 1 after a message on stderr. The handlers check the count of their ordinary words
 * first, so a malformed call ends with the usage line before a database is opened. They then work
 * on a database object of their own, local to the call, and nothing is shared between two runs but
 * the database file itself. Adding and editing overlay the given options on an entry in memory
 * before it is stored. The table at the end ties the handlers to their names, usage and options,
 * and is handed to the dispatcher as a span.
 */
#include "cli/BlogCliCommands.h"
#include "cli/UploadCliCommands.h"

#include "cli/CliContext.h"
#include "cli/PublishCliCommands.h"
#include "core/blog/BlogDates.h"
#include "core/blog/BlogMaintenance.h"
#include "core/blog/EntryDrafting.h"
#include "core/blog/TBlogDatabase.h"
#include "core/common/FileNames.h"
#include "core/common/LineEnds.h"

#include <QFile>

namespace {

// On failure the message has already gone to stderr, so callers just return 1 and must not report
// it again.
bool connectDatabase(CliContext &context, TBlogDatabase &database)
{
    if (database.connect(TBlogDatabase::defaultPath()))
        return true;
    context.fail(database.lastError());
    return false;
}

// Accepts a whole decimal number that fits an int: "12a", an empty word and 99999999999 are
// refused with a message here. A word such as "-3" counts as an ordinary word and parses, so it is
// left to the database to find no such entry.
std::optional<int> parseId(CliContext &context, const QString &text)
{
    bool ok = false;
    const int id = text.toInt(&ok);
    if (!ok) {
        context.fail(QStringLiteral("\"%1\" is not an entry id.").arg(text));
        return std::nullopt;
    }
    return id;
}

// Reports the outcome of an operation on one entry.
int finish(CliContext &context, TBlogDatabase &database, TBlogDatabase::Result result, int id)
{
    // NoSuchEntry is worded here from the id the user typed, while Failed leaves the switch and
    // takes its text from the database. A result without a case of its own would also end there,
    // as a failure.
    switch (result) {
    case TBlogDatabase::Result::Done:
        return 0;
    case TBlogDatabase::Result::NoSuchEntry:
        return context.fail(QStringLiteral("There is no entry with id %1.").arg(id));
    case TBlogDatabase::Result::Failed:
        break;
    }
    return context.fail(database.lastError());
}

// Shared by add and edit. The names must match those that applyEntryOptions asks for, and the "="
// makes a second --title in the same call a fault.
constexpr char kEntryOptions[] = "title= author= category= link= linkdes= body-file= body=";

// Applies the entry options to `entry`; the short text follows a new body.
bool applyEntryOptions(CliContext &context, TBlogEntry &entry)
{
    // An option that was not given leaves its field alone, which is how edit keeps the stored
    // values. Presence counts, not content: --author "" clears the author.
    const auto take = [&](const char *option, QString &field) {
        if (const auto value = context.value(option))
            field = *value;
    };
    take("title", entry.title);
    take("author", entry.author);
    take("category", entry.category);
    take("link", entry.link);
    take("linkdes", entry.linkdes);
    const std::optional<QString> file = context.value("body-file");
    const std::optional<QString> text = context.value("body");
    const bool fromFile = file.has_value();
    const bool fromText = text.has_value();
    // This refusal comes after the simple fields were changed, so on false the entry is half
    // updated and callers must drop it rather than store it.
    if (fromFile && fromText) {
        context.fail(QStringLiteral("Give either --body-file or --body, not both."));
        return false;
    }
    if (fromFile) {
        QFile body(*file);
        if (!body.open(QIODevice::ReadOnly)) {
            // The helper's explanation is preferred; Qt's own error string fills in when it has
            // none.
            const QString reason = FileNames::unreadableReason(*file);
            context.fail(
                QStringLiteral("Cannot read %1: %2").arg(*file, reason.isEmpty() ? body.errorString() : reason));
            return false;
        }
        // The bytes are read as UTF-8 whatever the file's encoding, and invalid sequences become
        // replacement characters instead of an error. Both sources pass through the same line-end
        // helper, so a body is stored alike from a file or from the command line.
        entry.blogtext = LineEnds::joinLinesCrLf(QString::fromUtf8(body.readAll()));
    } else if (fromText) {
        entry.blogtext = LineEnds::joinLinesCrLf(*text);
    }
    // Without a new body the short text stays as it was: edit 5 --title X leaves it untouched. An
    // empty --body "" does count as a new body, so the short text is derived again.
    if (fromFile || fromText)
        entry.shortblogtext = EntryDrafting::shortTextOfHtml(entry.blogtext);
    return true;
}

int blogList(CliContext &context)
{
    if (!context.args.isEmpty())
        return context.failUsage();
    TBlogDatabase database;
    if (!connectDatabase(context, database))
        return 1;
    const auto table = !context.isSet("archived") ? TBlogDatabase::Table::Active : TBlogDatabase::Table::Archived;
    // Lines go out in blocks: one write per line would cost a system call per entry.
    constexpr qsizetype kBlockSize = 64 * 1024;
    QByteArray block;
    // The extra 1024 bytes leave room for the row that carries the block past the limit, since the
    // size is tested after a row is complete. With 65,500 bytes held, a row of 100 makes 65,600,
    // which is at least 65,536 and is written out.
    block.reserve(kBlockSize + 1024);
    const bool read = database.read_list_rows_utf8(table, [&](const TBlogListRowUtf8 &row) {
        block += QByteArray::number(row.id);
        for (const QByteArrayView text : {row.date, row.time, row.author, row.title}) {
            block += '\t';
            block += text;
        }
        block += '\n';
        if (block.size() >= kBlockSize) {
            context.printBytes(block);
            block.clear();
        }
    });
    // Writes the rows left over from the last block, even when reading failed part way: the rows
    // read so far are still printed, and the status tells the caller that the list is incomplete.
    // An empty table prints nothing and succeeds.
    context.printBytes(block);
    return read ? 0 : context.fail(database.lastError());
}

int blogAdd(CliContext &context)
{
    // The title must be present but may be empty, because isSet looks at the option and not at its
    // value.
    if (!context.args.isEmpty() || !context.isSet("title"))
        return context.failUsage();
    TBlogEntry entry;
    // Done before the database is opened, so an unreadable body file ends the command without
    // touching it.
    if (!applyEntryOptions(context, entry))
        return 1;
    entry.guid = TBlogDatabase::new_entry_guid();
    TBlogDatabase database;
    if (!connectDatabase(context, database))
        return 1;
    const auto id = database.append_entry(entry);
    if (!id)
        return context.fail(database.lastError());
    context.print(QString::number(*id));
    return 0;
}

// Reads the stored entry, overlays the options and writes the whole entry back, so fields without
// an option keep their values.
int blogEdit(CliContext &context)
{
    if (context.args.size() != 1)
        return context.failUsage();
    const auto id = parseId(context, context.args.first());
    if (!id)
        return 1;
    TBlogDatabase database;
    if (!connectDatabase(context, database))
        return 1;
    auto entry = database.find_entry(TBlogDatabase::Table::Active, *id);
    // An empty result stands for two cases: with no error text the id is unknown, otherwise the
    // lookup itself failed.
    if (!entry)
        return database.lastError().isEmpty() ? context.fail(QStringLiteral("There is no entry with id %1.").arg(*id))
                                              : context.fail(database.lastError());
    if (!applyEntryOptions(context, *entry))
        return 1;
    // By key: the record found above, even if another entry shares its id.
    return finish(context, database, database.update_entry_by_key(entry->key, *entry), *id);
}

// delete, archive and restore: one id, one operation.
int runOnId(CliContext &context, TBlogDatabase::Result (TBlogDatabase::*operation)(int))
{
    if (context.args.size() != 1)
        return context.failUsage();
    const auto id = parseId(context, context.args.first());
    if (!id)
        return 1;
    TBlogDatabase database;
    if (!connectDatabase(context, database))
        return 1;
    // The operation is a pointer to member, called on the database opened here. A new command of
    // this kind needs just a member that takes an id and returns a Result.
    return finish(context, database, (database.*operation)(*id), *id);
}

int blogDelete(CliContext &context)
{
    return runOnId(context, &TBlogDatabase::delete_entry);
}

int blogArchive(CliContext &context)
{
    return runOnId(context, &TBlogDatabase::archive_entry);
}

int blogRestore(CliContext &context)
{
    return runOnId(context, &TBlogDatabase::restore_entry);
}

int blogRedate(CliContext &context)
{
    if (context.args.size() != 2)
        return context.failUsage();
    const auto id = parseId(context, context.args.at(0));
    if (!id)
        return 1;
    // Impossible days are refused along with bad formats: 2023-02-29 gives an invalid date because
    // 2023 is no leap year.
    const QDate date = QDate::fromString(context.args.at(1), Qt::ISODate);
    if (!date.isValid())
        return context.fail(QStringLiteral("\"%1\" is not a date of the form YYYY-MM-DD.").arg(context.args.at(1)));
    TBlogDatabase database;
    if (!connectDatabase(context, database))
        return 1;
    return finish(context, database, database.redate_entry(*id, date), *id);
}

int blogRepair(CliContext &context)
{
    if (!context.args.isEmpty())
        return context.failUsage();
    TBlogDatabase database;
    // The outcome arrives through the failed outlet, which sets this variable; if that outlet is
    // not called, the command returns 0.
    int exitCode = 0;
    BlogRepairOutlets outlets;
    outlets.progress = [&context](const QString &text) { context.print(text); };
    outlets.beforeCompacting = [&context] { context.print(QStringLiteral("Compacting database..")); };
    outlets.failed = [&](const QString &error) {
        exitCode = context.fail(error);
        return false;
    };
    // The database is handed over unconnected together with its path, unlike in the other handlers
    // here.
    BlogMaintenance::repair(database, TBlogDatabase::defaultPath(), outlets);
    return exitCode;
}

int blogInfo(CliContext &context)
{
    if (!context.args.isEmpty())
        return context.failUsage();
    TBlogDatabase database;
    if (!connectDatabase(context, database))
        return 1;
    auto information = database.read_blog_information();
    // No information and no error text means the record does not exist yet. That is let through,
    // because the options below can create it.
    if (!information && !database.lastError().isEmpty())
        return context.fail(database.lastError());
    const std::optional<QString> name = context.value("name");
    const std::optional<QString> owner = context.value("owner");
    const std::optional<QString> email = context.value("email");
    if (!name && !owner && !email) {
        if (!information)
            return context.fail(QStringLiteral("The blog database holds no blog information."));
        context.print(QStringLiteral("name\t") + information->blogname);
        context.print(QStringLiteral("owner\t") + information->blogowner);
        context.print(QStringLiteral("email\t") + information->blogemail);
        context.print(QStringLiteral("modified\t") + information->modified);
        return 0;
    }
    // Starts from the stored values, or from defaults when there are none, and replaces those
    // given. With name A and owner B stored, --owner C writes A, C and the stored e-mail, so the
    // update below can pass all three fields.
    TBlogInformation changed = information.value_or(TBlogInformation{});
    changed.blogname = name.value_or(changed.blogname);
    changed.blogowner = owner.value_or(changed.blogowner);
    changed.blogemail = email.value_or(changed.blogemail);
    // The first change creates the record; a later one updates it by the id that was read.
    if (!information) {
        if (!database.add_blog_information(changed.blogname, changed.blogowner, changed.blogemail))
            return context.fail(database.lastError());
        return 0;
    }
    const auto result =
        database.write_blog_information(changed.id, changed.blogname, changed.blogowner, changed.blogemail);
    return result == TBlogDatabase::Result::Done ? 0 : context.fail(database.lastError());
}

// The blog subcommands; later blog tools add their rows here.
const CliCommand blogCommandList[] = {
    {"list", "list [--archived]", "print the active (or archived) entries: id, date, time, author, title", &blogList,
     "archived"},
    {"add", "add --title T [--author A] [--category C] [--link L] [--linkdes D] [--body-file F | --body TEXT]",
     "add an active entry and print its id", &blogAdd, kEntryOptions},
    {"edit", "edit ID [--title T] [--author A] [--category C] [--link L] [--linkdes D] [--body-file F | --body TEXT]",
     "change fields of an active entry", &blogEdit, kEntryOptions},
    {"delete", "delete ID", "delete an active entry", &blogDelete},
    {"archive", "archive ID", "move an active entry to the archive", &blogArchive},
    {"restore", "restore ID", "move an archived entry back to the active entries", &blogRestore},
    {"redate", "redate ID YYYY-MM-DD", "give an active entry another date", &blogRedate},
    {"repair", "repair", "renumber the entries and compact the database", &blogRepair},
    {"info", "info [--name N] [--owner O] [--email E]", "print or change the blog's name, owner and e-mail", &blogInfo,
     "name= owner= email="},
    {"upload",
     "upload [--server S] [--user U] [--dir D] [--all] [--dry-run] [--password-stdin] [--trust-fingerprint F]",
     "store the new and changed files of the published blog on the blog's FTP server", &cliBlogUpload,
     "server= user= dir= all dry-run password-stdin trust-fingerprint="},
    {"publish",
     "publish [--feed] [--rebuild] [--remove-feed] [--layout html5|classic] [--site URL] [--title T] "
     "[--description D]",
     "publish the blog into the published folder", &cliBlogPublish,
     "feed rebuild remove-feed layout= site= title= description=", true},
};

} // namespace

// The array has static storage, so the span stays valid for the whole run. Its order is the order
// of the help listing.
std::span<const CliCommand> blogCommands()
{
    return blogCommandList;
}
