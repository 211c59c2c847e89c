#include "ChannelDocumentFile.h"

#include "ChannelTree.h"
#include "common/SaveFileCommit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>

#include <cstring>

namespace {

constexpr qint64 kChunk = 64 * 1024;
constexpr qsizetype kSharedTextLength = 16;

// Buffered little-endian output; records are appended to a chunk that is flushed when full.
class RecordWriter
{
public:
    explicit RecordWriter(QIODevice *device) : m_device(device) { m_buffer.reserve(kChunk + 1024); }

    void int32(qint32 value)
    {
        const quint32 v = quint32(value);
        const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
        m_buffer.append(bytes, 4);
        flushIfFull();
    }

    void bytes(const char *data, qsizetype size)
    {
        m_buffer.append(data, size);
        flushIfFull();
    }

    bool finish()
    {
        flush();
        return m_ok;
    }

private:
    void flushIfFull()
    {
        if (m_buffer.size() >= kChunk)
            flush();
    }
    void flush()
    {
        if (m_ok && !m_buffer.isEmpty() && m_device->write(m_buffer) != m_buffer.size())
            m_ok = false;
        m_buffer.resize(0); // keeps the capacity for the next chunk
    }

    QIODevice *m_device;
    QByteArray m_buffer;
    bool m_ok = true;
};

// Buffered input that knows how many bytes can still come (when the device can tell), so
// that no count or length from the file is trusted beyond what is really there.
class RecordReader
{
public:
    explicit RecordReader(QIODevice *device) : m_device(device), m_buffer(size_t(kChunk))
    {
        if (!device->isSequential())
            m_remaining = device->size() - device->pos();
    }

    // Bytes still to come; -1 when the device cannot tell.
    qint64 remaining() const { return m_remaining; }

    bool int32(qint32 &value)
    {
        unsigned char raw[4];
        if (!read(reinterpret_cast<char *>(raw), 4))
            return false;
        value = qint32(quint32(raw[0]) | (quint32(raw[1]) << 8) | (quint32(raw[2]) << 16) | (quint32(raw[3]) << 24));
        return true;
    }

    bool bytes(qint32 size, QByteArray &out)
    {
        out.clear();
        if (size <= 0)
            return true;
        if (m_remaining >= 0 && size > m_remaining)
            return false;
        if (m_remaining >= 0) {
            out.resize(size);
            return read(out.data(), size);
        }
        // Unknown length: grow with the bytes that really arrive.
        qint64 left = size;
        char chunk[4096];
        while (left > 0) {
            const qint64 n = std::min<qint64>(left, sizeof chunk);
            if (!read(chunk, n))
                return false;
            out.append(chunk, n);
            left -= n;
        }
        return true;
    }

private:
    bool read(char *target, qint64 size)
    {
        while (size > 0) {
            if (m_pos == m_end && !refill())
                return false;
            const qint64 n = std::min<qint64>(size, m_end - m_pos);
            std::memcpy(target, m_buffer.data() + m_pos, size_t(n));
            m_pos += n;
            target += n;
            size -= n;
            if (m_remaining >= 0)
                m_remaining -= n;
        }
        return true;
    }

    bool refill()
    {
        m_pos = 0;
        m_end = m_device->read(m_buffer.data(), kChunk);
        if (m_end <= 0) {
            m_end = 0;
            return false;
        }
        return true;
    }

