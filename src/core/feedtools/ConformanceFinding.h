#pragma once

#include <QString>

// One thing a feed does that RSS 2.0, XML or podcast directories do not allow, at a line and
// column (both counted from 1) of the feed's text.
struct ConformanceFinding
{
    int line = 0;
    int column = 0;
    QString message;
    bool warning = false; // worth knowing, but the feed works

    bool operator==(const ConformanceFinding &other) const = default;
};
