/*
 * Reads and writes the user's settings through one QSettings object and seals passwords with
 * libsodium's secretbox under a key kept in a separate file. Texts and flags pass only a type
 * check; passwords also need readKey() or keyForWriting() before openProtected() or
 * setProtectedText() can do its work. Failures are collected in members instead of thrown:
 * m_protectedValueLost on reading, m_keyWriteFailed on writing, m_keyNotice for the state of the
 * key file. Setters change only QSettings' pending state, so a caller ends with sync() to learn
 * whether the values were written.
 */
#include "core/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sodium.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A protected value: format byte, nonce, then the secretbox (MAC + encrypted UTF-8 text).
constexpr char kProtectedFormat = 1;
// With libsodium's 24-byte nonce this is 25, the offset at which the secretbox begins.
constexpr qsizetype kHeaderSize = 1 + crypto_secretbox_NONCEBYTES;

bool sodiumReady()
{
    // sodium_init() returns 1 when the library was already initialised, so only a negative result
    // is a failure. The static runs it once and remembers the outcome.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The settings file keeps every scalar as text, so a number written in this run (still in
// QSettings' cache) counts as text too; lists and byte strings do not.
bool isText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool writeAll(int fd, const char *data, size_t size)
{
    // write() may take fewer bytes than offered: if 20 of 32 go out, the next round offers the
    // remaining 12.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Creates the key file with a fresh random key, readable by the user only from its first
// byte on. Another process that created a key first wins; its key is then used.
bool createKeyFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray target = QFile::encodeName(path);
    // The process id keeps the temporary files of two running processes apart, and O_EXCL below
    // makes open() fail if the name exists after all.
    const QByteArray temp = target + ".new" + QByteArray::number(qint64(::getpid()));
    ::unlink(temp.constData());
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(key);
    // fsync() comes before the file gets its final name, so a crash cannot leave a key file whose
    // content never reached the disk.
    const bool written = writeAll(fd, reinterpret_cast<const char *>(key), sizeof key) && ::fsync(fd) == 0;
    sodium_memzero(key, sizeof key);
    ::close(fd);
    bool placed = false;
    if (written) {
        // A damaged key file is replaced; its values cannot be decrypted any more anyway.
        placed = ::rename(temp.constData(), target.constData()) == 0;
    }
    ::unlink(temp.constData());
    return placed;
}

// A process that holds passwords writes no core dump: a crash during an upload would
// otherwise leave copies of them on the disk.
void keepSecretsOutOfDumps()
{
    static const bool done = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    Q_UNUSED(done);
}

} // namespace

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("quillmoor"),
                                             QStringLiteral("marrowby")))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}

// The key's path follows the settings file: "marrowby.conf" gives "marrowby.key" in the same
// folder.
QString SettingsStore::keyFileName() const
{
    const QFileInfo settingsFile(m_settings->fileName());
    return settingsFile.absoluteDir().filePath(settingsFile.completeBaseName() + QStringLiteral(".key"));
}

QString SettingsStore::text(const QString &name) const
{
    const QVariant value = m_settings->value(name);
    return isText(value) ? value.toString() : QString();
}

bool SettingsStore::textReadable(const QString &name) const
{
    const QVariant value = m_settings->value(name);
    return !value.isValid() || isText(value);
}

// Goes through the text form because the file returns numbers as strings. "1" and " 5 " give true
// and "0" gives false, while "yes" and "3000000000" (beyond 32 bits) give nullopt.
std::optional<bool> SettingsStore::flag(const QString &name) const
{
    const QVariant value = m_settings->value(name);
    if (!isText(value))
        return std::nullopt;
    bool isInteger = false;
    const qint64 number = value.toString().trimmed().toLongLong(&isInteger);
    if (!isInteger || number < INT32_MIN || number > INT32_MAX)
        return std::nullopt;
    return number != 0;
}

bool SettingsStore::protectedTextReadable(const QString &name) const
{
    const QVariant value = m_settings->value(name);
    return !value.isValid() || value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

std::optional<QByteArray> SettingsStore::readKey() const
{
    keepSecretsOutOfDumps();
    const QString path = keyFileName();
    // Never through a link: it could lead to a key someone else controls.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    // A file that cannot be opened, such as one not created yet, gives nullopt without a notice;
    // only a link is reported. O_NONBLOCK above keeps open() from hanging when the path is a pipe,
    // which the type check below then refuses.
    if (fd < 0) {
        if (errno == ELOOP)
            m_keyNotice = tr("The key file %1 is a link and was not used.").arg(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    struct stat info = {};
    std::optional<QByteArray> key;
    // The checks use the open descriptor, not the path, so they describe the very file that is
    // read afterwards even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_keyNotice = tr("The key file %1 is not a plain file and was not used.").arg(QDir::toNativeSeparators(path));
    } else if (info.st_uid != ::geteuid()) {
        m_keyNotice =
            tr("The key file %1 belongs to another user and was not used.").arg(QDir::toNativeSeparators(path));
    } else {
        // Any group or other bit counts: mode 0644 leaves 0044 here and is changed to 0600, while
        // 0600 leaves 0 and passes.
        if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
            const bool repaired = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
            // Saved at once, since the calls that build the message may change errno.
            const int reason = errno;
            m_keyNotice = repaired
                              ? tr("The key file %1 could be read by other users; now only you can read it.")
                                    .arg(QDir::toNativeSeparators(path))
                              : tr("The key file %1 can be read by other users: %2.")
                                    .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(reason)));
        }
        // One byte more than a key is requested so that an overlong file shows: with 32-byte keys,
        // a 40-byte file yields 33 bytes and is refused, as is a shorter one.
        QByteArray bytes(crypto_secretbox_KEYBYTES + 1, Qt::Uninitialized);
        const ssize_t got = ::read(fd, bytes.data(), size_t(bytes.size()));
        if (got == ssize_t(crypto_secretbox_KEYBYTES)) {
            bytes.truncate(got);
            key = bytes;
        }
        // The non-const data() detaches `bytes` from `key`, which shares its buffer after the
        // assignment, so the wipe leaves the returned key intact.
        sodium_memzero(bytes.data(), size_t(bytes.size()));
    }
    ::close(fd);
    return key;
}

