#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "core/channel/ChannelTree.h"
#include "core/podcast/EpisodeItems.h"
#include "core/podcast/ShowNamespace.h"
#include "gui/channel/ChannelTreeModel.h"
#include "gui/channel/EpisodeFieldsWidget.h"
#include "gui/channel/PersonRolesDelegate.h"
#include "gui/channel/PodcastNamespaceFields.h"
#include "gui/channel/RowsTable.h"
#include "gui/channel/Tchannelchild.h"
#include "gui/shell/Tmain.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUndoStack>

namespace {

template <class T> T *find(QWidget *window, const QString &name)
{
    T *widget = window->findChild<T *>(name);
    if (!widget)
        qFatal("no control named %s", qPrintable(name));
    return widget;
}

QStringList entries(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Opens the cell's editor as a click on the chosen cell does; the list picker it shows.
QComboBox *openPicker(QTableWidget *table, int row, int column)
{
    table->setCurrentCell(row, column);
    table->edit(table->model()->index(row, column));
    const char *name = column == PersonRolesDelegate::kRoleColumn ? "personRole" : "personGroup";
    return table->viewport()->findChild<QComboBox *>(QLatin1String(name));
}

// The view takes what the editor holds once the key has been handled.
void closeWithEnter(QComboBox *box)
{
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Picks `text` from the open picker and ends the edit with Enter.
void pick(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    closeWithEnter(box);
}

QString cell(QTableWidget *table, int row, int column)
{
    return table->item(row, column)->text();
}

void setCell(QTableWidget *table, int row, int column, const QString &text)
{
    table->item(row, column)->setText(text);
}

} // namespace

// An episode's podcast:person and podcast:soundbite elements on the item pages: the persons'
// role and group picked from the namespace's taxonomy, soundbites checked against the episode,
// each change one step of the channel window's undo stack.
class TestEpisodeNamespace : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedPrompts> m_prompts;

private Q_SLOTS:
    void init() { m_prompts = std::make_unique<ScriptedPrompts>(); }
    void cleanup()
    {
        QCOMPARE(m_prompts->pendingAnswers(), 0);
        m_prompts.reset();
    }

    void rolesFollowTheGroup()
    {
        EpisodeFieldsWidget fields(QStringLiteral("u_"), {});
        fields.show();
        EpisodeFields given;
        given.persons = {{"Ann", "host", "", "", ""}, {"Bea", "Sidekick", "Crew", "", ""}};
        fields.setFields(given);
        QTableWidget *table = fields.personsTable()->table();
        constexpr int role = PersonRolesDelegate::kRoleColumn;
        constexpr int group = PersonRolesDelegate::kGroupColumn;

        // No group is the namespace's "cast": its roles are offered, matched ignoring case; an
        // untouched pick keeps the feed's spelling.
        QComboBox *box = openPicker(table, 0, role);
        QVERIFY(box);
        QVERIFY(!box->isEditable()); // the namespace's values, not free text
        QCOMPARE(box->currentText(), QStringLiteral("Host"));
        QVERIFY(entries(box).contains(QStringLiteral("Co-Host")));
        QVERIFY(!entries(box).contains(QStringLiteral("Author")));
        closeWithEnter(box);
        QCOMPARE(fields.fields().persons, given.persons);

        // A group narrows the roles; a role not of the new group becomes its first.
        box = openPicker(table, 0, group);
        QVERIFY(entries(box).contains(QStringLiteral("Writing")));
        pick(box, QStringLiteral("Writing"));
        QCOMPARE(cell(table, 0, group), QStringLiteral("Writing"));
        QCOMPARE(cell(table, 0, role), QStringLiteral("Author"));
        box = openPicker(table, 0, role);
        QVERIFY(entries(box).contains(QStringLiteral("Songwriter")));
        QVERIFY(!entries(box).contains(QStringLiteral("Host")));
        pick(box, QStringLiteral("Songwriter"));
        // Back to no group: the role goes back into the cast.
        pick(openPicker(table, 0, group), QString());
        QCOMPARE(cell(table, 0, role), QStringLiteral("Host"));

        // Values of the feed's own stay as they are; an unknown group offers every role.
        box = openPicker(table, 1, role);
        QCOMPARE(box->currentText(), QStringLiteral("Sidekick"));
        QVERIFY(entries(box).contains(QStringLiteral("Host")) && entries(box).contains(QStringLiteral("Author")));
        closeWithEnter(box);
        QCOMPARE(fields.fields().persons.at(1), given.persons.at(1));
    }

    // On the Podcast page every change is written at once: a group picked, with the role it
    // brings along, is one step of the undo stack.
    void showGroupAndRoleAreOneStep()
    {
        Tmain main({QStringLiteral("/NOSPLASH")});
        main.show();
        main.findChild<QAction *>(QStringLiteral("New1"))->trigger();
        auto *window = qobject_cast<Tchannelchild *>(main.activeChannelWindow());
        QVERIFY(window);
        auto *pages = find<QTabWidget>(window, QStringLiteral("PageControl2"));
        pages->setCurrentWidget(find<QWidget>(window, QStringLiteral("PodcastPage")));
        find<QToolButton>(window, QStringLiteral("showPersonAdd"))->click();
        QTableWidget *table = find<QTableWidget>(window, QStringLiteral("showPersons"));
        setCell(table, 0, 0, QStringLiteral("Ann Example"));
        QCoreApplication::processEvents();
        const int steps = window->undoStack()->count();
        pick(openPicker(table, 0, PersonRolesDelegate::kGroupColumn), QStringLiteral("Visuals"));
        QCOMPARE(ShowNamespace::read(window->channelTree()).persons,
                 (QList<PodcastPerson>{{"Ann Example", "Graphic Designer", "Visuals", "", ""}}));
        QCOMPARE(window->undoStack()->count(), steps + 1);
        window->undoStack()->undo();
        QCOMPARE(ShowNamespace::read(window->channelTree()).persons,
                 (QList<PodcastPerson>{{"Ann Example", "", "", "", ""}}));
        window->setWindowModified(false);
        window->close();
    }

    void episodeEditsGoThroughTheUndoStack()
    {
        QTemporaryDir dir;
        Tmain main({QStringLiteral("/NOSPLASH")});
        main.show();
        main.findChild<QAction *>(QStringLiteral("New1"))->trigger();
        auto *window = qobject_cast<Tchannelchild *>(main.activeChannelWindow());
        QVERIFY(window);
        // The show's persons have the same picker.
        QVERIFY(qobject_cast<PersonRolesDelegate *>(
            find<PodcastNamespaceFields>(window, QStringLiteral("podcastNamespace"))->personTable()->itemDelegate()));

        // "Add item to feed" with a soundbite typed as a clock time and a person.
        find<QLineEdit>(window, QStringLiteral("itemtitle"))->setText(QStringLiteral("Gulls"));
        find<QLineEdit>(window, QStringLiteral("itemlink"))->setText(QStringLiteral("https://harbour.example/1"));
        find<QLineEdit>(window, QStringLiteral("n_duration"))->setText(QStringLiteral("00:02:00"));
        auto *soundbites = find<QTableWidget>(window, QStringLiteral("n_soundbites"));
        find<QToolButton>(window, QStringLiteral("n_soundbiteAdd"))->click();
        setCell(soundbites, 0, 0, QStringLiteral("1:13,5"));
        QCOMPARE(cell(soundbites, 0, 0), QStringLiteral("73.5")); // the namespace's spelling, at once
        setCell(soundbites, 0, 1, QStringLiteral("15"));
        setCell(soundbites, 0, 2, QStringLiteral("Gull cry"));
        auto *persons = find<QTableWidget>(window, QStringLiteral("n_persons"));
        find<QToolButton>(window, QStringLiteral("n_personAdd"))->click();
        setCell(persons, 0, 0, QStringLiteral("Ann Example"));
        setCell(persons, 0, PersonRolesDelegate::kRoleColumn, QStringLiteral("host"));
        find<QToolButton>(window, QStringLiteral("SpeedButton1"))->click();
        QCOMPARE(window->undoStack()->undoText(), QStringLiteral("add item \"Gulls\""));
        const ChannelTree &tree = window->channelTree();
        const auto episode = [&] {
            const ChannelNode *item = tree.findelement("Item - Gulls");
            return item ? EpisodeItems::read(tree, *item) : EpisodeFields();
        };
        QCOMPARE(episode().soundbites, (QList<Soundbite>{{"73.5", "15", "Gull cry"}}));
        QCOMPARE(episode().persons, (QList<PodcastPerson>{{"Ann Example", "host", "", "", ""}}));
        QCOMPARE(soundbites->rowCount(), 0); // the page is ready for the next episode

        // On the edit page: a soundbite past the episode's end is refused, nothing changes.
        window->findChild<QTreeView *>(QStringLiteral("rsstree"))
            ->setCurrentIndex(window->treeModel()->indexFromNode(tree.findelement("Item - Gulls")));
        window->findChild<QAction *>(QStringLiteral("Editselectedrow1"))->trigger();
        soundbites = find<QTableWidget>(window, QStringLiteral("u_soundbites"));
        QCOMPARE(soundbites->rowCount(), 1);
        find<QToolButton>(window, QStringLiteral("u_soundbiteAdd"))->click();
        setCell(soundbites, 1, 0, QStringLiteral("110"));
        setCell(soundbites, 1, 1, QStringLiteral("15.25"));
        const int steps = window->undoStack()->count();
        find<QToolButton>(window, QStringLiteral("SpeedButton5"))->click();
        QCOMPARE(window->undoStack()->count(), steps);
        QCOMPARE(m_prompts->shownTexts().value(0),
                 QStringLiteral("Soundbite 2 ends at 125.25 s, after the end of the episode (120 s)."));
        setCell(soundbites, 1, 0, QStringLiteral("100"));
        find<QToolButton>(window, QStringLiteral("SpeedButton5"))->click();
        QCOMPARE(window->undoStack()->undoText(), QStringLiteral("update item \"Gulls\""));
        QCOMPARE(episode().soundbites.size(), 2);

        // Undo and redo take the edit back and again; saved in the namespace's spelling.
        window->undoStack()->undo();
        QCOMPARE(episode().soundbites.size(), 1);
        window->undoStack()->redo();
        QCOMPARE(episode().soundbites.size(), 2);
        window->setDocumentPath(dir.filePath(QStringLiteral("show.rds")));
        QVERIFY(window->save());
        const QByteArray feed = TestFiles::read(dir.filePath(QStringLiteral("show.xml")));
        QVERIFY(feed.contains("xmlns:podcast=\"https://podcastindex.org/namespace/1.0\""));
        QVERIFY(feed.contains("<podcast:soundbite startTime=\"73.5\" duration=\"15\">Gull cry</podcast:soundbite>"));
        QVERIFY(feed.contains("<podcast:soundbite startTime=\"100\" duration=\"15.25\"/>"));
        QVERIFY(feed.contains("<podcast:person role=\"host\">Ann Example</podcast:person>"));
        while (window->undoStack()->canUndo())
            window->undoStack()->undo();
        QVERIFY(!tree.findelement("Item - Gulls"));
        window->setWindowModified(false);
        window->close();
    }
};

QTEST_MAIN(TestEpisodeNamespace)
#include "tst_episodenamespace.moc"
