/*
 * Checks the path a body takes from stored HTML into a QTextDocument and back out as markup. The
 * serializer is tested alone with a table of inputs; the other tests go through an edit surface,
 * which hands back the stored text while nothing was changed and newly written markup once
 * something was. Each test builds its own document or surface, so no state passes from one to the
 * next. Many expected values are exact strings, so a different order of tags or style properties,
 * or a different line end, is a failure.
 */
#include "gui/common/HtmlEditSurface.h"
#include "gui/common/HtmlSerializer.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

class TestHtmlEditSurface : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // What Qt's own HTML reader keeps, written back as clean HTML.
    void serializesDocuments_data()
    {
        // The names and types here must match the QFETCH calls in the test itself; a mismatch is
        // noticed at run time, not by the compiler.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("lines");
        // A QTextDocument holds one block even when it is empty. This row makes sure that the lone
        // block gives no line at all instead of an empty paragraph.
        QTest::newRow("empty") << QString() << QStringList{};
        QTest::newRow("paragraphs") << "<p>One</p><p>Two &amp; three &lt;x&gt;</p>"
                                    << QStringList{"<p>One</p>", "<p>Two &amp; three &lt;x&gt;</p>"};
        QTest::newRow("nested inline") << "<p><strong>bold <em>both</em></strong> <u>under</u> <s>gone</s></p>"
                                       << QStringList{
                                              "<p><strong>bold <em>both</em></strong> <u>under</u> <s>gone</s></p>"};
        QTest::newRow("b and i read as strong and em")
            << "<p><b>b</b><i>i</i></p>" << QStringList{"<p><strong>b</strong><em>i</em></p>"};
        // Qt's reader makes heading text bold through the character format. A serializer that
        // looked at the weight alone would therefore write a strong tag inside each heading.
        QTest::newRow("headings keep no strong")
            << "<h1>Title</h1><h3>Sub</h3>" << QStringList{"<h1>Title</h1>", "<h3>Sub</h3>"};
        // Both ways of writing an alignment end up as the style form. Left is the default for this
        // text, so it is dropped and the third paragraph comes out bare.
        QTest::newRow("alignment")
            << "<p align=\"center\">c</p><p style=\"text-align:right\">r</p><p align=\"left\">l</p>"
            << QStringList{"<p style=\"text-align:center\">c</p>", "<p style=\"text-align:right\">r</p>", "<p>l</p>"};
        // Qt gives link text a colour and an underline of its own. Neither may come back as a span
        // or a u tag, and the ampersand decoded from the address has to be escaped again.
        QTest::newRow("link without its colour")
            << "<p>see <a href=\"http://example.com/?a=1&amp;b=2\">here</a>.</p>"
            << QStringList{"<p>see <a href=\"http://example.com/?a=1&amp;b=2\">here</a>.</p>"};
        // The space in the file name stays as it is, while the quotes in the alternative text are
        // escaped again because the attribute itself is in double quotes. The width is kept and no
        // height is made up.
        QTest::newRow("image") << "<p><img src=\"pics/a b.png\" alt=\"A &quot;pic&quot;\" width=\"20\"></p>"
                               << QStringList{
                                      "<p><img src=\"pics/a b.png\" alt=\"A &quot;pic&quot;\" width=\"20\"></p>"};
        // A family name with a space gets single quotes, since the style attribute already uses
        // double ones. The unstyled word before it must stay outside the span.
        QTest::newRow("font span only where set")
            << "<p>plain <span style=\"font-family:Courier New; font-size:14pt; color:#ff0000\">styled</span></p>"
            << QStringList{
                   "<p>plain <span style=\"font-family:'Courier New';font-size:14pt;color:#ff0000\">styled</span></p>"};
        // In the document a line break is a separator character inside one block and the hard
        // space is an ordinary character, so both have to be turned back into markup.
        QTest::newRow("line break and nbsp") << "<p>a<br>b&nbsp;c</p>" << QStringList{"<p>a<br>b&nbsp;c</p>"};
        // Qt stores list items as a flat run of blocks that differ in their list and indent. The
        // item "two" must stay open until its inner list has ended, which is why its closing tag
        // stands on a line of its own after the inner list's.
        QTest::newRow("lists") << "<ul><li>one</li><li>two<ol><li>sub</li></ol></li><li>three</li></ul><p>after</p>"
                               << QStringList{"<ul>",  "<li>one</li>", "<li>two",        "<ol>",  "<li>sub</li>",
                                              "</ol>", "</li>",        "<li>three</li>", "</ul>", "<p>after</p>"};
        // The text of a cell is a block too, but it is written straight into the cell without a
        // paragraph around it.
        QTest::newRow("table") << "<table><tr><td>a</td><td><b>b</b></td></tr></table>"
                               << QStringList{"<table>", "<tr>",    "<td>a</td>", "<td><strong>b</strong></td>",
                                              "</tr>",   "</table>"};
        QTest::newRow("div, class and script dropped")
            << "<div class=\"x\">kept<script>alert(1)</script></div>" << QStringList{"<p>kept</p>"};
    }
    void serializesDocuments()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, lines);
        QTextDocument document;
        document.setHtml(html);
        QCOMPARE(HtmlSerializer::toLines(document), lines);
        QString joined;
        for (const QString &line : lines)
            joined += line + "\r\n";
        // The same lines, each ended by CR LF, the last one included. For the empty row the joined
        // text stays null, which QString treats as equal to an empty one.
        QCOMPARE(HtmlSerializer::toHtml(document), joined);
    }

    // Stored bodies have CR LF line ends; loading one must not add blanks to the text.
    void serializerOutputReadsBackTheSame()
    {
        const QString html =
            "<h2 style=\"text-align:center\">T</h2>\r\n<p>a <strong>b</strong> <a "
            "href=\"x.htm\">c</a> <span style=\"color:#008000\">d</span></p>\r\n<ul>\r\n<li>e</li>\r\n</ul>\r\n";
        HtmlEditSurface surface;
        surface.setBodyHtml(html);
        // The end of the document lies inside the last list item, so the typed letter turns "e"
        // into "ef" and adds no new paragraph. Without this edit the surface would return the
        // stored text and the serializer would not be tested.
        surface.richTextEdit()->moveCursor(QTextCursor::End);
        surface.richTextEdit()->insertPlainText("f");
        QCOMPARE(surface.bodyHtml(), QString(html).replace("<li>e</li>", "<li>ef</li>"));
    }

    void formattingCommandsWriteSemanticTags()
    {
        HtmlEditSurface surface;
        QTextEdit *edit = surface.richTextEdit();
        edit->insertPlainText("Hello world");
        QTextCursor cursor = edit->textCursor();
        // The first call drops the selection and the second one extends it, so positions 0 to 5
        // select "Hello". The cursor is a copy; the editor follows it only after setTextCursor.
        cursor.setPosition(0);
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        surface.toggleBold();
        surface.toggleItalic();
        surface.setTextColor(QColor(0, 0, 255));
        // Alignment belongs to the whole paragraph, so it also covers "world" although just
        // "Hello" is selected.
        surface.setParagraphAlignment(Qt::AlignHCenter);
        // Positions 6 to 11 are "world". The space at position 5 keeps no format and must appear
        // between the two runs without tags.
        cursor.setPosition(6);
        cursor.setPosition(11, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        surface.toggleUnderline();
        surface.toggleStrikeOut();
        surface.setFontFamily("Serif");
        surface.setFontPointSize(18);
        // Fixes the nesting order: the span is outermost, then strong, em, u and s. The
        // paragraph's alignment appears once, on the p tag.
        QCOMPARE(surface.bodyHtml(),
                 "<p style=\"text-align:center\"><span style=\"color:#0000ff\"><strong><em>Hello"
                 "</em></strong></span> <span style=\"font-family:Serif;font-size:18pt\"><u><s>world"
                 "</s></u></span></p>\r\n");
        // A second click takes the format off again.
        cursor.setPosition(0);
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        surface.toggleBold();
        QVERIFY(!surface.bodyHtml().contains("<strong>"));

        edit->moveCursor(QTextCursor::End);
        // Text typed at the end would take over the font and lines of "world". Resetting the
        // format keeps the link free of them.
        edit->setCurrentCharFormat(QTextCharFormat());
        surface.insertLink("http://example.com/", "a link");
        // The expected text has the tail behind the closing a tag, so insertLink must not leave
        // the link format active for what is typed next.
        edit->insertPlainText(" tail");
        surface.insertImage("pic.png", "Picture");
        QVERIFY2(surface.bodyHtml().contains("<a href=\"http://example.com/\">a link</a> tail<img src=\"pic.png\" "
                                             "alt=\"Picture\">"),
                 qPrintable(surface.bodyHtml()));
    }

    // Qt cannot show classes or divs; a body opened and left alone is stored unchanged.
    void unchangedBodyIsKeptByteForByte()
    {
        // The class, the script and the bare line feed would all be lost in a pass through the
        // serializer, so equality shows that the stored text itself was returned.
        const QString stored = "<div class=\"quote\">Quoted <b>text</b></div>\n<script>x()</script>";
        HtmlEditSurface surface;
        // Connected before the body is loaded, so that a signal sent by the loading would be
        // counted as well.
        QSignalSpy modified(&surface, &HtmlEditSurface::modificationChanged);
        surface.setBodyHtml(stored);
        QVERIFY(!surface.isModified());
        QCOMPARE(surface.bodyHtml(), stored);
        // Going to the source view and back without typing must neither rewrite the body nor mark
        // it as modified.
        surface.setSourceMode(true);
        surface.setSourceMode(false);
        QCOMPARE(surface.bodyHtml(), stored);
        QCOMPARE(modified.count(), 0);

        surface.richTextEdit()->moveCursor(QTextCursor::End);
        surface.richTextEdit()->insertPlainText("!");
        QVERIFY(surface.isModified());
        QCOMPARE(modified.count(), 1);
        // After the first edit the body is written anew: the div becomes a paragraph and the
        // script is gone. The mark typed after the bold word takes on its format and lands inside
        // the strong tag.
        QCOMPARE(surface.bodyHtml(), "<p>Quoted <strong>text!</strong></p>\r\n");
        QCOMPARE(surface.plainText(), "Quoted text!");

        surface.clear();
        QVERIFY(!surface.isModified());
        QCOMPARE(surface.bodyHtml(), QString());
    }

    void sourceViewEditsTheHtmlLosslessly()
    {
        HtmlEditSurface surface;
        surface.setBodyHtml("<p>old</p>\r\n");
        surface.setSourceMode(true);
        // The editor shows plain line feeds although the body was stored with CR LF.
        QCOMPARE(surface.sourceEdit()->toPlainText(), "<p>old</p>\n");
        surface.sourceEdit()->setPlainText("<div class=\"box\">new</div>\n<p>two</p>");
        QVERIFY(surface.isModified());
        // Each line feed becomes CR LF again, and the last line gets the line end that the typed
        // source lacked.
        QCOMPARE(surface.bodyHtml(), "<div class=\"box\">new</div>\r\n<p>two</p>\r\n");
        QCOMPARE(surface.plainText(), "new\ntwo");
        // Back in the design view the source still is the body until the text is changed there.
        surface.setSourceMode(false);
        QCOMPARE(surface.bodyHtml(), "<div class=\"box\">new</div>\r\n<p>two</p>\r\n");
        QCOMPARE(surface.richTextEdit()->toPlainText(), "new\ntwo");
    }

    // The keys format the selection even inside a window that has Ctrl+U for a command of its
    // own; they leave the window's command alone, and do nothing to a read-only body.
    void formattingKeysWinOverWindowShortcuts()
    {
        QWidget window;
        auto *surface = new HtmlEditSurface(&window);
        auto *command = new QAction(&window);
        // Qt first offers a key to the focused widget and runs a window shortcut only if the
        // widget does not claim it. Giving the window the same Ctrl+U shows that the editor claims
        // it.
        command->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
        window.addAction(command);
        QSignalSpy commandRuns(command, &QAction::triggered);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTextEdit *edit = surface->richTextEdit();
        edit->setFocus();
        QTest::keyClicks(edit, "Hello world");
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_I, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(commandRuns.count(), 0);
        QCOMPARE(surface->bodyHtml(), "<p><strong><em><u>Hello world</u></em></strong></p>\r\n");

        // Loading a body starts afresh after the edits above, so the comparison further down can
        // expect the text exactly as given, without an added CR LF.
        surface->setBodyHtml("<p>text</p>");
        surface->setReadOnly(true);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(surface->bodyHtml(), "<p>text</p>");
        QCOMPARE(commandRuns.count(), 1); // read-only: the key is the window's again
    }

    // Pictures never reach the plain text as object marks.
    void plainTextHasNoPictureMarks()
    {
        HtmlEditSurface surface;
        surface.setBodyHtml("<p>Before <img src=\"a.png\"> after</p>");
        // Two spaces remain, one from each side of the picture; the mark between them is removed
        // and not replaced by anything.
        QCOMPARE(surface.plainText(), "Before  after");
        surface.richTextEdit()->moveCursor(QTextCursor::End);
        surface.insertImage("b.png");
        QVERIFY(!surface.plainText().contains(QChar::ObjectReplacementCharacter));
    }

    void readOnlySurfaceIgnoresFormatting()
    {
        HtmlEditSurface surface;
        surface.setBodyHtml("<p>text</p>");
        surface.setReadOnly(true);
        // With the whole text selected, the toggle has something to work on, so an unchanged body
        // is the effect of the read-only state.
        surface.richTextEdit()->selectAll();
        surface.toggleBold();
        QVERIFY(!surface.isModified());
        QCOMPARE(surface.bodyHtml(), "<p>text</p>");
    }
};

// The test class is declared in a source file, so the moc output has to be included below it.
QTEST_MAIN(TestHtmlEditSurface)
#include "tst_htmleditsurface.moc"
