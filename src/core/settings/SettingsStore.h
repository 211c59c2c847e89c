#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <memory>
#include <optional>

class QSettings;

// Typed access to the user's settings ("quillmoor"/"marrowby" in Qt's per-user location).
// Open one for a single use, read or write, and let it go out of scope: nothing is cached
// between uses, so a value saved by one window is seen by the next window that opens.
//
// Passwords are kept as protected text: encrypted with a per-user key that lives in a file of
// its own beside the settings (readable by the user only), never in the settings file.
class SettingsStore
{
    Q_DECLARE_TR_FUNCTIONS(SettingsStore)

public:
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // Absent -> "". A value that is not a text (see textReadable) also reads as "".
    QString text(const QString &name) const;
    // False when the value exists but is not a text.
    bool textReadable(const QString &name) const;
    // nullopt when absent or not an integer; the caller then uses its default.
    std::optional<bool> flag(const QString &name) const;
    // The decrypted password. Absent or undecryptable -> "". A password still stored as plain
    // text is returned and at once written back protected.
    QString protectedText(const QString &name);
    // False when the value exists but is neither a protected value nor a plain text.
    bool protectedTextReadable(const QString &name) const;
    // True once a protected value of this store could not be decrypted (key file missing or
    // replaced, value damaged): the user has to enter the saved passwords again.
    bool protectedValueLost() const { return m_protectedValueLost; }
    // What was found wrong with the key file and done about it (a key readable by others is
    // made private; a link or another user's file is not used); empty when nothing was.
    QString keyNotice() const { return m_keyNotice; }

    void setText(const QString &name, const QString &value);
    void setFlag(const QString &name, bool value);
    void setProtectedText(const QString &name, const QString &value);

    // Decrypts a stored protected value with `key`; nullopt when it is damaged, foreign or
    // was sealed with another key.
    static std::optional<QString> openProtected(const QByteArray &stored, const QByteArray &key);

    // Writes pending changes; false when the settings (or the key file) could not be written.
    bool sync();

    // Where the settings and the key live (for messages and tests).
    QString fileName() const;
    QString keyFileName() const;

private:
    std::optional<QByteArray> readKey() const;
    std::optional<QByteArray> keyForWriting();

    std::unique_ptr<QSettings> m_settings;
    bool m_protectedValueLost = false;
    bool m_keyWriteFailed = false;
    mutable QString m_keyNotice;
};
