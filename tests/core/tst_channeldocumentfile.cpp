/*
 * Checks how a channel tree is written to its binary document format and read back, mostly by
 * comparing exact bytes. The helpers at the top build records by hand, save and load through
 * in-memory buffers and print a tree as lines, so that expected files do not depend on the writer
 * under test. The first groups of tests cover the layout, round trips and the attribute blocks
 * stored with nodes. Later ones feed damaged input, which must be refused with an empty tree left
 * behind, and failing files, where an existing document must survive. Large and damaged inputs
 * also go through a device without a known size, because a reader cannot compare counts with the
 * remaining bytes there.
 */
#include "FileSizeLimit.h"
#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelTree.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

namespace {

// Little-endian record pieces for hand-made files.
QByteArray le32(qint32 value)
{
    // The unsigned copy keeps the shifts well defined for negative values: -1 becomes FF FF FF FF,
    // and 33 becomes 21 00 00 00.
    const quint32 v = quint32(value);
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    return QByteArray(bytes, 4);
}

// Builds one node in file order: text length, text, level, image, two fixed fields, data size,
// data, child count. The child count comes last, behind the data, so a wrong data size also shifts
// where it is read. Nothing ties dataSize to data or childCount to the records that follow, which
// lets tests write sizes and counts that are untrue. The default size of -1 means that the node
// has no block.
QByteArray record(const QByteArray &text, qint32 level, qint32 childCount, qint32 image = 0, qint32 dataSize = -1,
                  const QByteArray &data = {})
{
    return le32(qint32(text.size())) + text + le32(level) + le32(image) + le32(-1) + le32(0) + le32(dataSize) + data
           + le32(childCount);
}

QByteArray saveToBytes(const ChannelTree &tree)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ChannelDocumentFile().SaveTreeToStream(tree, &buffer);
    return buffer.data();
}

// Loads from a device that knows its size. The fixed name matters to callers that check the
// message, because it is the document name the error text starts with.
bool loadFromBytes(ChannelTree &tree, const QByteArray &bytes, QString *error = nullptr)
{
    QBuffer buffer;
    // QBuffer ignores setData() once it is open, so the bytes have to go in first.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ChannelDocumentFile().LoadTreeFromStream(tree, &buffer, error, QStringLiteral("doc.rds"));
}

// Gives one line per node: a tab for each level, the text, a space and the image index, for
// example "\tTitle 0". State indexes and data blocks are left out, so a test that cares about
// those has to compare saved bytes instead.
QList<QByteArray> dumpTree(const ChannelTree &tree)
{
    QList<QByteArray> lines;
    tree.forEachNode([&](ChannelNode &node, int level) {
        lines << QByteArray(level, '\t') + node.text() + ' ' + QByteArray::number(node.imageIndex());
    });
    return lines;
}

// A device that cannot tell its size, like a pipe.
class PipeDevice : public QIODevice
{
public:
    // The members are initialised before the body runs, so the device is ready for reading as soon
    // as it is open.
    explicit PipeDevice(const QByteArray &bytes) : m_bytes(bytes) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    // Hands out at most what is left and moves the offset on. Once the bytes are used up n is 0,
    // so nothing is copied and 0 is returned.
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>(maxSize, m_bytes.size() - m_offset);
        memcpy(data, m_bytes.constData() + m_offset, size_t(n));
        m_offset += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_offset = 0;
};

} // namespace

