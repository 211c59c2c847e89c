#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>

// What stands in the way of a feed going out: the validator's errors (markers, RSS 2.0
// conformance, and the podcast rows when they apply) as one line each. Warnings do not count.
class FeedUploadCheck
{
    Q_DECLARE_TR_FUNCTIONS(FeedUploadCheck)

public:
    static QStringList problems(const QByteArray &text);
    // The question (window) or refusal (command line) that lists them.
    static QString summary(const QStringList &problems);
};
