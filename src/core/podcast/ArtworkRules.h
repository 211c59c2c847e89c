#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QSize>
#include <QStringList>

// What podcast directories ask of a show's artwork: a JPEG or PNG picture, square, from 1400 to
// 3000 pixels a side. The picture itself is read by the window layer (the core does not decode
// images); this judges what was read.
class ArtworkRules
{
    Q_DECLARE_TR_FUNCTIONS(ArtworkRules)

public:
    static constexpr int kMinSide = 1400;
    static constexpr int kMaxSide = 3000;

    // `format` as an image reader names it ("jpeg", "png", ...). One sentence per broken rule;
    // empty when the picture will do.
    static QStringList problems(const QByteArray &format, const QSize &size);
};
