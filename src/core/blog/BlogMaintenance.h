#pragma once

#include <QString>

#include <functional>

class TBlogDatabase;

// Where a repair reports to; every outlet may be left empty.
struct BlogRepairOutlets
{
    // "Scanning record #k" before each record is renumbered.
    std::function<void(const QString &text)> progress;
    // Around the compaction, which holds the file for a while.
    std::function<void()> beforeCompacting;
    std::function<void()> afterCompacting;
    // A step failed with the database's message: true goes on with the next step, false ends
    // the repair. Unset, a failure ends it.
    std::function<bool(const QString &error)> failed;
};

// Keeping the blog database in order, the same way for the blog tool and the command line.
class BlogMaintenance
{
public:
    // Connects `database` to `path` unless it is connected, gives the entries of each table the
    // ids 1..N, lets go of the file and compacts it. True when every step succeeded. The
    // database is left disconnected.
    static bool repair(TBlogDatabase &database, const QString &path, const BlogRepairOutlets &outlets);
};
