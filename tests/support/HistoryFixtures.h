#pragma once

#include <QList>
#include <QString>

// Builds small browser history files with the tables and columns the browsers themselves
// create, for tests of the history reader and picker.
namespace HistoryFixtures {

struct Visit
{
    QString url;
    QString title;       // a null QString is stored as NULL
    bool hidden = false; // a redirect source or embedded page
    int visits = 1;      // 0: a bookmark never visited (Firefox)
};

// Firefox "places.sqlite". With `keepOpen` the file stays in write-ahead-log mode with its
// writer open (as with a running browser) until closeAll(), so recent rows sit in the log.
bool writeFirefox(const QString &path, const QList<Visit> &visits, bool keepOpen = false);
// Chromium / Google Chrome "History".
bool writeChromium(const QString &path, const QList<Visit> &visits);
void closeAll();

} // namespace HistoryFixtures
