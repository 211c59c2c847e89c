#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Reads a local picture's kind and size with Qt's image reader (which the core does not link)
// and judges it by ArtworkRules.
class ArtworkProbe
{
    Q_DECLARE_TR_FUNCTIONS(ArtworkProbe)

public:
    // One sentence per problem; empty when the picture will do as a show's artwork.
    static QStringList problems(const QString &path);
};
