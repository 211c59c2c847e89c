/*
 * Repairs a blog database in three steps: connect, renumber, compact. After each step goOn notes a
 * failure for the final result and asks the outlet whether to carry on.
 */
#include "core/blog/BlogMaintenance.h"

#include "core/blog/TBlogDatabase.h"

bool BlogMaintenance::repair(TBlogDatabase &database, const QString &path, const BlogRepairOutlets &outlets)
{
    bool allDone = true;
    const auto goOn = [&](bool ok) {
        if (ok)
            return true;
        allDone = false;
        return outlets.failed && outlets.failed(database.lastError());
    };
    const bool connected = database.isConnected() || database.connect(path);
    if (!goOn(connected))
        return false;
    // After a connection failure the outlet let pass, renumbering is skipped but the compaction is
    // still tried.
    if (connected && !goOn(database.renumber_entries(outlets.progress)))
        return false;
    // VACUUM needs the file to itself: this connection lets go first.
    database.disconnect();
    if (outlets.beforeCompacting)
        outlets.beforeCompacting();
    const bool compacted = database.compact_db();
    // Called only to report and record a failure: no later step depends on the answer.
    goOn(compacted);
    if (outlets.afterCompacting)
        outlets.afterCompacting();
    return allDone;
}
