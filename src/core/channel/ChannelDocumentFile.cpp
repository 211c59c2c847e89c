#include "core/channel/ChannelDocumentFile.h"

#include "core/channel/ChannelDataBlock.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/ChannelTreeCheck.h"
#include "core/common/PageHints.h"
#include "core/common/SaveFileCommit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr qint64 kChunk = 64 * 1024;
// Texts up to this long are packed into shared blocks while loading. The blocks double from
// the first size (a small document stays small) up to the largest.
constexpr qsizetype kPackedTextLength = 1024;
constexpr qsizetype kFirstTextBlock = 4 * 1024;
constexpr qsizetype kLargestTextBlock = 1024 * 1024;
constexpr qsizetype kPrefaultTextBlock = 64 * 1024;
// Documents up to this size keep all their short texts in one block.
constexpr qint64 kMostForOneTextBlock = 256 * 1024 * 1024;

// Buffered little-endian output; records are appended to a chunk that is flushed when full.
// A plain array: appending four bytes at a time to a QByteArray costs more than the bytes.
class RecordWriter
{
public:
    explicit RecordWriter(QIODevice *device) : m_device(device), m_buffer(new char[kChunk]) {}

    void int32(qint32 value)
    {
        if (kChunk - m_used < 4)
            flush();
        const quint32 v = quint32(value);
        char *at = m_buffer.get() + m_used;
        at[0] = char(v & 0xFF);
        at[1] = char((v >> 8) & 0xFF);
        at[2] = char((v >> 16) & 0xFF);
        at[3] = char((v >> 24) & 0xFF);
        m_used += 4;
    }

    void bytes(const char *data, qsizetype size)
    {
        while (size > 0) {
            if (m_used == kChunk)
                flush();
            const qsizetype piece = std::min<qsizetype>(size, kChunk - m_used);
            std::memcpy(m_buffer.get() + m_used, data, size_t(piece));
            m_used += piece;
            data += piece;
            size -= piece;
        }
    }

    bool finish()
    {
        flush();
        return m_ok;
    }

private:
    void flush()
    {
        if (m_ok && m_used > 0 && m_device->write(m_buffer.get(), m_used) != m_used)
            m_ok = false;
        m_used = 0;
    }

    QIODevice *m_device;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_used = 0;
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

    // The next `size` bytes (none when `size` <= 0), valid until the next read. They are
    // looked at in place when the buffer holds them all; otherwise gathered in a scratch
    // buffer that grows only with the bytes that really arrive.
    bool bytes(qint32 size, QByteArrayView &out)
    {
        out = {};
        if (size <= 0)
            return true;
        if (m_remaining >= 0 && size > m_remaining)
            return false;
        if (m_end - m_pos >= size) {
            out = QByteArrayView(m_buffer.data() + m_pos, size);
            m_pos += size;
            if (m_remaining >= 0)
                m_remaining -= size;
            return true;
        }
        m_scratch.clear();
        qint64 left = size;
        while (left > 0) {
            const qint64 n = std::min<qint64>(left, kChunk);
            const size_t at = m_scratch.size();
            m_scratch.resize(at + size_t(n));
            if (!read(m_scratch.data() + at, n))
                return false;
            left -= n;
        }
        out = QByteArrayView(m_scratch.data(), size);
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
    std::vector<char> m_scratch;
};

// Makes the texts of a document being read. Short texts are packed one after another into
// shared blocks: each is a QByteArray holding a reference to its block and pointing at its
// own bytes (NUL-terminated like any QByteArray), so a document of many short texts needs
// a few large allocations instead of one per text. A block is freed with its last text;
// changing a text copies it first while others share the block.
//
// A large document's texts all go into one block sized by the bytes left to read (the texts
// cannot take more), starting at a huge-page boundary inside it: filling fresh pages is most
// of what loading costs, and huge pages take one fault each. The block's unused parts are
// never touched, so they take no memory.
class TextPacker
{
public:
    // `bytesLeft`: the bytes still to be read, or -1 when the stream cannot tell.
    explicit TextPacker(qint64 bytesLeft) : m_bytesLeft(bytesLeft) {}

