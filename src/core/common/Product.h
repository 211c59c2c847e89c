#pragma once

#include "core/common/Version.h"

#include <QByteArray>
#include <QString>

// Fixed texts that name the program in captions, feeds and generated pages.
namespace Product {

inline constexpr char kVersionText[] = "Tallowmere " TALLOWMERE_VERSION;
inline constexpr char kMakerName[] = "Quillmoor Software";
inline constexpr char kWebAddress[] = "https://tallowmere.quillmoor.net";
inline constexpr char kCopyrightYear[] = "2026";

// One line naming the program and its maker, written into every generated feed.
inline QByteArray generatorNotice()
{
    return QByteArray(kVersionText) + " by " + kMakerName + " \xC2\xA9 " + kCopyrightYear + " " + kWebAddress;
}

} // namespace Product
