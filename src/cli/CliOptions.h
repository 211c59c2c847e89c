#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

// One command's options, read by QCommandLineParser: "--name VALUE" options (the value is the
// next word, whatever it looks like), bare "--flag"s, and the other words. Every word that
// starts with "--" must be a known option given on its own: "--name=value" and a bare "--" are
// unknown options. A word starting with a single dash is an ordinary word.
class CliOptions
{
public:
    // What is wrong with a command line: the first fault by position.
    struct Fault
    {
        enum class Kind {
            UnknownOption,  // `word` is not an option of the command; `name` is it without "--" and "=..."
            MissingValue,   // the option `word` ends the command line
            UnexpectedWord, // `word` is an ordinary word where the command takes none
        };
        Kind kind;
        QString word;
        QString name;
    };

    // Names are given without the leading "--".
    CliOptions(const QStringList &valueOptions, const QStringList &flagOptions);

    // Ordinary words are faults too unless `wordsAllowed`.
    void setWordsAllowed(bool wordsAllowed) { m_wordsAllowed = wordsAllowed; }

    // False when the command line has a fault (see fault()).
    bool parse(const QStringList &args);
    const Fault &fault() const { return *m_fault; }

    bool isSet(const QString &name) const { return m_parser.isSet(name); }
    // The last value given for the option.
    std::optional<QString> value(const QString &name) const;
    const QStringList &words() const { return m_words; }

private:
    QCommandLineParser m_parser;
    QStringList m_valueOptions;
    bool m_wordsAllowed = true;
    std::optional<Fault> m_fault;
    QStringList m_words;
};
