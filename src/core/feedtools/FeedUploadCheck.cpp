/*
 * Runs the feed validator and flattens its result into one list of lines, which summary() heads
 * with a count. A missing data file or channel end marker adds a message of its own, so a check
 * that was cut short does not come back as an empty list.
 */
#include "core/feedtools/FeedUploadCheck.h"

#include "core/feedtools/FeedValidator.h"

QStringList FeedUploadCheck::problems(const QByteArray &text)
{
    const FeedValidator::Result result = FeedValidator::validate(text);
    QStringList found;
    if (result.outcome == FeedValidator::Outcome::DataFileMissing)
        found << FeedValidator::dataFileMissingMessage();
    found << result.errors;
    if (result.outcome == FeedValidator::Outcome::MarkersMissing)
        found << FeedValidator::markersMissingMessage();
    // The podcast list is empty when the podcast checks did not run, so it needs no test here.
    for (const QList<ConformanceFinding> *list : {&result.conformance, &result.podcast}) {
        for (const ConformanceFinding &finding : *list) {
            if (!finding.warning)
                found << tr("line %1, column %2: %3").arg(finding.line).arg(finding.column).arg(finding.message);
        }
    }
    return found;
}

QString FeedUploadCheck::summary(const QStringList &problems)
{
    return problems.size() == 1 ? tr("The feed has 1 problem:") : tr("The feed has %1 problems:").arg(problems.size());
}
