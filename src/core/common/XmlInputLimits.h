#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// A cheap look at an XML document before a parser reads it, for what would make the parser
// take minutes or gigabytes while the document stays small:
// - entities declared in the document's own type declaration and referenced many times
//   (one 4,000-character entity referenced 75,000 times in 300 KB gives 300 million
//   characters); Qt bounds each expansion, not their sum;
// - elements with very many attributes: the parser compares each new attribute with every
//   earlier one of its element (100,000 attributes in 1 MB took 25 s).
class XmlInputLimits
{
    Q_DECLARE_TR_FUNCTIONS(XmlInputLimits)

public:
    static constexpr qint64 kMaxAttributes = 1000; // on one element
    // Attribute comparisons a document may make in all (the sum over its elements of the
    // square of their attribute counts).
    static constexpr qint64 kMaxAttributePairs = qint64(1) << 26;
    // Characters all entity references of a document may expand to: four times the document's
    // size, at least 1 MiB, at most 64 MiB.
    static qint64 maxExpansion(qint64 documentSize);

    struct Estimate
    {
        qint64 expansion = 0;      // characters the declared entities expand to in all
        qint64 mostAttributes = 0; // on one element
        qint64 attributePairs = 0;
        bool parameterEntities = false; // referenced in the type declaration
    };
    // Counted from the markup alone: comments, CDATA sections and processing instructions are
    // skipped, every reference to a declared entity counts with its full expansion.
    static Estimate estimate(const QByteArray &document);

    // Empty when the document may be parsed; otherwise a message naming `sourceName` that says
    // why it is refused.
    static QString refusal(const QByteArray &document, const QString &sourceName);
};
