#pragma once

#include <QList>
#include <QString>

// Reads the web addresses people have visited from the history files of the browsers in use
// here: Firefox ("places.sqlite") and Chromium / Google Chrome ("History"). Browsers keep
// these files open and locked, so each is copied to a private temporary folder first and the
// copy is opened read-only.
class BrowserHistory
{
public:
    enum class Format { Firefox, Chromium };

    struct Location
    {
        QString path;
        Format format;
    };

    struct Entry
    {
        QString url;
        QString title;
    };

    virtual ~BrowserHistory() = default;

    // Every history file found for the current user: each Firefox profile under
    // ~/.mozilla/firefox/ (and $XDG_CONFIG_HOME/mozilla/firefox/), each Chromium and Google
    // Chrome profile under $XDG_CONFIG_HOME/chromium/ and $XDG_CONFIG_HOME/google-chrome/.
    // Tests override it to point at fixtures.
    virtual QList<Location> locations() const;

    // The entries of every location, merged (one entry per address) and sorted by title with a
    // plain code-unit comparison. Files that cannot be read contribute nothing.
    QList<Entry> entries() const;

    // The history the program reads: the current user's unless a test installed another.
    static const BrowserHistory &current();
    // Installs a history (not owned); nullptr restores the current user's.
    static void setCurrent(const BrowserHistory *history);
    // The entries of current().
    static QList<Entry> readAll();

    // The entries of one history file; empty when it is absent or cannot be read.
    static QList<Entry> readFile(const Location &location);

    // Addresses the picker leaves out: any containing "file:", "about:", "res", "mailto:" or
    // "javascript:" (case-sensitive).
    static bool isSkipped(const QString &url);
};
