/*
 * Gives HTML strings to HtmlCleaner::clean() and compares the whole output, first for markup that
 * has to go and then for markup that has to stay. Two further tests give it very large inputs,
 * with a time limit and a check of whether the result is still markup. The last ones check how
 * ArticleFile turns text into ASCII HTML and wraps it in a document. A test function gets its rows
 * from the function of the same name ending in _data; the tests share no state and can run in any
 * order.
 */
#include "core/blog/HtmlCleaner.h"
#include "core/channel/ArticleFile.h"

#include <QElapsedTimer>
#include <QTest>

// Cleaning item descriptions before they become blog HTML, and the ASCII form of saved articles.
class TestHtmlCleaner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostileMarkupIsRemoved_data()
    {
        // The expected text is compared in full, so the way the cleaner writes quotes, references
        // and closing tags is part of each row.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("cleaned");
        // The script goes with its content, and the text on both sides is joined.
        QTest::newRow("script") << "<p>a<script>alert(1)</script>b</p>"
                                << "<p>ab</p>";
        QTest::newRow("script in capitals") << "x<SCRIPT SRC=//evil/x.js></SCRIPT>y"
                                            << "xy";
        // Without an end tag, the script runs to the end of the input, so its code must not turn
        // up as text.
        QTest::newRow("unclosed script eats the rest") << "ok<script>alert(1)"
                                                       << "ok";
        QTest::newRow("style") << "<style>body{display:none}</style><p>t</p>"
                               << "<p>t</p>";
        QTest::newRow("iframe") << "<iframe src=\"http://evil/\"></iframe>t"
                                << "t";
        QTest::newRow("object and embed") << "<object data=\"x.swf\"><embed src=\"x.swf\"></object>t"
                                          << "t";
        // The field is inside the form and goes with it; only the text after the form is left.
        QTest::newRow("form with its fields") << "<form action=\"http://evil/\"><input name=p></form>t"
                                              << "t";
        // Event attributes are recognised whatever their case and quoting, while the others stay
        // in their order.
        QTest::newRow("event attributes") << "<img src=\"a.png\" onerror=\"alert(1)\" OnLoad=x alt=\"A\">"
                                          << "<img src=\"a.png\" alt=\"A\">";
        // Only the href is dropped; the link element and its text stay.
        QTest::newRow("javascript link") << "<a href=\"javascript:alert(1)\">x</a>"
                                         << "<a>x</a>";
        // Browsers ignore a leading blank and a tab inside an address, so the scheme has to be
        // recognised with these removed and without regard to case.
        QTest::newRow("javascript hidden by blanks and case") << "<a href=\" jAvA&#09;ScRiPt:alert(1)\">x</a>"
                                                              << "<a>x</a>";
        // The references stand for "j" and ":", so the scheme shows only once they are decoded.
        QTest::newRow("javascript as character references") << "<a href=\"&#106;avascript&colon;alert(1)\">x</a>"
                                                            << "<a>x</a>";
        QTest::newRow("vbscript") << "<a href=\"vbscript:msgbox\">x</a>"
                                  << "<a>x</a>";
        QTest::newRow("data image") << "<img src=\"data:image/svg+xml;base64,PHN2Zz4=\">"
                                    << "<img>";
        // One data address costs the whole srcset, a.png included.
        QTest::newRow("data in srcset") << "<img srcset=\"a.png 1x, data:text/html,x 2x\">"
                                        << "<img>";
        // On a button, formaction takes the place of the form's own action, so it is treated as an
        // address too.
        QTest::newRow("form action elsewhere") << "<button formaction=\"javascript:x\">b</button>"
                                               << "<button>b</button>";
        QTest::newRow("meta refresh") << "<meta http-equiv=\"refresh\" content=\"0;url=http://evil/\">t"
                                      << "t";
        QTest::newRow("base and link") << "<base href=\"http://evil/\"><link rel=stylesheet href=x.css>t"
                                       << "t";
        // The whole drawing is removed, not just the script in it.
        QTest::newRow("svg with script") << "<svg><script>alert(1)</script></svg>t"
                                         << "t";
        // The svg element is never closed, so the text is inside it and goes as well.
        QTest::newRow("svg onload") << "<svg onload=alert(1)>t"
                                    << "";
        // A browser that runs scripts reads noscript content as raw text and ends it at the first
        // end tag, here inside the title, which would bring the img to life. The element is
        // therefore dropped with all it holds.
        QTest::newRow("noscript breakout")
            << "<noscript><p title=\"</noscript><img src=x onerror=alert(1)>\"></noscript>"
            << "";
        QTest::newRow("comment") << "a<!-- <script>x</script> -->b"
                                 << "ab";
        // The first tag is read as an element named "scr<script". It is dropped but its text x is
        // kept, the stray end tags are ignored, and the rest is plain text with its bracket
        // escaped.
        QTest::newRow("nested trick") << "<scr<script>x</script>ipt>alert(1)</script>"
                                      << "xipt&gt;alert(1)";
        // The value is written back in double quotes, so the quote and the brackets in it must
        // become references or it would end early.
        QTest::newRow("quote in an attribute") << "<a title='\"><script>x</script>'>t</a>"
                                               << "<a title=\"&quot;&gt;&lt;script&gt;x&lt;/script&gt;\">t</a>";
        // The parser takes the stray quote as part of the attribute's name; such a name is dropped
        // and href survives.
        QTest::newRow("odd attribute name") << "<a \"onclick=x href=\"y\">t</a>"
                                            << "<a href=\"y\">t</a>";
        // A style can lay a fake log-in box over the whole page or load from elsewhere.
        QTest::newRow("style attribute")
            << "<div style=\"position:fixed;inset:0;background:url(http://evil/x)\" class=\"c\">t</div>"
            << "<div class=\"c\">t</div>";
        QTest::newRow("style attribute in capitals") << "<p STYLE=\"top:0\">t</p>"
                                                     << "<p>t</p>";
        // These make the browser show everything after them as text, the rest of the page too.
        QTest::newRow("plaintext") << "<p>a</p><plaintext><b>b</b>"
                                   << "<p>a</p>&lt;b&gt;b&lt;/b&gt;";
        // The content of xmp is raw text to the parser. With the tag gone it has to be escaped, or
        // it would turn into markup.
        QTest::newRow("xmp") << "<xmp><i>c</i></xmp>d"
                             << "&lt;i&gt;c&lt;/i&gt;d";
        // Unlike xmp, listing holds ordinary markup, so the b element inside stays an element.
        QTest::newRow("listing") << "<listing>e <b>f</b></listing>g"
                                 << "e <b>f</b>g";
    }
    void hostileMarkupIsRemoved()
    {
        QFETCH(QString, html);
        QFETCH(QString, cleaned);
        QCOMPARE(HtmlCleaner::clean(html), cleaned);
    }

    void ordinaryMarkupIsKept_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("cleaned");
        // A bare bracket and ampersand are valid input but come out as references.
        QTest::newRow("plain text") << "Just text, 5 > 3 & more"
                                    << "Just text, 5 &gt; 3 &amp; more";
        QTest::newRow("paragraphs and emphasis")
            << "<p>One <b>bold</b> and <em>em</em></p>\n<p class=\"x\">Two<br>lines</p>"
            << "<p>One <b>bold</b> and <em>em</em></p>\n<p class=\"x\">Two<br>lines</p>";
        // The &amp; in the address comes out once, not escaped a second time.
        QTest::newRow("links and pictures")
            << "<a href=\"http://example.com/a?b=1&amp;c=2\" target=\"_blank\">x</a><img src=\"/p.png\" alt=\"P\">"
            << "<a href=\"http://example.com/a?b=1&amp;c=2\" target=\"_blank\">x</a><img src=\"/p.png\" alt=\"P\">";
        // The open elements are closed in the output; otherwise they would run on into whatever
        // follows it on the page.
        QTest::newRow("unclosed tags are closed") << "<ul><li>a<li>b</ul><p>c"
                                                  << "<ul><li>a</li><li>b</li></ul><p>c</p>";
        // The HTML parser adds the tbody that the input leaves out.
        QTest::newRow("table") << "<table><tr><td>1</td></tr></table>"
                               << "<table><tbody><tr><td>1</td></tr></tbody></table>";
        // alt and title are not addresses, so words that look like a scheme are left alone there.
        QTest::newRow("words about data") << "<img alt=\"data: chart\" title=\"javascript: a language\">"
                                          << "<img alt=\"data: chart\" title=\"javascript: a language\">";
        // The cleaner keeps these characters as they are; turning them into references is left to
        // ArticleFile::asciiHtml().
        QTest::newRow("non-ASCII text") << "<p>café – 😀</p>"
                                        << "<p>café – 😀</p>";
        QTest::newRow("empty") << ""
                               << "";
    }
    void ordinaryMarkupIsKept()
    {
        QFETCH(QString, html);
        QFETCH(QString, cleaned);
        QCOMPARE(HtmlCleaner::clean(html), cleaned);
    }

    void deepNestingStaysFastAndSafe()
    {
        QString html;
        // None of these is closed, so the script added below lies 200000 levels deep.
        for (int i = 0; i < 200000; ++i)
            html += QStringLiteral("<div>");
        html += QStringLiteral("<script>x</script>");
        QElapsedTimer timer;
        timer.start();
        const QString cleaned = HtmlCleaner::clean(html);
        // Work that grew with the square of the depth would mean some 40 thousand million steps.
        // The limit is wide so that a slow machine still passes.
        QVERIFY2(timer.elapsed() < 20000, "cleaning must not take the square of the nesting");
        QVERIFY(!cleaned.contains(QStringLiteral("<script")));
        // At this depth not one div is left as a tag, while the 500 levels below must all be kept,
        // so the point where markup is given up lies between the two.
        QVERIFY(!cleaned.contains(QStringLiteral("<div")));

        QString fine;
        for (int i = 0; i < 500; ++i)
            fine += QStringLiteral("<div>");
        QCOMPARE(HtmlCleaner::clean(fine).count(QStringLiteral("<div>")), 500);
    }

    // The parser copies every formatting element still open into each new block: a few
    // hundred different ones and thousands of blocks once took seconds and a gigabyte. Such
    // input is kept as text; sloppy but ordinary markup is still cleaned as markup.
    void reopenedFormattingStaysBounded_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("keptAsMarkup");
        // Builds one div, then the formatting tags with %1 replaced by their index, then the
        // repeated block, and closes none of the tags. A pattern without %1 comes out the same
        // each time, which the font row relies on.
        const auto build = [](int formatting, const QString &pattern, const QString &block, int blocks) {
            QString html = QStringLiteral("<div>");
            for (int i = 0; i < formatting; ++i)
                html += pattern.arg(i);
            return html + block.repeated(blocks);
        };
        // 1000 tags copied into 3000 blocks would make three million elements.
        QTest::newRow("a thousand different, reopened three thousand times")
            << build(1000, QStringLiteral("<b x%1>"), QStringLiteral("</div><div>x"), 3000) << false;
        // Here the length counts as well: 300 titles of 600 characters, copied into 1000 blocks,
        // come to 180 million characters.
        QTest::newRow("long tags, each one different")
            << build(300, QStringLiteral("<i title=\"%1") + QString(600, QLatin1Char('t')) + QStringLiteral("\">"),
                     QStringLiteral("</p><p>x"), 1000)
            << false;
        // The HTML standard lets a parser keep at most three identical formatting elements for
        // reopening, so 500 equal tags do not multiply and the markup is kept.
        QTest::newRow("the same tag left open again and again")
            << build(500, QStringLiteral("<font color=\"red\">"), QStringLiteral("<p>x</p>"), 3000) << true;
        // 170 tags in 1000 blocks would give 170000 copies, which is refused. The next row, with 8
        // tags in 5000 blocks, gives 40000 and is kept.
        QTest::newRow("a hundred and seventy different, reopened a thousand times")
            << build(170, QStringLiteral("<b x%1>"), QStringLiteral("</div><div>x"), 1000) << false;
        QTest::newRow("eight different, around thousands of blocks")
            << build(8, QStringLiteral("<em class=\"c%1\">"), QStringLiteral("</div><div>x"), 5000) << true;
    }
    void reopenedFormattingStaysBounded()
    {
        QFETCH(QString, html);
        QFETCH(bool, keptAsMarkup);
        QElapsedTimer timer;
        timer.start();
        // The script is added to each input, so its removal is checked both for markup and for
        // input kept as text.
        const QString cleaned = HtmlCleaner::clean(html + QStringLiteral("<script>x</script>"));
        QVERIFY2(timer.elapsed() < 20000, "cleaning must not grow with formatting times blocks");
        QVERIFY(!cleaned.contains(QStringLiteral("<script")));
        // The inputs all start with a div tag, so a result that still does was handled as markup.
        QCOMPARE(cleaned.startsWith(QStringLiteral("<div>")), keptAsMarkup);
    }

    void articleCharactersAboveAsciiAsReferences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ascii");
        // The ampersand and the tags stay, because the input already is HTML and only characters
        // above ASCII are replaced.
        QTest::newRow("ascii") << "<p>a & b</p>"
                               << "<p>a & b</p>";
        QTest::newRow("e acute") << "caf\u00e9"
                                 << "caf&#233;";
        // 0x80 is 128, the first value beyond ASCII, so this row checks the boundary.
        QTest::newRow("code point 128") << QString(QChar(0x80)) << "&#128;";
        QTest::newRow("euro") << "\u20ac"
                              << "&#8364;";
        // In a QString this is a surrogate pair, 55357 and 56832. The two have to be joined into
        // U+1F600, which is 128512, and not written as two references.
        QTest::newRow("emoji is one code point") << QString::fromUtf8("\xf0\x9f\x98\x80") << "&#128512;";
        // Half a pair stands for no character, so it becomes U+FFFD, 65533, and the x after it is
        // not swallowed.
        QTest::newRow("lone surrogate") << QString(QChar(0xd800)) + "x"
                                        << "&#65533;x";
    }
    void articleCharactersAboveAsciiAsReferences()
    {
        QFETCH(QString, text);
        QFETCH(QString, ascii);
        QCOMPARE(ArticleFile::asciiHtml(text), ascii);
    }

    void articleDocumentLines()
    {
        // The text already ends in a line break, so the closing body tag follows without an empty
        // line.
        const QString document = ArticleFile::document(QStringLiteral("<p>a</p>\r\n<p>b</p>\r\n"));
        QCOMPARE(document, QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"us-ascii\">\r\n"
                                          "</head>\r\n<body>\r\n<p>a</p>\r\n<p>b</p>\r\n</body>\r\n</html>\r\n"));
        // An empty article adds no line of its own between the body tags.
        QVERIFY(ArticleFile::document(QString()).contains(QStringLiteral("<body>\r\n</body>")));
    }
};

QTEST_GUILESS_MAIN(TestHtmlCleaner)
#include "tst_htmlcleaner.moc"
