/*
 * Judges a show's artwork from its header bytes instead of the decoded picture. Reading tries PNG
 * on the first 64 bytes and walks the file's JPEG segments when that fails; what is found goes
 * into an ArtworkFacts, which the judging step turns into sentences. A file in neither format
 * still counts as readable, with an empty format and no valid size.
 */
#include "core/podcast/ArtworkFile.h"

#include "core/podcast/ArtworkRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

quint32 bigEndian32(const char *bytes)
{
    // Plain char may be signed, so the bytes are read as unsigned to keep values from 0x80 up; 00
    // 00 05 78 gives 1400.
    const auto *u = reinterpret_cast<const unsigned char *>(bytes);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

quint16 bigEndian16(const char *bytes)
{
    const auto *u = reinterpret_cast<const unsigned char *>(bytes);
    return quint16((u[0] << 8) | u[1]);
}

// PNG: the signature, then the IHDR chunk with width, height, bit depth and colour type.
bool readPng(const QByteArray &head, ArtworkFacts &facts)
{
    // The 8 signature bytes, a 4-byte chunk length and "IHDR" put the width at 16, the height at
    // 20 and the colour type at 25, hence at least 26 bytes.
    if (!head.startsWith("\x89PNG\r\n\x1a\n") || head.size() < 26 || head.mid(12, 4) != "IHDR")
        return false;
    facts.format = "png";
    facts.size = QSize(int(bigEndian32(head.constData() + 16)), int(bigEndian32(head.constData() + 20)));
    const int colourType = static_cast<unsigned char>(head.at(25));
    facts.alpha = colourType == 4 || colourType == 6;
    // Type 3 is a palette, whose entries are RGB.
    facts.rgb = colourType == 2 || colourType == 3 || colourType == 6;
    return true;
}

// JPEG: markers after SOI, each with its length, up to a start-of-frame marker that gives the
// height, width and number of components. Bounded: a file that never says is left unsized.
bool readJpeg(QFile &file, ArtworkFacts &facts)
{
    // Reading the head for PNG has moved the position.
    file.seek(0);
    const QByteArray soi = file.read(2);
    if (soi != "\xff\xd8")
        return false;
    facts.format = "jpeg";
    for (int segment = 0; segment < 1000; ++segment) {
        const QByteArray marker = file.read(4);
        if (marker.size() < 4 || static_cast<unsigned char>(marker.at(0)) != 0xff)
            return true;
        const int type = static_cast<unsigned char>(marker.at(1));
        const int length = bigEndian16(marker.constData() + 2);
        // C4, C8 and CC lie in the same range but start no frame.
        const bool startOfFrame = type >= 0xc0 && type <= 0xcf && type != 0xc4 && type != 0xc8 && type != 0xcc;
        if (startOfFrame) {
            const QByteArray frame = file.read(6);
            if (frame.size() < 6)
                return true;
            // Byte 0 is the sample precision; the height comes before the width.
            facts.size = QSize(bigEndian16(frame.constData() + 3), bigEndian16(frame.constData() + 1));
            const int components = static_cast<unsigned char>(frame.at(5));
            facts.rgb = components == 3;
            return true;
        }
        // The length counts its own two bytes, already read: 16 leaves 14 to skip. Less than 2
        // would step backwards.
        if (length < 2 || !file.seek(file.pos() + length - 2))
            return true;
    }
    return true;
}

} // namespace

ArtworkFacts ArtworkFile::read(const QString &path)
{
    ArtworkFacts facts;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        facts.error = tr("Cannot read the artwork %1: %2")
                          .arg(QDir::toNativeSeparators(path),
                               QFileInfo::exists(path) ? file.errorString() : tr("there is no such file"));
        return facts;
    }
    facts.readable = true;
    facts.bytes = file.size();
    const QByteArray head = file.read(64);
    if (!readPng(head, facts))
        readJpeg(file, facts);
    return facts;
}

QStringList ArtworkFile::problems(const ArtworkFacts &facts)
{
    QStringList problems = ArtworkRules::problems(facts.format, facts.size);
    if (facts.format == "png" || facts.format == "jpeg") {
        if (facts.alpha)
            problems << tr("The picture has an alpha channel (transparency); directories ask for RGB without one.");
        else if (!facts.rgb)
            problems << tr("The picture is not in RGB colours (grey or CMYK); directories ask for RGB.");
    }
    // The size shown is rounded up, so 524289 bytes appear as 513 KB rather than as the permitted
    // 512.
    if (facts.bytes > kMaxBytes)
        problems << tr("The picture is %1 KB; directories ask for at most %2 KB.")
                        .arg((facts.bytes + 1023) / 1024)
                        .arg(kMaxBytes / 1024);
    return problems;
}
