/*
 * Checks which documents the reader takes, which parts it hands to its handler, and how a read
 * ends: Read, GivenUp or Stopped. A recording handler turns the callbacks into lines of text, so a
 * whole read can be compared with one list, order included. The same handler can ask for a stop at
 * a chosen depth.
 */
#include "core/common/Utf8XmlReader.h"

#include <QTest>

namespace {

// The parts read, one line each.
class Recorder : public Utf8XmlReader::Handler
{
public:
    QByteArrayList lines;
    // The number of open elements at which to ask for a stop; 0 never asks.
    int stopAtDepth = 0;

    void startElement(QByteArrayView name, const char *const *attributes) override
    {
        QByteArray line = "<" + name.toByteArray();
        // The array alternates names and values and ends with a null pointer, hence the step of
        // two. The pointer itself may be null when there are no attributes.
        for (; attributes && *attributes; attributes += 2)
            line += QByteArray(" ") + attributes[0] + "=" + attributes[1];
        lines << line;
        // Raised after the line is recorded, so the element that reaches the stop depth is still
        // in the list.
        ++m_depth;
    }
    void endElement() override
    {
        lines << "/";
        --m_depth;
    }
    void text(QByteArrayView text, bool cdata) override
    {
        // Pieces of one text are joined, so the lines do not depend on how libxml2 cuts them.
        const QByteArray head = cdata ? "cdata:" : "text:";
        // Only pieces of the same kind are joined: a CDATA section right after text starts a line
        // of its own.
        if (!lines.isEmpty() && lines.last().startsWith(head))
            lines.last() += text.toByteArray();
        else
            lines << head + text.toByteArray();
    }
    void comment() override { lines << "comment"; }
    void processingInstruction(QByteArrayView target, QByteArrayView data) override
    {
        lines << "pi:" + target.toByteArray() + "|" + data.toByteArray();
    }
    bool stopRequested() const override { return stopAtDepth > 0 && m_depth >= stopAtDepth; }

private:
    int m_depth = 0;
};

} // namespace

class TestUtf8XmlReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void takesOnlyPlainUtf8Documents_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("taken");
        QTest::newRow("no declaration") << QByteArray("<rss/>") << true;
        QTest::newRow("declaration without encoding") << QByteArray("<?xml version=\"1.0\"?><rss/>") << true;
        QTest::newRow("UTF-8 declared, single quotes")
            << QByteArray("<?xml version='1.0' encoding='Utf-8'?><rss/>") << true;
        QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF<rss/>") << true;
        QTest::newRow("style sheet first") << QByteArray("<?xml-stylesheet href=\"a.xsl\"?><rss/>") << true;
        QTest::newRow("other encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><rss/>") << false;
        // The length is given in this row and the next because the bytes contain NULs, at the
        // first of which a plain C string would end.
        QTest::newRow("UTF-16 byte-order mark") << QByteArray("\xFF\xFE<\0r\0", 6) << false;
        QTest::newRow("UTF-16 without mark") << QByteArray("<\0r\0s\0s\0", 8) << false;
        QTest::newRow("EBCDIC") << QByteArray("\x4C\x6F\xA7\x94\x93\x40") << false;
        QTest::newRow("white space before the root") << QByteArray("\n  <rss/>") << true;
        QTest::newRow("XML 1.1") << QByteArray("<?xml version=\"1.1\"?><rss/>") << false;
        QTest::newRow("document type") << QByteArray("<!DOCTYPE rss><rss/>") << false;
        QTest::newRow("document type after a comment")
            << QByteArray("<?xml version=\"1.0\"?>\n<!-- <rss> --><?pi ?><!DOCTYPE rss><rss/>") << false;
        // A document type is looked for as markup, not as mere characters, so the same words
        // inside a CDATA section do no harm.
        QTest::newRow("its words in the content") << QByteArray("<rss><![CDATA[<!DOCTYPE x>]]></rss>") << true;
        // References to white space lead to a refusal in decimal (32, a blank) as in hex (A, a
        // line feed); the row after these two shows references to other characters being taken.
        QTest::newRow("reference to a blank") << QByteArray("<rss>&#32;</rss>") << false;
        QTest::newRow("hex reference to a line end") << QByteArray("<rss>&#xA;</rss>") << false;
        QTest::newRow("other references") << QByteArray("<rss>&#233;&#x20AC;&#3;</rss>") << true;
        QTest::newRow("UTF-8 text") << QByteArray("<rss>caf\xC3\xA9</rss>") << true;
        // libxml2 reads it as "}"; Qt's reader refuses it.
        QTest::newRow("overlong form") << QByteArray("<rss>\xC1\xBD</rss>") << false;
    }

    void takesOnlyPlainUtf8Documents()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, taken);
        QCOMPARE(Utf8XmlReader::takes(document), taken);
    }

    void readsTheParts()
    {
        const QByteArray document = "<?xml version=\"1.0\"?>\r\n<!-- c --><rss a=\"x &amp; &lt;y&gt;\" b:c=\"2\">"
                                    "t&#233;\r\n<![CDATA[ &amp; \r\n]]><?pi  some data?><e/></rss>";
        Recorder recorder;
        QCOMPARE(Utf8XmlReader::read(document, recorder), Utf8XmlReader::Outcome::Read);
        // The XML declaration leaves no line. References are resolved in text and attributes but
        // stay as typed in CDATA, and CR LF becomes LF in both. The last two lines close e and
        // then rss.
        QCOMPARE(recorder.lines, QByteArrayList({"comment", "<rss a=x & <y> b:c=2", "text:t\xC3\xA9\n",
                                                 "cdata: &amp; \n", "pi:pi|some data", "<e", "/", "/"}));
    }

    void givesUpOnFaults_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("tag mismatch") << QByteArray("<rss><a></b></rss>");
        // XML itself predefines only amp, lt, gt, quot and apos; nbsp comes from HTML and would
        // need a declaration.
        QTest::newRow("undeclared entity") << QByteArray("<rss>&nbsp;</rss>");
        // In UTF-8 the byte E9 opens a three-byte sequence, and the "<" after it cannot continue
        // one.
        QTest::newRow("not UTF-8") << QByteArray("<rss>caf\xE9</rss>");
        QTest::newRow("content after the root") << QByteArray("<rss/>junk");
        QTest::newRow("empty") << QByteArray();
    }

    void givesUpOnFaults()
    {
        QFETCH(QByteArray, document);
        Recorder recorder;
        QCOMPARE(Utf8XmlReader::read(document, recorder), Utf8XmlReader::Outcome::GivenUp);
    }

    void stopsWhenAsked()
    {
        Recorder recorder;
        recorder.stopAtDepth = 2;
        // Opening b brings the depth to 2, so the read stops there: c is never reported, and
        // neither are the ends of b and a.
        QCOMPARE(Utf8XmlReader::read("<a><b><c/></b></a>", recorder), Utf8XmlReader::Outcome::Stopped);
        QCOMPARE(recorder.lines, QByteArrayList({"<a", "<b"}));
    }
};

QTEST_GUILESS_MAIN(TestUtf8XmlReader)
#include "tst_utf8xmlreader.moc"
