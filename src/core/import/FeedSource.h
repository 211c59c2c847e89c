#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class HttpClient;

// A feed's bytes from where the user named it: a file, or an http or https address
// (HttpClient::isWebAddress), fetched without waiting. What the import, the validator and the
// command line read a feed with.
class FeedSource : public QObject
{
    Q_OBJECT

public:
    enum class Outcome { Read, FileFailed, Failure, ConnectionFailed, HostNotFound };

    struct Result
    {
        Outcome outcome = Outcome::FileFailed;
        QByteArray bytes; // the whole feed when read
        QString message;  // what went wrong, naming the file or address
        bool fetched = false;
    };

    // Larger files are refused, as larger bodies are by a fetch.
    static constexpr qint64 kMaxSize = 64 * 1024 * 1024;

    explicit FeedSource(QObject *parent = nullptr);
    ~FeedSource() override;

    // Its client: for headers and time-outs, and for the fetch's own signals (connected,
    // redirected, ...), which a window shows as they come.
    HttpClient &http() { return *m_http; }

    // Reads `source`. A file is read at once (finished comes before start() returns); an
    // address is fetched, and finished comes when the fetch has ended.
    void start(const QString &source);
    bool isRunning() const;
    // Ends a running fetch as a connection failure.
    void abort();

Q_SIGNALS:
    void finished(const FeedSource::Result &result);

private:
    HttpClient *m_http;
};