    QIODevice *m_device;
    qint64 m_remaining = -1;
    std::vector<char> m_buffer;
    qint64 m_pos = 0;
    qint64 m_end = 0;
};

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString ChannelDocumentFile::damagedMessage(const QString &path)
{
    return QCoreApplication::translate("ChannelDocumentFile", "%1 is not a channel document or is damaged.")
        .arg(nativePath(path));
}

bool ChannelDocumentFile::SaveTreeToStream(const ChannelTree &tree, QIODevice *stream) const
{
    if (!stream)
        return true;
    RecordWriter out(stream);
    out.int32(tree.topLevelCount());
    tree.forEachNode([&](ChannelNode &node, int level) {
        const QByteArray &text = node.text();
        out.int32(qint32(text.size()));
        out.bytes(text.constData(), text.size());
        out.int32(level);
        out.int32(node.imageIndex());
        out.int32(node.stateIndex());
        out.int32(node.selectedIndex());

        qint32 dataSize = -1;
        if (OnRequestDataSize)
            OnRequestDataSize(node, dataSize);
        if (!node.data())
            dataSize = -1;
        out.int32(dataSize);
        if (dataSize > 0) {
            QByteArray block = node.data()->left(dataSize);
            block.resize(dataSize, '\0');
            out.bytes(block.constData(), block.size());
        }
        out.int32(node.childCount());
    });
    return out.finish();
}

bool ChannelDocumentFile::LoadTreeFromStream(ChannelTree &tree, QIODevice *stream, QString *error,
                                             const QString &sourceName) const
{
    tree.clear();
    if (!stream)
        return true;

    // Built apart from `tree`, so that a view attached to it sees one reset and never a
    // half-read document.
    ChannelTree loaded;
    RecordReader in(stream);
    auto fail = [&]() {
        if (error)
            *error = damagedMessage(sourceName);
        return false;
    };
    auto countFits = [&](qint32 count) {
        if (count < 0)
            return false;
        const qint64 left = in.remaining();
        return left < 0 || qint64(count) <= left / kMinRecordSize;
    };

    qint32 topCount = 0;
    if (!in.int32(topCount) || !countFits(topCount))
        return fail();
    loaded.reserveChildren(nullptr, topCount);

    struct Frame
    {
        ChannelNode *parent;
        qint32 left;
    };
    std::vector<Frame> frames{{nullptr, topCount}};
    // Element names repeat in every item; short texts share one buffer instead of each
    // taking an allocation of its own.
    QSet<QByteArray> shortTexts;
    QByteArray text;
    QByteArray data;
    while (!frames.empty()) {
        if (frames.back().left == 0) {
            frames.pop_back();
            continue;
        }
        --frames.back().left;
        ChannelNode *parent = frames.back().parent;

        qint32 length = 0, level = 0, image = 0, state = 0, selected = 0, dataSize = 0, childCount = 0;
        if (!in.int32(length) || !in.bytes(length, text) || !in.int32(level) || !in.int32(image) || !in.int32(state)
            || !in.int32(selected) || !in.int32(dataSize) || !in.bytes(dataSize, data) || !in.int32(childCount)
            || !countFits(childCount)) {
            return fail();
        }

        // The level only decides whether a record becomes a top-level node; nesting follows
        // from the child counts.
        if (text.size() <= kSharedTextLength && !text.isEmpty())
            text = *shortTexts.insert(text);
        ChannelNode *node = loaded.appendNode(level <= 0 ? nullptr : parent, text, image);
        loaded.setStateIndex(node, state);
        loaded.setSelectedIndex(node, selected);
        if (dataSize > 0)
            loaded.setData(node, data);
        if (OnNodeLoaded)
            OnNodeLoaded(*node);

        if (childCount > 0) {
            if (int(frames.size()) > kMaxDepth)
                return fail();
            loaded.reserveChildren(node, childCount); // bounded by the bytes left, checked above
            frames.push_back({node, childCount});
        }
    }
    tree.takeFrom(loaded);
    return true;
}

bool ChannelDocumentFile::SaveTreeToFile(const ChannelTree &tree, const QString &path, QString *error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QCoreApplication::translate("ChannelDocumentFile", "Cannot write file %1:\n%2.")
                         .arg(nativePath(path), file.errorString());
        return false;
    }
    if (!SaveTreeToStream(tree, &file) || !commitSaveFile(file)) {
        if (error)
            *error = QCoreApplication::translate("ChannelDocumentFile", "Cannot write file %1:\n%2.")
                         .arg(nativePath(path), file.errorString());
        file.cancelWriting();
        return false;
    }
    return true;
}

bool ChannelDocumentFile::LoadTreeFromFile(ChannelTree &tree, const QString &path, QString *error) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tree.clear();
        if (error)
            *error = QCoreApplication::translate("ChannelDocumentFile", "Cannot open file %1:\n%2.")
                         .arg(nativePath(path), file.errorString());
        return false;
    }
    return LoadTreeFromStream(tree, &file, error, path);
}
