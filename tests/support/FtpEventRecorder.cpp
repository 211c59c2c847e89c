/*
 * Turns the signals of an FtpClient into lines of text that a test can count or search. The
 * constructor makes the connections, after which events are appended in the order they arrive;
 * count() and neverShows() only read that list.
 */
#include "FtpEventRecorder.h"

FtpEventRecorder::FtpEventRecorder(FtpClient &client)
{
    // The client is the context object, so these connections end with it and not with the
    // recorder: the recorder must outlive the client's last signal.
    QObject::connect(&client, &FtpClient::connected, &client, [this] { events << QStringLiteral("connected"); });
    QObject::connect(&client, &FtpClient::disconnected, &client, [this] { events << QStringLiteral("disconnected"); });
    // Makes a slot for one kind of event; "error" with code 5 and text "timeout" is recorded as
    // "error 5: timeout".
    const auto record = [this](const char *kind) {
        return [this, kind](int code, const QString &text) {
            events << QStringLiteral("%1 %2: %3").arg(QLatin1String(kind)).arg(code).arg(text);
        };
    };
    QObject::connect(&client, &FtpClient::error, &client, record("error"));
    QObject::connect(&client, &FtpClient::loginError, &client, record("loginError"));
    QObject::connect(&client, &FtpClient::status, &client, record("status"));
    QObject::connect(&client, &FtpClient::reply, &client, record("reply"));
    QObject::connect(&client, &FtpClient::directoryListed, &client,
                     [this](const QString &path, const QList<FtpListingEntry> &entries) {
                         events << QStringLiteral("listed ") + path;
                         listedDirectories << path;
                         lastListing = entries;
                     });
}

int FtpEventRecorder::count(const QString &prefix) const
{
    int found = 0;
    // Matching is by prefix and case: "error" leaves out "loginError 5: x", but "status 1" also
    // counts "status 10: x".
    for (const QString &event : events)
        found += event.startsWith(prefix) ? 1 : 0;
    return found;
}

bool FtpEventRecorder::neverShows(const QString &secret) const
{
    for (const QString &event : events) {
        if (event.contains(secret))
            return false;
    }
    return true;
}
