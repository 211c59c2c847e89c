/*
 * Drives a real main window with synthesized keys, clicks and action triggers, then judges undo
 * and redo by comparing the channel's serialized bytes. Each test gets a fresh main window with
 * one new channel, built in init() and torn down in cleanup(), while the temporary directory is
 * shared by the whole run. Focus carries much of the control: a text value becomes an edit when
 * its box is left, and Ctrl+Z depends on which widget has the focus. Answers to questions are
 * queued before the key that raises them, and none may be left over at the end of a test.
 */
#include "ScriptedPrompts.h"
#include "TreeText.h"
#include "core/channel/ChannelTree.h"
#include "core/common/Clock.h"
#include "gui/channel/ChannelTreeModel.h"
#include "gui/channel/Tchannelchild.h"
#include "gui/shell/Tmain.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTreeView>

namespace {

// An unopenable file and an empty one both give an empty array, so a caller has to check for
// emptiness before comparing.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Edit > Undo and Redo in the program's own main window, driven by keys.
class TestChannelUndo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appDir;
    // Declared before m_main so that it is destroyed after it, the same order cleanup() uses.
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<Tmain> m_main;
    // Not owned here; init() looks it up again for each new main window.
    Tchannelchild *m_window = nullptr;

    // A missing name aborts the whole run through qFatal, so callers use the result without a null
    // check.
    template <class T> T *find(const char *name) const
    {
        T *widget = m_window->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    QAction *action(const char *name) const { return m_main->findChild<QAction *>(QLatin1String(name)); }
    QTreeView *tree() const { return find<QTreeView>("rsstree"); }

    // Selecting all first makes the keys replace the old text. With an empty text no key is sent
    // and the old value stays.
    void typeAndLeave(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        tree()->setFocus(); // left for the tree: the value is an edit
    }
    void select(const ChannelNode *node)
    {
        const QModelIndex index = m_window->treeModel()->indexFromNode(node);
        tree()->setCurrentIndex(index);
        tree()->setFocus();
    }
    // Keys pressed where the user would: the channel tree has the focus.
    void press(int key, Qt::KeyboardModifiers modifiers)
    {
        // Without this a box that still has typing of its own would take Ctrl+Z for itself, as
        // boxKeepsItsOwnTyping() shows.
        tree()->setFocus();
        QTest::keyClick(tree(), Qt::Key(key), modifiers);
    }
    void undoKey() { press(Qt::Key_Z, Qt::ControlModifier); }
    QByteArray bytes() const { return TreeText::documentBytes(m_window->channelTree()); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir(m_appDir.path()).mkpath(QStringLiteral("data")));
        // Set once, before the first init() constructs a Tmain.
        qputenv("TALLOWMERE_APP_DIR", m_appDir.path().toUtf8());
    }

    void init()
    {
        m_prompts = std::make_unique<ScriptedPrompts>();
        m_main = std::make_unique<Tmain>(QStringList{QStringLiteral("/NOSPLASH")});
        m_main->resize(1000, 720);
        m_main->show();
        // Focus changes and shortcuts need an active window, so nothing is driven before this.
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        action("New1")->trigger();
        m_window = qobject_cast<Tchannelchild *>(m_main->activeChannelWindow());
        QVERIFY(m_window);
    }
    void cleanup()
    {
        // Clears the flag so that teardown does not meet a window with unsaved changes, for which
        // no answer is queued.
        if (m_window)
            m_window->setWindowModified(false);
        m_main.reset();
        QCOMPARE(m_prompts->pendingAnswers(), 0);
        m_prompts.reset();
    }