// Qt Test runs each private slot as a test of its own; a slot with the suffix _data supplies the
// rows for the slot of the same name.
class TestChannelDocumentFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Pins the format with literal hex instead of record(), so a mistake shared by the helper and
    // the writer would still show. An empty tree is just a top-level count of zero.
    void byteLayout()
    {
        ChannelTree empty;
        QCOMPARE(saveToBytes(empty), QByteArray::fromHex("00000000"));

        ChannelTree one;
        one.appendNode(nullptr, "A");
        QCOMPARE(saveToBytes(one), QByteArray::fromHex("01000000"
                                                       "0100000041"
                                                       "00000000"
                                                       "00000000"
                                                       "ffffffff"
                                                       "00000000"
                                                       "ffffffff"
                                                       "00000000"));
        // 4 bytes of top-level count, 4 of text length, 1 of text and six fields of 4 bytes give
        // 33.
        QCOMPARE(saveToBytes(one).size(), 33);
    }

    void newChannelRoundTrip()
    {
        ChannelTree tree;
        tree.buildNewChannel(ChannelTree::kNewTitle, ChannelTree::kNewLink, ChannelTree::kNewDescription,
                             QDateTime(QDate(2024, 12, 14), QTime(9, 5, 7), Qt::UTC));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.rds"));
        QString error;
        QVERIFY2(ChannelDocumentFile().SaveTreeToFile(tree, path, &error), qPrintable(error));
        ChannelTree loaded;
        QVERIFY2(ChannelDocumentFile().LoadTreeFromFile(loaded, path, &error), qPrintable(error));
        // A new channel has nine top-level nodes. The attribute test relies on this number when it
        // looks up nodes at index 9 and 10.
        QCOMPARE(loaded.topLevelCount(), 9);
        QCOMPARE(dumpTree(loaded), dumpTree(tree));
    }

    void bytesRoundTripExactly()
    {
        QByteArray text;
        // Runs through 0x80 to 0xFF twice and then 44 bytes further. Any conversion to a Unicode
        // string and back would change these bytes.
        for (int i = 0; i < 300; ++i)
            text.append(char(128 + i % 128)); // invalid UTF-8 on purpose
        ChannelTree tree;
        ChannelNode *node = tree.appendNode(nullptr, text, 2);
        // The explicit size is needed because the text starts with a zero byte, where a plain C
        // string would end. The line break must also come back untranslated.
        tree.appendNode(node, QByteArray("\0nul\r\n", 6));
        ChannelTree loaded;
        QVERIFY(loadFromBytes(loaded, saveToBytes(tree)));
        QCOMPARE(loaded.firstTopLevel()->text(), text);
        QCOMPARE(loaded.firstTopLevel()->child(0)->text(), QByteArray("\0nul\r\n", 6));
        QCOMPARE(saveToBytes(loaded), saveToBytes(tree));
    }

    void dataBlocksAndEvents()
    {
        // DataSize 0 has no data field and loads without a block; a positive size carries bytes.
        const QByteArray file = le32(2) + record("zero", 0, 0, 0, 0) + record("four", 0, 0, 0, 4, "abcd");
        ChannelTree tree;
        QList<QByteArray> loadedOrder;
        ChannelDocumentFile reader;
        reader.OnNodeLoaded = [&](ChannelNode &node) { loadedOrder << node.text(); };
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        QVERIFY(reader.LoadTreeFromStream(tree, &buffer));
        // The handler is called in file order, and also for the node that has no block.
        QCOMPARE(loadedOrder, (QList<QByteArray>{"zero", "four"}));
        QVERIFY(!tree.topLevel(0)->data().has_value());
        QCOMPARE(tree.topLevel(1)->data().value_or(""), QByteArray("abcd"));

        // Without a handler a block is stored whole; with one, the handler decides the size.
        QCOMPARE(saveToBytes(tree), le32(2) + record("zero", 0, 0) + record("four", 0, 0, 0, 4, "abcd"));
        ChannelDocumentFile writer;
        // Both nodes are saved with this handler in place, yet "zero" is still written with size
        // -1: asking for 2 bytes does not create a block. For "four" the stored block is cut from
        // "abcd" to "ab".
        writer.OnRequestDataSize = [](const ChannelNode &, qint32 &size) { size = 2; };
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        writer.SaveTreeToStream(tree, &out);
        QCOMPARE(out.data(), le32(2) + record("zero", 0, 0) + record("four", 0, 0, 0, 2, "ab"));
    }

    void largeDocumentRoundTripsFromFileAndPipe()
    {
        // Enough nodes and bytes that records straddle the read buffer and texts fill several
        // shared blocks; some texts are too long to be packed, one is longer than the buffer.
        ChannelTree tree;
        for (int i = 0; i < 3000; ++i) {
            ChannelNode *item = tree.appendNode(nullptr, "Item - " + QByteArray::number(i), 2);
            ChannelNode *title = tree.appendNode(item, "Title");
            // Lengths run from 0 to 1499 twice, so empty texts are covered at i = 0 and i = 1500.
            tree.appendNode(title, QByteArray(i % 1500, char('a' + i % 26)));
            // A different state index for each title makes the byte comparison notice values that
            // end up at the wrong node.
            tree.setStateIndex(title, i);
        }
        tree.appendNode(tree.topLevel(7), QByteArray(100000, 'L'));
        const QByteArray bytes = saveToBytes(tree);
        // Guards the premise of the test: the texts of varying length alone add up to 2,248,500
        // bytes, far above the 196,608 required here.
        QVERIFY(bytes.size() > 3 * 64 * 1024);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.rds"));
        QVERIFY(ChannelDocumentFile().SaveTreeToFile(tree, path));
        ChannelTree fromFile;
        QVERIFY(ChannelDocumentFile().LoadTreeFromFile(fromFile, path));
        QCOMPARE(saveToBytes(fromFile), bytes);

        // Same bytes without a known size, so the loader has to manage without checking counts
        // against the length of the input.
        PipeDevice pipe(bytes);
        ChannelTree fromPipe;
        QVERIFY(ChannelDocumentFile().LoadTreeFromStream(fromPipe, &pipe));
        QCOMPARE(saveToBytes(fromPipe), bytes);
    }

    // Texts taken from a loaded tree must act like ordinary byte arrays even though several may
    // share one block of memory: changing one must not touch its neighbours, and a copy must stay
    // valid after the tree is gone.
    void loadedTextsAreIndependentAndOutliveTheTree()
    {
        ChannelTree tree;
        for (const char *text : {"Title", "first", "Link", "second", "Title"})
            tree.appendNode(nullptr, text);
        auto loaded = std::make_unique<ChannelTree>();
        QVERIFY(loadFromBytes(*loaded, saveToBytes(tree)));

        QByteArray kept = loaded->topLevel(1)->text();
        // Must be checked before the append, which may move the text to fresh memory and so hide a
        // missing terminator in the shared block.
        QCOMPARE(kept.constData()[kept.size()], '\0');
        kept.append("-more");
        kept.data()[0] = 'F';
        loaded->setText(loaded->topLevel(3), "changed");
        // "first" is still lower case here although the copy was changed, and replacing "second"
        // left the texts on both sides alone.
        QCOMPARE(dumpTree(*loaded), (QList<QByteArray>{"Title 0", "first 0", "Link 0", "changed 0", "Title 0"}));

        QByteArray last = loaded->topLevel(4)->text();
        // Destroys the tree while kept and last are still held, so the checks below read memory
        // that only these copies can keep alive.
        loaded.reset();
        QCOMPARE(kept, QByteArray("First-more"));
        QCOMPARE(last, QByteArray("Title"));
        QCOMPARE(qstrlen(last.constData()), size_t(5));
        last.append('s'); // the only reference left to its block
        QCOMPARE(last, QByteArray("Titles"));
    }

    // "Item - A" announces two children, but the record in the second place has level 0. The level
    // wins: "Stray" becomes a top-level node and takes "child" with it, so the tree ends up with
    // two top-level nodes although the file announces one.
    void levelZeroAmongChildrenBecomesTopLevel()
    {
        const QByteArray file = le32(1) + record("Item - A", 0, 2) + record("Title", 1, 1) + record("A", 2, 0)
                                + record("Stray", 0, 1) + record("child", 1, 0);
        ChannelTree tree;
        QVERIFY(loadFromBytes(tree, file));
        QCOMPARE(dumpTree(tree), (QList<QByteArray>{"Item - A 0", "\tTitle 0", "\t\tA 0", "Stray 0", "\tchild 0"}));
    }

    void attributesAndDeclarationsRoundTrip()
    {
        ChannelTree tree;
        tree.buildNewChannel("T", "L", "D", QDateTime(QDate(2024, 12, 14), QTime(9, 5, 7), QTimeZone::utc()));
        // Taken before the declarations are set, as the reference for a tree that carries no
        // block.
        const QByteArray plain = saveToBytes(tree);
        QVERIFY(ChannelAttributes::setNamespaces(
            tree, {{"itunes", "http://www.itunes.com/dtds/podcast-1.0.dtd"}, {"", "urn:default"}}));
        ChannelNode *item = tree.appendNode(nullptr, "Item - A", 2);
        ChannelNode *enclosure = ChannelAttributes::appendElement(
            tree, item, "enclosure", {}, {{"url", "http://e.org/a.mp3?x=1&y=2"}, {"length", "12"}});
        ChannelNode *owner = ChannelAttributes::appendElement(tree, nullptr, "itunes:owner");
        ChannelNode *empty = ChannelAttributes::appendElement(tree, owner, "itunes:category", {}, {});
        ChannelAttributes::appendElement(tree, owner, "itunes:name", "Me");
        QVERIFY(enclosure && empty);

        ChannelTree loaded;
        QVERIFY(loadFromBytes(loaded, saveToBytes(tree)));
        QCOMPARE(saveToBytes(loaded), saveToBytes(tree));
        QCOMPARE(ChannelAttributes::namespaces(loaded),
                 (QList<NamespaceDeclaration>{{"itunes", "http://www.itunes.com/dtds/podcast-1.0.dtd"},
                                              {"", "urn:default"}}));
        // The nine nodes of the new channel come first, so the item is at index 9 and the owner at
        // 10. Setting the declarations must therefore not add a top-level node.
        const ChannelNode *loadedItem = loaded.topLevel(9);
        QCOMPARE(ChannelAttributes::attribute(*loadedItem->child(0), "url"),
                 std::optional<QByteArray>("http://e.org/a.mp3?x=1&y=2"));
        // An empty element below another element stays an element; a value stays text.
        const ChannelNode *loadedOwner = loaded.topLevel(10);
        QVERIFY(ChannelAttributes::isElement(*loadedOwner->child(0)));
        QVERIFY(!ChannelAttributes::isElement(*loadedOwner->child(1)->child(0)));
        QCOMPARE(ChannelAttributes::elementChildren(*loadedOwner).size(), 2);

        // The editor's trees carry no block: their bytes are those of the format without them.
        ChannelTree editorOnly;
        editorOnly.buildNewChannel("T", "L", "D", QDateTime(QDate(2024, 12, 14), QTime(9, 5, 7), QTimeZone::utc()));
        QCOMPARE(saveToBytes(editorOnly), plain);
        QVERIFY(!plain.contains("TMEB"));
    }

    void foreignBlocksAreKeptAndIgnored()
    {
        // Another program's block, and a later version of ours: kept byte for byte, not read.
        const QByteArray later = QByteArray("TMEB\x02\x01", 6) + le32(5);
        const QByteArray file = le32(2) + record("a", 0, 0, 0, 3, "xyz") + record("b", 0, 0, 0, later.size(), later);
        ChannelTree tree;
        QVERIFY(loadFromBytes(tree, file));
        QVERIFY(ChannelAttributes::attributes(*tree.topLevel(0)).isEmpty());
        QVERIFY(ChannelAttributes::attributes(*tree.topLevel(1)).isEmpty());
        QCOMPARE(saveToBytes(tree), file);
    }

    void hostileFilesAreRejected_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A sound document that is cut short below. Dropping 3 bytes leaves one byte of the last
        // child count.
        const QByteArray good = le32(1) + record("Title", 0, 1) + record("News", 1, 0);
        // Zero bytes are not an empty tree, which takes four bytes for its count.
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("three bytes") << QByteArray("\x01\x00\x00", 3);
        QTest::newRow("truncated record") << good.left(good.size() - 3);
        QTest::newRow("negative top count") << le32(-1);
        QTest::newRow("top count beyond file") << le32(1000000) + record("A", 0, 0);
        QTest::newRow("2 GB text length") << le32(1) + le32(0x7fffffff) + QByteArray("abc");
        QTest::newRow("text longer than file") << le32(1) + le32(100) + QByteArray(40, 'x');
        QTest::newRow("negative child count") << le32(1) + record("A", 0, -5);
        QTest::newRow("child count beyond file") << le32(1) + record("A", 0, 100000);
        QTest::newRow("huge data size") << le32(1) + record("A", 0, 0, 0, 0x7ffffff0);
        // Unlike the stray node of level 0 above, nothing at all follows in place of the second
        // child.
        QTest::newRow("fewer children than counted") << le32(1) + record("A", 0, 2) + record("b", 1, 0);
        // Each record sits one level below the one before and announces one child, so the chain
        // goes past kMaxDepth while its counts and levels still agree.
        QByteArray deep = le32(1);
        for (int i = 0; i < ChannelDocumentFile::kMaxDepth + 10; ++i)
            deep += record("n", i, 1);
        deep += record("leaf", 0, 0);
        QTest::newRow("nesting too deep") << deep;
        // The first four characters, read as a little-endian count, announce about 1.8 billion
        // top-level nodes.
        QTest::newRow("text file") << QByteArray("<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel/></rss>\n");

        // Data blocks that claim this program's layout but do not hold together.
        const QByteArray head = QByteArray("TMEB\x01\x01", 6);
        // Wraps the block in a valid record with its true size, so a refusal has to come from the
        // contents of the block and not from the document around it.
        const auto withBlock = [](const QByteArray &block) {
            return le32(1) + record("enclosure", 0, 0, 0, qint32(block.size()), block);
        };
        // Strings in a block have their length in front: "a" becomes 01 00 00 00 61. Rows that
        // need an untrue length write the pieces by hand.
        const auto text = [](const QByteArray &bytes) { return le32(qint32(bytes.size())) + bytes; };
        QTest::newRow("block: header only") << withBlock(QByteArray("TMEB\x01", 5));
        QTest::newRow("block: unknown flag") << withBlock(QByteArray("TMEB\x01\x80", 6) + le32(0));
        QTest::newRow("block: attribute count beyond block") << withBlock(head + le32(1000));
        QTest::newRow("block: negative attribute count") << withBlock(head + le32(-1));
        QTest::newRow("block: string past block") << withBlock(head + le32(1) + le32(50) + "url" + le32(0));
        QTest::newRow("block: bytes after the end") << withBlock(head + le32(0) + "junk");
        QTest::newRow("block: markup in a name") << withBlock(head + le32(1) + text("a=\"1\"><x") + text("v"));
        QTest::newRow("block: two colons in a name") << withBlock(head + le32(1) + text("a:b:c") + text("v"));
        QTest::newRow("block: control character in a value")
            << withBlock(head + le32(1) + text("url") + text(QByteArray("a\x01b", 3)));
        QTest::newRow("block: invalid UTF-8 in a value") << withBlock(head + le32(1) + text("url") + text("\xff\xfe"));
        // With flag 2 a count of declarations follows the attributes: here no attributes, then one
        // declaration made of a prefix and its address.
        QTest::newRow("block: prefix with a colon")
            << withBlock(QByteArray("TMEB\x01\x02", 6) + le32(0) + le32(1) + text("a:b") + text("urn:x"));
        QTest::newRow("block: declarations missing") << withBlock(QByteArray("TMEB\x01\x02", 6) + le32(0));
        // Bytes of 0x80 and above that are no name character, or no UTF-8 at all.
        QTest::newRow("block: no-break space in a name") << withBlock(head + le32(1)
                                                                      + text("a\xC2\xA0"
                                                                             "b")
                                                                      + text("v"));
        QTest::newRow("block: invalid UTF-8 in a name") << withBlock(head + le32(1) + text("a\xE9") + text("v"));
        // The literal is split because a hex escape takes in every hex digit that follows, and "a"
        // would become part of the second one.
        QTest::newRow("block: name starting with a combining mark") << withBlock(head + le32(1)
                                                                                 + text("\xCC\x80"
                                                                                        "a")
                                                                                 + text("v"));
        QTest::newRow("block: U+FFFF in a value") << withBlock(head + le32(1) + text("url") + text("a\xEF\xBF\xBF"));
        QTest::newRow("block: two attributes of one name")
            << withBlock(head + le32(2) + text("url") + text("a") + text("url") + text("b"));
        // The names run from a0 to a38 and the 40th is a0 again. The two equal names are as far
        // apart as possible, so comparing neighbours would not find them.
        QByteArray many = head + le32(40);
        for (int i = 0; i < 40; ++i)
            many += text("a" + QByteArray::number(i % 39)) + text("v");
        QTest::newRow("block: one name twice among many") << withBlock(many);
    }
    void hostileFilesAreRejected()
    {
        QFETCH(QByteArray, bytes);
        ChannelTree tree;
        // Content from before the load must be gone after a failure; otherwise old nodes could be
        // taken for those of the damaged file.
        tree.appendNode(nullptr, "previous content");
        QString error;
        QVERIFY(!loadFromBytes(tree, bytes, &error));
        QVERIFY(tree.isEmpty());
        QCOMPARE(error, QStringLiteral("doc.rds is not a channel document or is damaged."));

        // The same bytes from a device that cannot tell its size.
        PipeDevice pipe(bytes);
        // Without a size, untrue counts and lengths can show up only when the bytes run out, yet
        // the outcome must be the same.
        QVERIFY(!ChannelDocumentFile().LoadTreeFromStream(tree, &pipe, &error, QStringLiteral("pipe")));
        QVERIFY(tree.isEmpty());
    }

    void openErrorsNameTheFile()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("missing.rds"));
        ChannelTree tree;
        QString error;
        QVERIFY(!ChannelDocumentFile().LoadTreeFromFile(tree, missing, &error));
        // The path is inside a new temporary directory, so the file cannot exist, and the message
        // has to say which file was meant.
        QVERIFY2(error.contains(missing), qPrintable(error));
    }

    void failedSaveKeepsThePreviousDocument()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("keep.rds"));
        ChannelTree original;
        original.appendNode(nullptr, "original");
        QVERIFY(ChannelDocumentFile().SaveTreeToFile(original, path));
        // The lambda closes the file before the next save starts, so no open handle can get in the
        // way of replacing it.
        const QByteArray before = [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();

        // A file size limit stands in for a full disk: the write fails half-way, as root too.
        ChannelTree changed;
        // Each record takes 228 bytes, so the document needs 22,804 bytes and cannot fit within
        // the 4096 set below.
        for (int i = 0; i < 100; ++i)
            changed.appendNode(nullptr, QByteArray(200, 'x'));
        QString error;
        bool saved = false;
        {
            // The inner scope confines the limit to the save, so it is gone before the checks run.
            FileSizeLimit limit(4096);
            saved = ChannelDocumentFile().SaveTreeToFile(changed, path, &error);
        }
        QVERIFY(!saved);
        QVERIFY2(error.contains(path), qPrintable(error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }
};

// Runs without a GUI application, so no display is needed. The moc output is included after it
// because the class with Q_OBJECT is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestChannelDocumentFile)
#include "tst_channeldocumentfile.moc"
