#pragma once

#include <QCoreApplication>
#include <QString>
#include <QUrl>

#include <optional>

class HttpClient;

// One web page (http or https) fetched through the program's HTTP client and decoded for
// loading into an editor. Bounded: a time-out, at most 10 redirects, at most kMaxBytes of body.
class WebPageFetch
{
    Q_DECLARE_TR_FUNCTIONS(WebPageFetch)

public:
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;
    static constexpr int kDefaultTimeoutMs = 30000;

    // Why `url` is not fetched (not an http or https address with a host); empty when it may be.
    static QString refusal(const QUrl &url);
    // Sets the client's limits for a page.
    static void prepareClient(HttpClient &client, int timeoutMs = kDefaultTimeoutMs);
    // A fetched page as text: the charset of the Content-Type header, else of the page's meta
    // tag, else UTF-8.
    static QString decode(const QByteArray &body, const QByteArray &contentType);
};