// Uses the existing key where readKey() accepts one, so that values sealed earlier stay readable.
// A new key is read back through readKey() and thus passes the same checks.
std::optional<QByteArray> SettingsStore::keyForWriting()
{
    if (std::optional<QByteArray> key = readKey())
        return key;
    if (!createKeyFile(keyFileName()))
        return std::nullopt;
    return readKey();
}

QString SettingsStore::protectedText(const QString &name)
{
    const QVariant value = m_settings->value(name);
    if (!value.isValid())
        return QString();
    if (value.typeId() == QMetaType::QString) {
        // Stored before passwords were protected: use it and protect it from now on.
        const QString plain = value.toString();
        // The sealed value replaces the plain one only once sync() writes it. If no key can be
        // had, the stored text stays as it is and is still returned here, and the next sync()
        // reports false.
        setProtectedText(name, plain);
        return plain;
    }
    // An existing value of another type, or an unusable libsodium, counts as a lost password,
    // unlike an absent value, which is simply "".
    if (value.typeId() != QMetaType::QByteArray || !sodiumReady()) {
        m_protectedValueLost = true;
        return QString();
    }
    // An empty byte string stands for no password and does not set the lost flag.
    const QByteArray stored = value.toByteArray();
    if (stored.isEmpty())
        return QString();
    const std::optional<QByteArray> key = readKey();
    std::optional<QString> plain = key ? openProtected(stored, *key) : std::nullopt;
    if (!plain) {
        m_protectedValueLost = true;
        return QString();
    }
    return *plain;
}

std::optional<QString> SettingsStore::openProtected(const QByteArray &stored, const QByteArray &key)
{
    keepSecretsOutOfDumps();
    // The size check must precede the pointer arithmetic below. The smallest valid value is 25
    // header bytes plus a 16-byte MAC, 41 in all, which is a sealed empty text.
    if (!sodiumReady() || key.size() != qsizetype(crypto_secretbox_KEYBYTES)
        || stored.size() < kHeaderSize + qsizetype(crypto_secretbox_MACBYTES) || stored.at(0) != kProtectedFormat)
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(stored.constData() + 1);
    const auto *box = reinterpret_cast<const unsigned char *>(stored.constData() + kHeaderSize);
    const qsizetype boxSize = stored.size() - kHeaderSize;
    QByteArray plain(boxSize - qsizetype(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    // The MAC is verified as part of opening, so a wrong key or a changed byte in nonce or box
    // gives a failure and not garbled text.
    const bool opened =
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), box, quint64(boxSize), nonce,
                                   reinterpret_cast<const unsigned char *>(key.constData()))
        == 0;
    if (!opened)
        return std::nullopt;
    const QString result = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), size_t(plain.size()));
    return result;
}

void SettingsStore::setText(const QString &name, const QString &value)
{
    m_settings->setValue(name, value);
}

void SettingsStore::setFlag(const QString &name, bool value)
{
    m_settings->setValue(name, value ? 1 : 0);
}

void SettingsStore::setProtectedText(const QString &name, const QString &value)
{
    // keyForWriting() may create the key file, so saving the first password also brings the key
    // into being.
    const std::optional<QByteArray> key = sodiumReady() ? keyForWriting() : std::nullopt;
    if (!key) {
        // Never fall back to storing the password in the clear.
        m_keyWriteFailed = true;
        return;
    }
    QByteArray plain = value.toUtf8();
    // For the password "abc" this is 25 + 16 + 3 = 44 bytes.
    QByteArray stored(kHeaderSize + qsizetype(crypto_secretbox_MACBYTES) + plain.size(), Qt::Uninitialized);
    stored[0] = kProtectedFormat;
    auto *nonce = reinterpret_cast<unsigned char *>(stored.data() + 1);
    // Each call draws a new nonce, because a nonce must not be used twice with one key. Saving the
    // same password again therefore gives different bytes.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(reinterpret_cast<unsigned char *>(stored.data() + kHeaderSize),
                          reinterpret_cast<const unsigned char *>(plain.constData()), quint64(plain.size()), nonce,
                          reinterpret_cast<const unsigned char *>(key->constData()));
    sodium_memzero(plain.data(), size_t(plain.size()));
    m_settings->setValue(name, stored);
}

bool SettingsStore::sync()
{
    m_settings->sync();
    // A key failure in setProtectedText() leaves QSettings without any error of its own, so it has
    // to be added here.
    const bool ok = !m_keyWriteFailed && m_settings->status() == QSettings::NoError && m_settings->isWritable();
    // The failure is reported once; the next sync() judges only what was set after this one.
    m_keyWriteFailed = false;
    return ok;
}