    // Each kind of change the window makes, one after another; Ctrl+Z takes them back one at a
    // time (the menu naming each), back to the unmodified new channel; Ctrl+Y and Ctrl+Shift+Z
    // make them again.
    void everyChangeUndoesAndRedoes()
    {
        QVERIFY(!action("Undo1")->isEnabled());
        // Holds one entry more than names: states[i] is the document before change i and states[i
        // + 1] the one after it. Nine changes give ten states.
        std::vector<QByteArray> states{bytes()};
        std::vector<QString> names;
        const auto done = [&](const QString &name) {
            QCoreApplication::processEvents();
            states.push_back(bytes());
            names.push_back(name);
            QVERIFY2(states.back() != states[states.size() - 2], qPrintable(name));
            QCOMPARE(action("Undo1")->text(), QStringLiteral("Undo ") + name);
        };

        typeAndLeave(find<QLineEdit>("title"), QStringLiteral("My show"));
        done(QStringLiteral("Title change"));
        typeAndLeave(find<QLineEdit>("copyright"), QStringLiteral("(c) me"));
        done(QStringLiteral("Copyright change"));
        auto *languages = find<QComboBox>("langualist");
        // Moved from code, QComboBox emits currentIndexChanged but not activated, so the change
        // expected next cannot rest on activated.
        languages->setCurrentIndex(languages->currentIndex() + 3);
        done(QStringLiteral("Language change"));

        // These two boxes only feed the button; the step on top of the undo list afterwards must
        // be the add.
        find<QLineEdit>("itemtitle")->setText(QStringLiteral("First"));
        find<QLineEdit>("itemlink")->setText(QStringLiteral("http://example.com/1"));
        QTest::mouseClick(find<QAbstractButton>("SpeedButton1"), Qt::LeftButton);
        done(QStringLiteral("add item \"First\""));
        find<QLineEdit>("itemtitle")->setText(QStringLiteral("Second"));
        find<QLineEdit>("itemlink")->setText(QStringLiteral("http://example.com/2"));
        QTest::mouseClick(find<QAbstractButton>("SpeedButton1"), Qt::LeftButton);
        done(QStringLiteral("add item \"Second\""));

        const ChannelTree &channel = m_window->channelTree();
        ChannelNode *first = channel.findelement("Item - First");
        select(first);
        // Queued first because the question comes up while keyClick is still running.
        m_prompts->answerAsk(QMessageBox::Yes);
        QTest::keyClick(tree(), Qt::Key_Delete);
        done(QStringLiteral("delete \"Item - First\""));

        // Looked up by label, which follows the title: after the update below, the same item is
        // found as "Item - Second, updated".
        select(channel.findelement("Item - Second"));
        m_window->findChild<QAction *>(QStringLiteral("Editselectedrow1"))->trigger();
        find<QLineEdit>("u_title")->setText(QStringLiteral("Second, updated"));
        QTest::mouseClick(find<QAbstractButton>("SpeedButton5"), Qt::LeftButton);
        done(QStringLiteral("update item \"Second, updated\""));

        select(channel.findelement("Item - Second, updated")->child(0));
        auto *attributes = find<QTableWidget>("attributes");
        // Adding the row is already a change by itself; no cell is filled in.
        QTest::mouseClick(find<QAbstractButton>("addAttribute"), Qt::LeftButton);
        QCOMPARE(attributes->rowCount(), 1);
        done(QStringLiteral("attribute change"));

        auto *pages = find<QTabWidget>("PageControl2");
        // A box on a hidden page cannot take the focus, and typeAndLeave() depends on focus.
        pages->setCurrentIndex(pages->count() - 1);
        typeAndLeave(find<QLineEdit>("podcastAuthor"), QStringLiteral("Someone"));
        done(QStringLiteral("podcast fields"));
        QVERIFY(m_window->isWindowModified());

        // The test reads i before decrementing it, so the unsigned index runs from 8 down to 0 and
        // stops without wrapping. Undoing change 8 must give states[8], and undoing change 0 gives
        // states[0], the new channel.
        for (size_t i = names.size(); i-- > 0;) {
            QCOMPARE(action("Undo1")->text(), QStringLiteral("Undo ") + names[i]);
            undoKey();
            QVERIFY2(bytes() == states[i], qPrintable(names[i]));
            QCOMPARE(action("Redo1")->text(), QStringLiteral("Redo ") + names[i]);
        }
        // Proves that each recorded change was exactly one step: an extra one would leave Undo
        // enabled here.
        QVERIFY(!action("Undo1")->isEnabled());
        QVERIFY(!m_window->isWindowModified());
        // The boxes show the tree as it is again.
        QCOMPARE(find<QLineEdit>("title")->text(), QStringLiteral("New title"));
        QCOMPARE(find<QLineEdit>("copyright")->text(), QString());
        QCOMPARE(find<QLineEdit>("podcastAuthor")->text(), QString());

        for (size_t i = 0; i < names.size(); ++i) {
            // Both redo keys.
            if (i % 2 == 0)
                press(Qt::Key_Y, Qt::ControlModifier);
            else
                press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            // Redoing change 0 must give states[1], and redoing change 8 gives states[9], the last
            // one recorded.
            QVERIFY2(bytes() == states[i + 1], qPrintable(names[i]));
        }
        QVERIFY(m_window->isWindowModified());
        QCOMPARE(find<QLineEdit>("title")->text(), QStringLiteral("My show"));
        QCOMPARE(find<QLineEdit>("podcastAuthor")->text(), QStringLiteral("Someone"));
    }

