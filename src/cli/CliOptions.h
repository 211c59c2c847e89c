#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

// One command's options, read by QCommandLineParser. A command names its options in one line,
// `declared`: "name=" takes a value once, "name+" takes a value each time it is given, "name" is a
// bare flag ("table= format= item+ force"). "--name VALUE" takes the next word as the value,
// whatever it looks like. Every other word that starts with "--" must be a known option given on
// its own: "--name=value" and a bare "--" are unknown options. A word starting with a single
// dash is an ordinary word. "--help" is every command's option.
class CliOptions
{
public:
    enum class Outcome {
        Parsed,
        Help,  // "--help" came before any fault
        Fault, // see faultMessage()
    };

    explicit CliOptions(const char *declared);

    // Ordinary words are faults too unless `wordsAllowed`.
    void setWordsAllowed(bool wordsAllowed) { m_wordsAllowed = wordsAllowed; }

    // Finds the first fault by position.
    Outcome parse(const QStringList &args);
    // The fault in one line: the option or word named.
    const QString &faultMessage() const { return m_fault; }

    bool isSet(const QString &name) const { return m_parser.isSet(name); }
    std::optional<QString> value(const QString &name) const;
    // Every value of a repeatable option, in the order given.
    QStringList values(const QString &name) const { return m_parser.values(name); }
    // The ordinary words, in order.
    const QStringList &words() const { return m_words; }

private:
    enum class Kind { Flag, Once, Repeated };
    Kind kindOf(const QString &name) const;
    Outcome fault(const QString &message);

    QCommandLineParser m_parser;
    QStringList m_flags;
    QStringList m_once;
    QStringList m_repeated;
    bool m_wordsAllowed = true;
    QString m_fault;
    QStringList m_words;
};
