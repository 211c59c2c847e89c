#include "cli/CliOptions.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("CliOptions", text);
}

const QString kHelp = QStringLiteral("help");

} // namespace

CliOptions::CliOptions(const char *declared)
{
    const QStringList names = QString::fromLatin1(declared).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : names) {
        const QString name =
            word.endsWith(QLatin1Char('=')) || word.endsWith(QLatin1Char('+')) ? word.chopped(1) : word;
        if (word.endsWith(QLatin1Char('=')))
            m_once.append(name);
        else if (word.endsWith(QLatin1Char('+')))
            m_repeated.append(name);
        else
            m_flags.append(name);
        // No short options: a single-dash word never matches one, so the parser leaves it alone.
        if (name == word)
            m_parser.addOption(QCommandLineOption(name));
        else
            m_parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    }
    m_parser.addOption(QCommandLineOption(kHelp));
}

CliOptions::Kind CliOptions::kindOf(const QString &name) const
{
    if (m_once.contains(name))
        return Kind::Once;
    return m_repeated.contains(name) ? Kind::Repeated : Kind::Flag;
}

CliOptions::Outcome CliOptions::fault(const QString &message)
{
    m_fault = message;
    return Outcome::Fault;
}

CliOptions::Outcome CliOptions::parse(const QStringList &args)
{
    m_fault.clear();
    m_words.clear();
    // The parser's own verdict is not used: it accepts "--name=value" and "--", and it does
    // not say where a fault is. Its findings are placed on the words here, first one first.
    m_parser.parse(QStringList{QString()} + args);
    const QStringList unknownNames = m_parser.unknownOptionNames();
    QStringList seen;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &word = args.at(i);
        if (!word.startsWith(QLatin1String("--"))) {
            // The parser's positional list leaves single-dash words out: they count as words here.
            if (!m_wordsAllowed)
                return fault(tr("Unknown argument %1.").arg(word));
            m_words.append(word);
            continue;
        }
        const QString name = word.mid(2).section(QLatin1Char('='), 0, 0);
        if (word.size() == 2 || unknownNames.contains(name) || word.contains(QLatin1Char('='))) {
            // A command that reads its password from standard input says so to one who tries.
            if (name == QLatin1String("password") && m_flags.contains(QLatin1String("password-stdin")))
                return fault(tr("A password is never taken from the command line; use --password-stdin."));
            return fault(tr("Unknown option %1.").arg(word));
        }
        if (name == kHelp)
            return Outcome::Help;
        const Kind kind = kindOf(name);
        if (kind == Kind::Once && seen.contains(name))
            return fault(tr("Option %1 is given more than once.").arg(word));
        seen.append(name);
        if (kind != Kind::Flag) {
            if (i + 1 >= args.size())
                return fault(tr("Option %1 needs a value.").arg(word));
            ++i; // the next word is the value, as the parser takes it
        }
    }
    return Outcome::Parsed;
}

std::optional<QString> CliOptions::value(const QString &name) const
{
    const QStringList values = m_parser.values(name);
    if (values.isEmpty())
        return std::nullopt;
    return values.first();
}
