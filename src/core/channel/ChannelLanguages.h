#pragma once

#include <QStringList>

// The languages a channel can declare, as the channel window lists them: "code;Name " with
// one trailing blank, in display order. "en-us;English (United States) " is listed twice.
namespace ChannelLanguages {

const QStringList &entries();

// The entry a new channel window selects: the second of the two "en-us" entries.
int defaultIndex();

// The language code of an entry: its text up to, not including, the first semicolon.
QString code(const QString &entry);

// The entry to select for a stored language value: the last entry whose code is the value
// (ignoring letter case and surrounding blanks), else the last entry of its language without
// the region ("de-BE": "de"). An empty value, or one that matches no code, keeps `current`.
int indexForValue(const QStringList &entries, const QString &value, int current);

} // namespace ChannelLanguages
