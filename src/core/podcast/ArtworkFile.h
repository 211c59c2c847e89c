#pragma once

#include <QCoreApplication>
#include <QSize>
#include <QString>

// What a show's artwork file says in its header: enough to judge it as podcast directories do,
// without decoding the picture (the core links no image library).
struct ArtworkFacts
{
    bool readable = false;
    QString error;      // names the file and the reason when not readable
    QByteArray format;  // "jpeg", "png", or empty for anything else
    QSize size;         // pixels; invalid when the header does not say
    bool alpha = false; // has an alpha channel (PNG colour types 4 and 6)
    bool rgb = false;   // three colour channels (not grey, not CMYK)
    qint64 bytes = 0;
};

class ArtworkFile
{
    Q_DECLARE_TR_FUNCTIONS(ArtworkFile)

public:
    static constexpr qint64 kMaxBytes = 512 * 1024; // directories ask for no more

    static ArtworkFacts read(const QString &path);
    // One sentence per rule the picture breaks (format, square, 1400-3000 px, RGB without alpha,
    // at most 512 KB); empty when it will do.
    static QStringList problems(const ArtworkFacts &facts);
};
