#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>
#include <QTranslator>

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

// Notes every text the program looks up while it exists, answering none itself, so that a test
// can ask afterwards which of them the shipped German message files lack. Made after the
// language is chosen, it is installed last and so asked first.
class LookupRecorder : public QTranslator
{
public:
    LookupRecorder() { QCoreApplication::installTranslator(this); }
    ~LookupRecorder() override { QCoreApplication::removeTranslator(this); }

    using Lookup = std::tuple<QByteArray, QByteArray, QByteArray, bool>; // context, source, comment, plural

    QString translate(const char *context, const char *source, const char *disambiguation, int n) const override
    {
        const QMutexLocker lock(&m_mutex);
        m_lookups.insert({QByteArray(context), QByteArray(source), QByteArray(disambiguation), n >= 0});
        return QString();
    }
    bool isEmpty() const override { return false; }

    int lookups() const
    {
        const QMutexLocker lock(&m_mutex);
        return int(m_lookups.size());
    }

    // "context: source" of each text looked up that no German message file holds. Qt's own
    // classes are left to Qt's message files.
    QStringList withoutGerman() const
    {
        std::vector<std::unique_ptr<QTranslator>> german;
        const QDir folder(QStringLiteral(TALLOWMERE_BUILD_APP_DIR "/translations"));
        QStringList files;
        for (const QString &name : folder.entryList({QStringLiteral("*_de.qm")}, QDir::Files))
            files << folder.filePath(name);
        files << QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm");
        for (const QString &file : std::as_const(files)) {
            auto translator = std::make_unique<QTranslator>();
            if (translator->load(file))
                german.push_back(std::move(translator));
        }
        static const QRegularExpression qtClass(QStringLiteral("^Q[A-Z]"));
        QStringList missing;
        const QMutexLocker lock(&m_mutex);
        for (const auto &[context, source, disambiguation, plural] : m_lookups) {
            if (source.isEmpty() || qtClass.match(QString::fromLatin1(context)).hasMatch())
                continue;
            const bool held = std::any_of(german.begin(), german.end(), [&](const auto &translator) {
                return !translator
                            ->translate(context.constData(), source.constData(),
                                        disambiguation.isEmpty() ? nullptr : disambiguation.constData(),
                                        plural ? 2 : -1)
                            .isNull();
            });
            if (!held)
                missing << QStringLiteral("%1: %2").arg(QString::fromUtf8(context), QString::fromUtf8(source));
        }
        return missing;
    }

private:
    mutable QMutex m_mutex;
    mutable std::set<Lookup> m_lookups;
};
