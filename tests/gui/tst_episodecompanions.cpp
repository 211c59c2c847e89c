/*
 * Tests the chapters editor on its own and then inside a whole channel window, where chapters,
 * transcripts, persons and funding are edited through the real buttons and tables. The window
 * tests first build a document in a temporary folder, open it in the main window, make an edit,
 * and then compare up to four places that must agree: the text on the page, the elements in the
 * channel tree, the files beside the media and the undo stack. Prompts are answered from a script,
 * so an answer has to be queued before the click or call that asks for it.
 */
#include "InProcessCli.h"
#include "ScriptedPrompts.h"
#include "TestAudio.h"
#include "TestFiles.h"
#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelTree.h"
#include "core/podcast/Chapters.h"
#include "gui/channel/ChannelTreeModel.h"
#include "gui/channel/ChaptersEditor.h"
#include "gui/channel/PodcastNamespaceFields.h"
#include "gui/channel/PodcastPage.h"
#include "gui/channel/Tchannelchild.h"
#include "gui/common/Localizer.h"
#include "gui/shell/Tmain.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUndoStack>

namespace {

// Only the start, in seconds, and the title are set; the other fields keep their defaults.
Chapter chapter(double start, const QString &title)
{
    Chapter c;
    c.start = start;
    c.title = title;
    return c;
}

// The cell's item must already exist. Setting its text emits the table's change signals, so code
// listening for edits runs as it does after typing.
void setCell(QTableWidget *table, int row, int column, const QString &text)
{
    table->item(row, column)->setText(text);
}

// The podcast:* elements of the item, as "name url" lines.
QStringList companionElements(const ChannelNode &item)
{
    // Elements come in the order of the tree. One without a url still gives a line, its name
    // followed by a space, so the size of the list counts every podcast:* child.
    QStringList found;
    for (const ChannelNode *child : ChannelAttributes::elementChildren(item)) {
        if (child->text().startsWith("podcast:"))
            found << QString::fromUtf8(child->text() + ' '
                                       + ChannelAttributes::attribute(*child, "url").value_or(QByteArray()));
    }
    return found;
}

// Saves a picture of the widget when TALLOWMERE_SHOT_DIR names a folder, to look at by eye.
void shoot(QWidget *widget, const QString &name)
{
    // An unset variable reads as empty and nothing is drawn. The result of the save is ignored, so
    // a picture that cannot be written fails no test.
    const QString folder = qEnvironmentVariable("TALLOWMERE_SHOT_DIR");
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name);
}

} // namespace

// The chapters editor, and the chapters and transcripts of an episode edited in the channel
// window, each change one step of the window's undo stack.
class TestEpisodeCompanions : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedPrompts> m_prompts;

