#pragma once

#include "core/feedtools/RssConformance.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QStringList>

#include <functional>
#include <span>

// Where the validator reports while it works; every member may be left empty.
struct FeedValidatorOutlets
{
    std::function<void(const QString &text)> status;
    // The per-line check: shown with its maximum, moved along, hidden again.
    std::function<void(int maximum)> progressStart;
    std::function<void(int position)> progressPosition;
    std::function<void()> progressEnd;
};

// Checks a feed's text for the structural markers an RSS file needs, line by line with
// plain case-sensitive substring searches, and separately against RSS 2.0 and XML rules
// (RssConformance). The conformance findings never change the marker results.
class FeedValidator
{
    Q_DECLARE_TR_FUNCTIONS(FeedValidator)

public:
    enum class Outcome {
        DataFileMissing, // "items.dat" could not be read: nothing was checked
        MarkersMissing,  // the channel end marker is missing: the per-line check did not run
        Checked,
    };

    struct Result
    {
        Outcome outcome = Outcome::Checked;
        QStringList errors; // the marker checks' findings, in the order found
        QList<ConformanceFinding> conformance;
        // The podcast rows, when the feed is a podcast (see podcastChecked).
        QList<ConformanceFinding> podcast;
        bool podcastChecked = false;

        bool passed() const { return outcome == Outcome::Checked && errors.isEmpty(); }
        // The text the status line shows at the end; empty when nothing was checked.
        QString finalStatus() const;
    };

    // Reads the item element names from "items.dat" in the application folder.
    static Result validate(const QByteArray &text, const FeedValidatorOutlets &outlets = {});
    static Result validate(const QByteArray &text, const QByteArrayList &itemNames,
                           const FeedValidatorOutlets &outlets = {});

    static QString dataFileMissingMessage() { return tr("Cannot load datafile, reinstall program please!"); }
    static QString startingMessage() { return tr("Starting validation"); }
    static QString markersMissingMessage()
    {
        return tr("Important markers are missing, validation cannot be continued.");
    }
    static QString passedMessage() { return tr("Congratulations, this file seems to checks out ok"); }
    static QString failedMessage() { return tr("Errors in file, details are in the error display"); }
    // The closing line after the marker check's verdict when the conformance list is not empty.
    static QString conformanceSummary(qsizetype count)
    {
        return tr("Conformance problems: %1 (see the RSS 2.0 conformance list).").arg(count);
    }
    static QString nothingToValidateMessage() { return tr("Error : Nothing to validate, select a file first"); }
    static QString fileMissingMessage() { return tr("Error : File does not exist!"); }

private:
    // A run of lines: views into the feed's text.
    using LineSpan = std::span<const QByteArrayView>;
    static QStringList markerErrors(QByteArrayView text, const QByteArrayList &itemNames,
                                    const FeedValidatorOutlets &outlets, bool *markersMissing);
    static QStringList elementErrors(LineSpan lines, const QByteArrayList &itemNames,
                                     const FeedValidatorOutlets &outlets);
};
