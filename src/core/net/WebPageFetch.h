#pragma once

#include <QCoreApplication>
#include <QString>
#include <QUrl>

#include <optional>

// Fetches one web page (http or https) through the program's HTTP client and decodes it for
// loading into an editor. Bounded: a time-out, at most 10 redirects, at most kMaxBytes of body.
class WebPageFetch
{
    Q_DECLARE_TR_FUNCTIONS(WebPageFetch)

public:
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;
    static constexpr int kDefaultTimeoutMs = 30000;

    // The page decoded to text (charset from the header, the page's meta tag, else UTF-8);
    // nullopt with `error` set when it could not be fetched.
    static std::optional<QString> fetch(const QUrl &url, QString *error, int timeoutMs = kDefaultTimeoutMs);
    // A fetched page as text: the charset of the Content-Type header, else of the page's meta
    // tag, else UTF-8.
    static QString decode(const QByteArray &body, const QByteArray &contentType);
};
