#pragma once

#include <QString>

#include <functional>

class QWidget;

// Where the channel window's "Validate feed" meets the feed validator window. The validator's
// module installs an opener that shows its window modally on the given feed (".xml" path);
// until then a message says that no validator is available.
namespace FeedValidatorLink {

using Opener = std::function<void(QWidget *parent, const QString &feedPath)>;

// An empty opener restores the default.
void setOpener(Opener opener);
void open(QWidget *parent, const QString &feedPath);

} // namespace FeedValidatorLink