    // The saved state is the clean one: undoing back to it makes the window unmodified, and
    // saving there writes the same document as before.
    void savedStateIsClean()
    {
        // The saves below are compared byte for byte: their date stamps must not cross a second.
        const FixedClock clock(QDateTime(QDate(2027, 1, 3), QTime(9, 0), QTimeZone::utc()));
        Clock::setCurrent(&clock);
        // Declared after the clock, so it runs first on leaving, even when a check returns early,
        // and the global pointer never outlives the clock.
        const auto restore = qScopeGuard([] { Clock::setCurrent(nullptr); });
        QTemporaryDir dir;
        // The answer has no extension; the document is expected under show.rds.
        m_prompts->answerSaveFile(dir.filePath(QStringLiteral("show")));
        press(Qt::Key_S, Qt::ControlModifier);
        const QString document = dir.filePath(QStringLiteral("show.rds"));
        const QByteArray saved = fileBytes(document);
        QVERIFY(!saved.isEmpty());
        QVERIFY(!m_window->isWindowModified());

        typeAndLeave(find<QLineEdit>("title"), QStringLiteral("Changed"));
        QVERIFY(m_window->isWindowModified());
        undoKey();
        QVERIFY(!m_window->isWindowModified());
        // Holds only while documentBytes() produces exactly what a save writes to disk.
        QCOMPARE(bytes(), saved);
        press(Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(m_window->isWindowModified());
        undoKey();
        press(Qt::Key_S, Qt::ControlModifier); // saved before: no question
        QCOMPARE(fileBytes(document), saved);

        // Undone past the save, the window is modified until it is saved again.
        typeAndLeave(find<QLineEdit>("title"), QStringLiteral("Changed"));
        // Moves the clean mark from "New title" to "Changed", so the undo below lands on a state
        // that was clean earlier and now counts as modified.
        press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!m_window->isWindowModified());
        undoKey();
        QVERIFY(m_window->isWindowModified());
    }

    // In a box with typing of its own, Ctrl+Z takes back the typing; in a box with none, the
    // window's last change.
    void boxKeepsItsOwnTyping()
    {
        // Gives the window one step of its own, which the first Ctrl+Z must leave alone and the
        // second must take back.
        typeAndLeave(find<QLineEdit>("copyright"), QStringLiteral("(c) me"));
        const QByteArray changed = bytes();
        auto *title = find<QLineEdit>("title");
        title->setFocus();
        QTest::keyClicks(title, QStringLiteral("xy"));
        // Sent to the box itself, since press() would move the focus to the tree and turn the
        // typing into an edit. One Ctrl+Z removes both letters, and the document has not changed
        // because the box was never left.
        QTest::keyClick(title, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(title->text(), QStringLiteral("New title"));
        QCOMPARE(bytes(), changed);

        auto *webmaster = find<QLineEdit>("webmaster");
        webmaster->setFocus();
        QTest::keyClick(webmaster, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(find<QLineEdit>("copyright")->text(), QString());
        QVERIFY(bytes() != changed);
    }
};

QTEST_MAIN(TestChannelUndo)
#include "tst_channelundo.moc"
