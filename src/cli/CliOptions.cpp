#include "cli/CliOptions.h"

CliOptions::CliOptions(const QStringList &valueOptions, const QStringList &flagOptions) : m_valueOptions(valueOptions)
{
    // No short options: a single-dash word never matches one, so the parser leaves it alone.
    for (const QString &name : valueOptions)
        m_parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    for (const QString &name : flagOptions)
        m_parser.addOption(QCommandLineOption(name));
}

bool CliOptions::parse(const QStringList &args)
{
    m_fault.reset();
    m_words.clear();
    // The parser's own verdict is not used: it accepts "--name=value" and "--", and it does
    // not say where a fault is. Its findings are placed on the words here, first one first.
    m_parser.parse(QStringList{QString()} + args);
    const QStringList unknownNames = m_parser.unknownOptionNames();
    const auto faultAt = [this](Fault::Kind kind, const QString &word, const QString &name = {}) {
        m_fault = Fault{kind, word, name};
        return false;
    };
    bool isValue = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &word = args.at(i);
        if (isValue) {
            // The word after a value option is its value, as the parser takes it.
            isValue = false;
            continue;
        }
        if (!word.startsWith(QLatin1String("--"))) {
            // The parser's positional list leaves single-dash words out: they count as words here.
            if (!m_wordsAllowed)
                return faultAt(Fault::Kind::UnexpectedWord, word);
            m_words.append(word);
            continue;
        }
        const QString name = word.mid(2).section(QLatin1Char('='), 0, 0);
        if (word.size() == 2 || unknownNames.contains(name) || word.contains(QLatin1Char('=')))
            return faultAt(Fault::Kind::UnknownOption, word, name);
        if (m_valueOptions.contains(name)) {
            if (i + 1 >= args.size())
                return faultAt(Fault::Kind::MissingValue, word, name);
            isValue = true;
        }
    }
    return true;
}

std::optional<QString> CliOptions::value(const QString &name) const
{
    const QStringList values = m_parser.values(name);
    if (values.isEmpty())
        return std::nullopt;
    return values.last();
}