private Q_SLOTS:
    void init() { m_prompts = std::make_unique<ScriptedPrompts>(); }
    void cleanup()
    {
        // An answer left over means that a prompt the test counted on never came up. The count has
        // to be read before the prompts are destroyed.
        QCOMPARE(m_prompts->pendingAnswers(), 0);
        m_prompts.reset();
    }

    void editorAddsMovesAndRefuses()
    {
        // The second argument is the length of the episode in seconds; the start of 61 tried
        // further down is refused against it.
        ChaptersEditor editor({chapter(0, QStringLiteral("Intro")), chapter(30, QStringLiteral("News"))}, 60.0);
        QTableWidget *table = editor.table();
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(1, ChaptersEditor::Start)->text(), QStringLiteral("00:00:30"));

        // A row added after the first starts where it starts; typed to 12.5 seconds and moved last.
        table->setCurrentCell(0, ChaptersEditor::Title);
        // The new row goes below the current one and becomes current itself, which is why the Down
        // button later moves this row without another selection.
        editor.findChild<QPushButton *>(QStringLiteral("chaptersAdd"))->click();
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->currentRow(), 1);
        QCOMPARE(table->item(1, ChaptersEditor::Start)->text(), QStringLiteral("00:00:00"));
        setCell(table, 1, ChaptersEditor::Start, QStringLiteral("12.5"));
        setCell(table, 1, ChaptersEditor::Title, QStringLiteral("Gäste"));
        table->item(1, ChaptersEditor::Toc)->setCheckState(Qt::Unchecked);
        // The starts now run 0, 30, 12.5. The table is left out of order on purpose, so that
        // accepting it has something to sort.
        editor.findChild<QPushButton *>(QStringLiteral("chaptersDown"))->click();
        QCOMPARE(table->item(2, ChaptersEditor::Title)->text(), QStringLiteral("Gäste"));
        editor.findChild<QPushButton *>(QStringLiteral("chaptersDown"))->click(); // at the end: stays
        QCOMPARE(table->currentRow(), 2);
        shoot(&editor, QStringLiteral("chapters-editor.png"));

        // Refused with the row and why, as a warning; the dialog stays open.
        const auto refusedWith = [&](int row, int column, const QString &text, const QString &message) {
            // The old text is put back before the outcome is judged, so each case starts from a
            // valid table and only the cell under test can be the cause. Clearing the shown
            // prompts first makes "exactly one warning" count this attempt alone.
            const QString before = table->item(row, column)->text();
            setCell(table, row, column, text);
            m_prompts->clearShown();
            editor.accept();
            setCell(table, row, column, before);
            return editor.result() != QDialog::Accepted && m_prompts->shown().size() == 1
                   && m_prompts->shown().first().icon == Prompts::Icon::Warning
                   && m_prompts->shown().first().text.contains(message);
        };
        // Messages count rows from 1, so table row 0 is "Row 1". The text is refused because 75 is
        // no valid seconds part after a colon.
        QVERIFY(refusedWith(0, ChaptersEditor::Start, QStringLiteral("1:75"), QStringLiteral("Row 1: \"1:75\"")));
        // Row 1 is "News" since the move; 61 lies past the 60 seconds given to the editor.
        QVERIFY(refusedWith(1, ChaptersEditor::Start, QStringLiteral("61"), QStringLiteral("after the end")));
        QVERIFY(refusedWith(1, ChaptersEditor::Link, QStringLiteral("news.html"), QStringLiteral("not an absolute")));
        // A title of blanks alone counts as none.
        QVERIFY(refusedWith(1, ChaptersEditor::Title, QStringLiteral(" "), QStringLiteral("has no title")));

        // Taken, sorted by start.
        editor.accept();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QString error;
        // A refused table gives no value; the empty list then fails the size check below instead
        // of being read out of range.
        const QList<Chapter> taken = editor.chapters(&error).value_or(QList<Chapter>());
        QCOMPARE(taken.size(), 3);
        QCOMPARE(taken.at(1).title, QStringLiteral("Gäste"));
        QCOMPARE(taken.at(1).start, 12.5);
        // The unticked box has travelled with its row through both the move and the sort.
        QVERIFY(!taken.at(1).toc);
        // The table on screen is sorted too, not just the list handed out: "Gäste" was in row 2
        // before.
        QCOMPARE(table->item(1, ChaptersEditor::Title)->text(), QStringLiteral("Gäste"));
    }

    void editorSpeaksGerman()
    {
        // The language is applied before the editor is constructed, so the whole dialog is made
        // under it.
        QCOMPARE(Localizer::apply(QStringLiteral("deu")), QStringLiteral("deu"));
        ChaptersEditor editor({chapter(0, QStringLiteral("Intro"))}, 60.0);
        // The texts are kept in locals because they are compared only after the language has been
        // switched back.
        const QString imported = editor.findChild<QPushButton *>(QStringLiteral("chaptersImport"))->text();
        const QString heading = editor.table()->horizontalHeaderItem(ChaptersEditor::Toc)->text();
        shoot(&editor, QStringLiteral("chapters-editor-de.png"));
        // Switched back before the comparisons: a failing QCOMPARE leaves the function at once,
        // and the tests after this one expect English texts.
        Localizer::apply(QStringLiteral("EXE"));
        QCOMPARE(imported, QStringLiteral("Importieren…"));
        QCOMPARE(heading, QStringLiteral("Im Inhalt"));
    }

    void windowEditsGoThroughTheUndoStack()
    {
        QTemporaryDir dir;
        const QString media = dir.filePath(QStringLiteral("ep1.mp3"));
        if (!TestAudio::makeTone(media, 3))
            QSKIP("sox cannot write MP3 here");
        const QString doc = dir.filePath(QStringLiteral("show.rds"));
        // An empty string means success; otherwise it holds the reason, which the next line
        // prints. The address given here is the base of the companion urls checked later.
        const QString made = makeOneEpisode(doc, media, QStringLiteral("https://cdn.example.com/"));
        QVERIFY2(made.isEmpty(), qPrintable(made));
        const QString labels = dir.filePath(QStringLiteral("labels.txt"));
        // Two labels, each a start, an end and a title separated by tabs. They become two
        // chapters, and the row added by hand makes the three counted below.
        QVERIFY(TestFiles::write(labels, "0\t0\tHallo\n1.5\t1.5\tMitte\n"));
        // The draft lies in a subfolder, so a transcript found beside the media later can only
        // have been put there by attaching it.
        const QString vtt = dir.filePath(QStringLiteral("drafts/ep1.vtt"));
        QVERIFY(TestFiles::write(vtt, "WEBVTT\n\n00:00.000 --> 00:02.000\nHallo\n"));

        Tmain main({QStringLiteral("/NOSPLASH")});
        main.show();
        main.file_open(doc);
        auto *window = qobject_cast<Tchannelchild *>(main.activeChannelWindow());
        QVERIFY(window);
        auto *chaptersButton = window->findChild<QToolButton *>(QStringLiteral("u_chapters"));
        auto *companions = window->findChild<QLabel *>(QStringLiteral("u_companions"));
        QVERIFY(chaptersButton && companions);
        QVERIFY(!chaptersButton->isEnabled()); // no item on the page yet
        QVERIFY(!window->findChild<QToolButton *>(QStringLiteral("n_chapters"))->isEnabled());

        // This pointer is used until the end of the test, across every undo and redo, so those
        // steps must change the item's children and leave the node itself in place.
        const ChannelNode *item = window->channelTree().findelement("Item - One");
        QVERIFY(item);
        window->findChild<QTreeView *>(QStringLiteral("rsstree"))
            ->setCurrentIndex(window->treeModel()->indexFromNode(item));
        // The action loads the row selected in the tree, so the selection has to be made first.
        window->findChild<QAction *>(QStringLiteral("Editselectedrow1"))->trigger();
        QVERIFY(chaptersButton->isEnabled());
        QCOMPARE(companions->text(), QStringLiteral("No chapters"));

        // "Chapters…": imported from the labels, one row added, OK.
        bool sawEditor = false;
        // The click below does not return until the modal dialog closes. The timer is therefore
        // set beforehand and fires inside the dialog's own event loop; sawEditor proves that it
        // really met the editor.
        QTimer::singleShot(0, this, [&] {
            auto *editor = qobject_cast<ChaptersEditor *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            sawEditor = true;
            m_prompts->answerOpenFile(labels);
            editor->importFile();
            // The file dialog starts beside the episode's media file.
            QCOMPARE(QFileInfo(m_prompts->openFileFolders().last()).canonicalFilePath(),
                     QFileInfo(dir.path()).canonicalFilePath());
            // Row 1 is the last imported one, so the added row becomes row 2, and its start of 2
            // follows the 1.5 of "Mitte".
            editor->table()->setCurrentCell(1, 0);
            editor->addRow();
            setCell(editor->table(), 2, ChaptersEditor::Start, QStringLiteral("2"));
            setCell(editor->table(), 2, ChaptersEditor::Title, QStringLiteral("Ende"));
            editor->accept();
        });
        chaptersButton->click();
        QVERIFY(sawEditor);
        QCOMPARE(companions->text(), QStringLiteral("3 chapters"));
        // The url is the media base address plus the name of the chapters file, which is the media
        // file's name with its extension replaced.
        QCOMPARE(companionElements(*item),
                 QStringList{QStringLiteral("podcast:chapters https://cdn.example.com/ep1.chapters.json")});
        QString error;
        QCOMPARE(Chapters::readFile(dir.filePath(QStringLiteral("ep1.chapters.json")), &error)->size(), 3);
        QCOMPARE(window->undoStack()->undoText(), QStringLiteral("chapters of \"One\""));
        QVERIFY(window->isWindowModified());

        // "Attach…": a WebVTT file in German, as captions.
        m_prompts->answerOpenFile(vtt);
        m_prompts->answerInput(QStringLiteral("de"));
        m_prompts->answerAsk(QMessageBox::Yes);
        window->findChild<QToolButton *>(QStringLiteral("u_transcriptAttach"))->click();
        QCOMPARE(companions->text(), QStringLiteral("3 chapters · ep1.vtt (de)"));
        // The attached copy beside the media has the same bytes as the draft.
        QCOMPARE(TestFiles::read(dir.filePath(QStringLiteral("ep1.vtt"))), TestFiles::read(vtt));
        QCOMPARE(window->undoStack()->undoText(), QStringLiteral("transcript of \"One\""));
        shoot(window, QStringLiteral("episode-page.png"));

        // A broken transcript: said at once, before its language and captions are asked about,
        // and nothing on the stack.
        const QString broken = dir.filePath(QStringLiteral("drafts/broken.vtt"));
        // The cue ends at 1 second but starts at 2. Its times stand on the third line of the file,
        // which is the line the message must name.
        QVERIFY(TestFiles::write(broken, "WEBVTT\n\n00:02.000 --> 00:01.000\nA\n"));
        const int steps = window->undoStack()->count();
        m_prompts->clearShown();
        // Only the file is answered. The loop below checks that neither of the other two questions
        // was asked.
        m_prompts->answerOpenFile(broken);
        window->findChild<QToolButton *>(QStringLiteral("u_transcriptAttach"))->click();
        QCOMPARE(window->undoStack()->count(), steps);
        for (const ScriptedPrompts::Shown &shown : m_prompts->shown())
            QVERIFY(shown.kind != ScriptedPrompts::Kind::Input && shown.kind != ScriptedPrompts::Kind::Ask);
        QVERIFY2(m_prompts->shownTexts().last().contains(QLatin1String("broken.vtt: Line 3:")),
                 qPrintable(m_prompts->shownTexts().join(QLatin1Char('\n'))));

        // Undo takes back the transcript, then the chapters; redo brings them again.
        window->undoStack()->undo();
        // The one element left is the chapters, since the transcript was the later step.
        QCOMPARE(companionElements(*item).size(), 1);
        QCOMPARE(companions->text(), QStringLiteral("3 chapters"));
        window->undoStack()->undo();
        QCOMPARE(companionElements(*item), QStringList());
        QCOMPARE(companions->text(), QStringLiteral("No chapters"));
        window->undoStack()->redo();
        window->undoStack()->redo();
        // Two redos are needed, one for each step, and they bring back the chapters first.
        QCOMPARE(companionElements(*item).size(), 2);

        // Chapters changed again, then undone: the file beside the media goes back with them.
        QTimer::singleShot(0, this, [&] {
            auto *editor = qobject_cast<ChaptersEditor *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            // Removal works on the current row, so the last chapter is selected first; three
            // chapters become two.
            editor->table()->setCurrentCell(2, 0);
            editor->removeRow();
            editor->accept();
        });
        chaptersButton->click();
        QCOMPARE(Chapters::readFile(dir.filePath(QStringLiteral("ep1.chapters.json")), &error)->size(), 2);
        window->undoStack()->undo();
        // The file is read again from disk, so undo must have rewritten it and not just changed
        // the tree.
        QCOMPARE(Chapters::readFile(dir.filePath(QStringLiteral("ep1.chapters.json")), &error)->size(), 3);
        QCOMPARE(companions->text(), QStringLiteral("3 chapters · ep1.vtt (de)"));

        // Every row removed: the episode has no chapters; undo brings them back.
        QTimer::singleShot(0, this, [&] {
            if (auto *editor = qobject_cast<ChaptersEditor *>(QApplication::activeModalWidget())) {
                // An empty table is accepted and takes the chapters element away; the element
                // still counted afterwards is the transcript.
                editor->setChapters({});
                editor->accept();
            }
        });
        chaptersButton->click();
        QCOMPARE(companions->text(), QStringLiteral("No chapters · ep1.vtt (de)"));
        QCOMPARE(companionElements(*item).size(), 1);
        window->undoStack()->undo();
        QCOMPARE(companions->text(), QStringLiteral("3 chapters · ep1.vtt (de)"));
        // Clearing the modified mark leaves the window no unsaved changes to ask about on closing,
        // and no answer is queued for such a question.
        window->setWindowModified(false);
        window->close();
    }

    // The Podcast page's persons and funding go into the channel as podcast:person and
    // podcast:funding, each edit one command of the undo stack.
    void podcastPageWritesTheNamespaceElements()
    {
        QTemporaryDir dir;
        const QString doc = dir.filePath(QStringLiteral("show.rds"));
        // The document is prepared through the command line, so the window loads a person it did
        // not write and its undo stack starts empty.
        QCOMPARE(run({QStringLiteral("new"), doc}).status, 0);
        QCOMPARE(run({QStringLiteral("channel"), QStringLiteral("add"), doc, QStringLiteral("podcast:person"),
                      QStringLiteral("Ann Example"), QStringLiteral("--attr"), QStringLiteral("role=host")})
                     .status,
                 0);
        Tmain main({QStringLiteral("/NOSPLASH")});
        main.show();
        main.file_open(doc);
        auto *window = qobject_cast<Tchannelchild *>(main.activeChannelWindow());
        QVERIFY(window);
        auto *pages = window->findChild<QTabWidget *>(QStringLiteral("PageControl2"));
        pages->setCurrentWidget(window->findChild<PodcastPage *>());
        auto *fields = window->findChild<PodcastNamespaceFields *>(QStringLiteral("podcastNamespace"));
        QVERIFY(fields);
        QTableWidget *persons = fields->personTable();
        QCOMPARE(persons->rowCount(), 1);
        QCOMPARE(persons->item(0, 0)->text(), QStringLiteral("Ann Example"));
        QCOMPARE(persons->item(0, 1)->text(), QStringLiteral("host"));

        window->findChild<QToolButton *>(QStringLiteral("showPersonAdd"))->click();
        QCOMPARE(persons->rowCount(), 2);
        QCOMPARE(window->undoStack()->count(), 0); // an empty row is no element yet
        persons->item(1, 0)->setText(QStringLiteral("Ben Guest"));
        persons->item(1, 1)->setText(QStringLiteral("guest"));
        window->findChild<QToolButton *>(QStringLiteral("showFundingAdd"))->click();
        fields->fundingTable()->item(0, 0)->setText(QStringLiteral("https://give.example/"));
        fields->fundingTable()->item(0, 1)->setText(QStringLiteral("Support the show"));
        // Lets events still waiting in the queue run before the stack and the channel are read.
        QCoreApplication::processEvents();
        QCOMPARE(window->undoStack()->undoText(), QStringLiteral("podcast fields"));
        // The values are read back from the channel tree, not from the table, to show that the
        // edits reached the document.
        const ShowNamespace kept = ShowNamespace::read(window->channelTree());
        QCOMPARE(kept.persons.size(), 2);
        QCOMPARE(kept.persons.at(1).name, QByteArray("Ben Guest"));
        QCOMPARE(kept.persons.at(1).role, QByteArray("guest"));
        QCOMPARE(kept.funding, (QList<ShowNamespace::Funding>{{"https://give.example/", "Support the show"}}));
        shoot(window, QStringLiteral("podcast-page.png"));

        // Undoes everything without relying on how many steps the edits took. What remains is the
        // person loaded from the file, in the tree and in the table alike.
        while (window->undoStack()->canUndo())
            window->undoStack()->undo();
        QCOMPARE(ShowNamespace::read(window->channelTree()).persons.size(), 1);
        QCOMPARE(persons->rowCount(), 1);
        window->setWindowModified(false);
        window->close();
    }
};

QTEST_MAIN(TestEpisodeCompanions)
#include "tst_episodecompanions.moc"