    QByteArray text(QByteArrayView bytes)
    {
        const qsizetype size = bytes.size();
        if (size == 0)
            return {};
        if (size > kPackedTextLength)
            return bytes.toByteArray();
        if (m_used + size + 1 > m_blockSize)
            newBlock();
        char *at = m_block.data() + m_used;
        std::memcpy(at, bytes.data(), size_t(size));
        at[size] = '\0';
        m_used += size + 1;
        m_block.d_ptr()->ref();
        return QByteArray(QByteArray::DataPointer(m_block.d_ptr(), at, size));
    }

private:
    void newBlock()
    {
        if (m_blockSize == 0 && m_bytesLeft >= qint64(kLargestTextBlock) && m_bytesLeft <= kMostForOneTextBlock) {
            m_blockSize = qsizetype(m_bytesLeft) + qsizetype(PageHints::kLargeBytes);
            m_block = QByteArray::DataPointer(QTypedArrayData<char>::allocate(m_blockSize));
            Q_CHECK_PTR(m_block.data());
            m_used = qsizetype(PageHints::preferHugePages(m_block.data(), size_t(m_blockSize)));
            return;
        }
        m_blockSize = m_blockSize == 0 ? kFirstTextBlock : std::min(m_blockSize * 2, kLargestTextBlock);
        m_block = QByteArray::DataPointer(QTypedArrayData<char>::allocate(m_blockSize));
        if (m_blockSize >= kPrefaultTextBlock)
            PageHints::prefault(m_block.data(), size_t(m_blockSize));
        m_used = 0;
    }

    qint64 m_bytesLeft;
    QByteArray::DataPointer m_block;
    qsizetype m_blockSize = 0;
    qsizetype m_used = 0;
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
    return ChannelTreeCheck::documentProblem(tree).isEmpty() && writeTree(tree, stream);
}

bool ChannelDocumentFile::writeTree(const ChannelTree &tree, QIODevice *stream) const
{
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

        // A node's block is stored whole unless a handler asks for another size; nodes without
        // one (every node of a tree made in the editor) keep -1.
        const QByteArray *data = node.dataBlock();
        qint32 dataSize = data ? qint32(data->size()) : -1;
        if (OnRequestDataSize)
            OnRequestDataSize(node, dataSize);
        if (!data)
            dataSize = -1;
        out.int32(dataSize);
        if (dataSize > 0) {
            if (dataSize <= data->size()) {
                out.bytes(data->constData(), dataSize);
            } else {
                QByteArray block = *data;
                block.resize(dataSize, '\0');
                out.bytes(block.constData(), block.size());
            }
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
    TextPacker texts(in.remaining());
    QByteArrayView bytes; // valid until the next read
    while (!frames.empty()) {
        if (frames.back().left == 0) {
            frames.pop_back();
            continue;
        }
        --frames.back().left;
        ChannelNode *parent = frames.back().parent;

        qint32 length = 0, level = 0, image = 0, state = 0, selected = 0, dataSize = 0, childCount = 0;
        if (!in.int32(length) || !in.bytes(length, bytes))
            return fail();
        const QByteArray text = texts.text(bytes);
        if (!in.int32(level) || !in.int32(image) || !in.int32(state) || !in.int32(selected) || !in.int32(dataSize)
            || !in.bytes(dataSize, bytes))
            return fail();
        // A block of this program's layout must hold together; any other block is kept as it is.
        if (dataSize > 0 && ChannelDataBlock::decode(bytes, nullptr) == ChannelDataBlock::Kind::Damaged)
            return fail();
        const QByteArray data = bytes.toByteArray();
        if (!in.int32(childCount) || !countFits(childCount))
            return fail();

        // The level only decides whether a record becomes a top-level node; nesting follows
        // from the child counts.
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
    // A document its own reader would refuse is never written: the one on disk stays readable.
    if (const QString problem = ChannelTreeCheck::documentProblem(tree); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QCoreApplication::translate("ChannelDocumentFile", "Cannot write file %1:\n%2.")
                         .arg(nativePath(path), file.errorString());
        return false;
    }
    if (!writeTree(tree, &file) || !commitSaveFile(file)) {
        if (error)
            *error = QCoreApplication::translate("ChannelDocumentFile", "Cannot write file %1:\n%2.")
                         .arg(nativePath(path), saveFileError(file));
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
