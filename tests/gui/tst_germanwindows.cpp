/*
 * Opens the program's windows with German chosen and looks for German wording among all the texts
 * they contain. The language is set once before the first test and reset after the last, so a test
 * that switches it has to return to German. One function builds any of the windows by its kind and
 * another gathers its texts; the switching tests use both to compare an open window with a new
 * one. Further tests cover Qt's own buttons, the findings of the podcast checks and the messages
 * of the validator.
 */
#include "BlogTestFolder.h"
#include "InProcessCli.h"
#include "LookupRecorder.h"
#include "ScriptedPrompts.h"
#include "TestSettings.h"
#include "core/common/Clock.h"
#include "gui/blog/Tfrm_article.h"

#include "gui/blog/Tfrm_blogconfig.h"
#include "gui/blog/Tfrm_publishblog.h"
#include "gui/blog/Tfrm_rss2blog.h"
#include "gui/blog/Tfrm_uploadblog.h"
#include "gui/channel/Tchannelchild.h"
#include "gui/channel/Tfrm_imageedit.h"
#include "gui/common/Localizer.h"
#include "gui/common/ShellServices.h"
#include "gui/feedtools/Tfrm_exportdb.h"
#include "gui/feedtools/Tfrm_upload.h"
#include "gui/feedtools/Tfrm_validator.h"
#include "gui/import/Tfrm_import.h"
#include "gui/import/Tfrm_importopml.h"
#include <QCalendarWidget>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <QAbstractButton>
#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// Fulfils the interface that some windows need from the main window and discards whatever they
// report, so they can be opened on their own.
class QuietShell : public ShellServices
{
public:
    void statusmsg(const QString &) override {}
    void showStatusText(const QString &) override {}
    void setProgressMaximum(int) override {}
    void setProgressPosition(int) override {}
    void addRecentFile(const QString &) override {}
};

// Every text a user reads in `window`: its title, labels, buttons, tabs, group boxes, list and
// table headers, actions (menus and tool buttons), tool tips, placeholders and the names screen
// readers say.
QStringList visibleTexts(QWidget *window)
{
    // The result is one flat list without a hint of which control a text belongs to, so it suits
    // questions such as "does this text occur anywhere".
    QStringList texts{window->windowTitle()};
    // The search goes through all levels and includes hidden widgets, so texts on pages that are
    // not in front are found too.
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        texts << widget->toolTip();
        // Qt names the scroll buttons of a tab bar once, in the language of the moment.
        if (!qobject_cast<QTabBar *>(widget->parentWidget()))
            texts << widget->accessibleName();
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            texts << edit->placeholderText();
        // Headers are read from the model, because they are not widgets with a text of their own.
        // Table views and tree views are unrelated classes, hence the separate branch for trees
        // below.
        if (auto *table = qobject_cast<QTableView *>(widget))
            for (int i = 0; i < table->model()->columnCount(); ++i)
                texts << table->model()->headerData(i, Qt::Horizontal).toString();
        // A widget matches at most one of these classes, so the chain can stop at the first hit.
        // Tab titles are found through the tab bar, which is a child of the tab widget.
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts << label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts << button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            texts << group->title();
        else if (auto *menu = qobject_cast<QMenu *>(widget))
            texts << menu->title();
        else if (auto *tabs = qobject_cast<QTabBar *>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        else if (auto *tree = qobject_cast<QTreeView *>(widget))
            for (int i = 0; i < tree->model()->columnCount(); ++i)
                texts << tree->model()->headerData(i, Qt::Horizontal).toString();
    }
    // Actions are not widgets, so the loop above misses them. Where no tool tip was set, Qt
    // derives one from the action's text, so a text can appear twice.
    for (QAction *action : window->findChildren<QAction *>())
        texts << action->text() << action->toolTip();
    // Most widgets lack some of these texts. Dropping the empty ones keeps the failure output
    // readable, while repeated texts stay in the list.
    texts.removeAll(QString());
    return texts;
}

// The kinds of window that create() can build; the table of expected texts has a row for each.
enum class Window {
    Channel,
    ImageProperties,
    Import,
    OpmlImport,
    Validator,
    Export,
    Upload,
    // The order matters from here on: create() prepares a blog folder for this value and all that
    // follow, so a window without need of the blog database belongs above it.
    BlogTool,
    BlogConfig,
    Publish,
    FeedToBlog,
    BlogUpload
};

} // namespace

// QTest keeps the values of a data table in variants, so the type must be known to Qt's type
// system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Window)

// With German chosen, the windows of every part of the program speak German, and so do the
// messages the core hands them.
class TestGermanWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<BlogTestFolder> m_blogFolder;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    // The windows get a pointer to this object. As a member it outlives them, because the tests
    // hold their windows in local variables.
    QuietShell m_shell;
    // The area in which the blog tool is opened.
    QMdiArea m_area;

    // Builds a window of the given kind and passes ownership to the caller. The blog folder stays
    // with the test object, so the window must be gone before cleanup() removes that folder.
    std::unique_ptr<QWidget> create(Window kind)
    {
        // The blog's windows work on a copy of the blog database.
        if (kind >= Window::BlogTool)
            m_blogFolder = std::make_unique<BlogTestFolder>();
        switch (kind) {
        case Window::Channel: {
            auto window = std::make_unique<Tchannelchild>(&m_shell);
            // Puts the channel window into the mode for a new channel, so no document has to be
            // loaded.
            window->setform(Tchannelchild::FormMode::New);
            return window;
        }
        case Window::ImageProperties:
            return std::make_unique<Tfrm_imageedit>();
        case Window::Import:
            return std::make_unique<Tfrm_import>(nullptr, &m_shell);
        case Window::OpmlImport:
            return std::make_unique<Tfrm_importopml>();
        case Window::Validator:
            return std::make_unique<Tfrm_validator>();
        case Window::Export:
            return std::make_unique<Tfrm_exportdb>();
        case Window::Upload:
            return std::make_unique<Tfrm_upload>();
        case Window::BlogTool:
            // open() returns a plain pointer. Wrapping it here lets the test delete the window
            // like the others, although it sits in the area.
            return std::unique_ptr<QWidget>(Tfrm_article::open(&m_area, &m_shell));
        case Window::BlogConfig:
            return std::make_unique<Tfrm_blogconfig>();
        case Window::Publish:
            return std::make_unique<Tfrm_publishblog>();
        case Window::FeedToBlog:
            return std::make_unique<Tfrm_rss2blog>();
        case Window::BlogUpload:
            return std::make_unique<Tfrm_uploadblog>();
        }
        // Reached only for a value outside the enum. The switch has no default branch, so a
        // compiler can warn when a new kind is not handled.
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Clears stored settings before the language is chosen, so values from an earlier run do
        // not influence the windows.
        TestSettings::clearAll();
        // The tests below depend on German. If the returned code differs from the requested one,
        // QTest skips them all instead of reporting a failure for each.
        QCOMPARE(Localizer::apply(QStringLiteral("deu")), QStringLiteral("deu"));
    }

    // "EXE" is the code for the English texts, as the switching tests below show.
    void cleanupTestCase() { Localizer::apply(QStringLiteral("EXE")); }

    void init() { m_prompts = std::make_unique<ScriptedPrompts>(); }

    void cleanup()
    {
        QCOMPARE(m_prompts->pendingAnswers(), 0);
        m_prompts.reset();
        // The blog tool's own copy of the program folder (the message files stay loaded).
        m_blogFolder.reset();
        // Windows are destroyed with the test's local variables and the blog folder just before
        // this line, so by now no database connection may remain registered.
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    }

    // Each row names a window and a sample of its texts, not all of them. The samples are meant to
    // come from different kinds of control, such as title, button and tab.
    void windowsSpeakGerman_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("channel") << Window::Channel
                                 << QStringList{"Kanalinformationen",          "Neuer Feed-Eintrag",
                                                "Eintrag zum Feed hinzufügen", "Gültigkeitsdauer (TTL)",
                                                "Ohne Speichern schließen",    "Entwurf",
                                                "Adresse der Mediendatei",     "Aus Datei…"};
        QTest::newRow("image properties")
            << Window::ImageProperties << QStringList{"Bildeigenschaften", "Höhe", "Breite", "&OK"};
        QTest::newRow("import") << Window::Import
                                << QStringList{"RSS-Quelle importieren", "Abrufen", "Datei verarbeiten"};
        QTest::newRow("OPML import") << Window::OpmlImport
                                     << QStringList{"OPML-Dateien importieren", "Zielordner", "Erledigt"};
        // The texts are compared as stored, so the "&" that marks the shortcut key is part of
        // "&Prüfen".
        QTest::newRow("validator") << Window::Validator
                                   << QStringList{"Feed-Prüfung", "&Prüfen", "Befund", "RSS-2.0-Konformität"};
        QTest::newRow("export") << Window::Export
                                << QStringList{"In Datenbank exportieren", "Tabellenname in der Datenbank",
                                               "Exportieren"};
        QTest::newRow("upload") << Window::Upload
                                << QStringList{"Feed hochladen", "Mit dem Server verbinden", "Pfad auf dem Server"};
        QTest::newRow("blog tool") << Window::BlogTool
                                   << QStringList{"Aktive Einträge",
                                                  "Archivierte Einträge",
                                                  "Blog-Eintrag speichern",
                                                  "&Blog-Aktionen",
                                                  "&Neuen Eintrag anlegen",
                                                  "Datum",
                                                  "Titel"};
        QTest::newRow("blog configuration")
            << Window::BlogConfig << QStringList{"Blog-Konfiguration", "Daten ä&ndern", "&Abbrechen"};
        QTest::newRow("publishing") << Window::Publish
                                    << QStringList{"Blog veröffentlichen", "Vorlage auswählen", "Weiter >", "< Zurück"};
        QTest::newRow("feed to blog") << Window::FeedToBlog
                                      << QStringList{"Feed in Blog exportieren", "Alle Artikel auswählen", "Meldung"};
        QTest::newRow("blog upload") << Window::BlogUpload
                                     << QStringList{"Blog hochladen", "&Verbinden", "Zu übertragende Dateien"};
    }

    void windowsSpeakGerman()
    {
        QFETCH(Window, window);
        QFETCH(QStringList, expected);
        const std::unique_ptr<QWidget> opened = create(window);
        // create() yields null for an unknown kind, which would otherwise be dereferenced in the
        // next line.
        QVERIFY(opened);
        const QStringList texts = visibleTexts(opened.get());
        for (const QString &text : expected) {
            // Looks for an entry that is equal as a whole, not for a part of one: "Prüfen" would
            // not match "&Prüfen". The failure message lists everything that was found, which
            // shows how the wording differs.
            if (!texts.contains(text))
                QFAIL(qPrintable(QStringLiteral("\"%1\" not found in %2").arg(text, texts.join(QLatin1String(" | ")))));
        }
    }

    // An open blog tool follows a language switch both ways, its calendar with it.
    void openBlogToolFollowsTheLanguage()
    {
        const std::unique_ptr<QWidget> opened = create(Window::BlogTool);
        QVERIFY(opened);
        auto *calendar = opened->findChild<QCalendarWidget *>(QStringLiteral("MonthCalendar1"));
        // The names of days and months come from the calendar's locale, not from the message
        // files, so it is checked separately.
        QCOMPARE(calendar->locale().language(), QLocale::German);
        QVERIFY(visibleTexts(opened.get()).contains("Aktive Einträge"));
        // The message files are found in the program's folder, the blog in its copy.
        const QByteArray blogFolder = qgetenv("TALLOWMERE_APP_DIR");
        // Points the program folder to the build's own folder just while the language is applied,
        // then back to the copy, so that the open tool keeps working on the copied blog.
        const auto switchTo = [&blogFolder](const char *language) {
            qputenv("TALLOWMERE_APP_DIR", TALLOWMERE_BUILD_APP_DIR);
            QCOMPARE(Localizer::apply(QLatin1String(language)), QLatin1String(language));
            qputenv("TALLOWMERE_APP_DIR", blogFolder);
        };
        switchTo("EXE");
        // The window need not have changed yet when apply() returns, so the check is repeated
        // while events are processed.
        QTRY_VERIFY(visibleTexts(opened.get()).contains("Active Items"));
        const QStringList english = visibleTexts(opened.get());
        // Finding the English texts alone would not reveal a window that is half translated, so
        // the German ones must also be gone.
        for (const char *text : {"Aktive Einträge", "Blog-Eintrag speichern", "&Blog-Aktionen", "Titel"})
            QVERIFY2(!english.contains(text), qPrintable(text));
        QVERIFY(english.contains("Save blog entry"));
        QVERIFY(english.contains("Title"));
        QCOMPARE(calendar->locale().language(), QLocale::English);
        switchTo("deu");
        QTRY_VERIFY(visibleTexts(opened.get()).contains("Aktive Einträge"));
        QVERIFY(visibleTexts(opened.get()).contains("Titel"));
        QCOMPARE(calendar->locale().language(), QLocale::German);
    }

    // The calendar marks the day the entries get: a week starting on Monday moves no highlight, and
    // neither does a switch of language while the tool is open.
    void calendarMarksTodayInGerman()
    {
        // 3 January 2027 is a Sunday. That day is in the first column when weeks start on Sunday
        // and in the last when they start on Monday, so a highlight that does not move along is
        // noticed.
        const FixedClock sunday(QDateTime(QDate(2027, 1, 3), QTime(10, 0)));
        // Must happen before the window is created, so that the tool starts with this date. Only
        // the address is handed over, so the object has to outlive its use as the current clock.
        Clock::setCurrent(&sunday);
        const std::unique_ptr<QWidget> opened = create(Window::BlogTool);
        QVERIFY(opened);
        auto *calendar = opened->findChild<QCalendarWidget *>(QStringLiteral("MonthCalendar1"));
        // Reads the highlighted cell from Qt's inner table view, which is found by its internal
        // name. Row 0 of that table holds the weekday names, so the result is the weekday over the
        // cell and the day in it, for example the German short name of Sunday followed by 3.
        const auto markedDay = [calendar] {
            const auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
            const QModelIndex current = view->selectionModel()->currentIndex();
            const int day = current.data().toInt();
            const QString weekday = view->model()->index(0, current.column()).data().toString();
            return QStringLiteral("%1 %2").arg(weekday).arg(day);
        };
        // Qt counts weekdays from Monday as 1, so 7 is Sunday.
        const QString sundayName = QLocale(QLocale::German).dayName(7, QLocale::ShortFormat);
        QCOMPARE(calendar->selectedDate(), QDate(2027, 1, 3));
        // The selected date and the highlighted cell are checked separately, because the date can
        // be right while the highlight sits on another cell.
        QCOMPARE(markedDay(), sundayName + QStringLiteral(" 3"));
        const QByteArray blogFolder = qgetenv("TALLOWMERE_APP_DIR");
        for (const char *language : {"EXE", "deu"}) {
            qputenv("TALLOWMERE_APP_DIR", TALLOWMERE_BUILD_APP_DIR);
            QCOMPARE(Localizer::apply(QLatin1String(language)), QLatin1String(language));
            qputenv("TALLOWMERE_APP_DIR", blogFolder);
            QCOMPARE(calendar->selectedDate(), QDate(2027, 1, 3));
            // The weekday name now depends on the language, so only the part after the blank is
            // compared: a weekday followed by " 3" gives "3".
            QCOMPARE(markedDay().section(' ', 1), QStringLiteral("3"));
        }
        // The loop ends with German, so the full text can be compared again.
        QCOMPARE(markedDay(), sundayName + QStringLiteral(" 3"));
        // The clock is a local variable and must no longer be the current one when the function
        // ends.
        Clock::setCurrent(nullptr);
    }

    // An open channel window follows a language switch both ways: afterwards it reads exactly as a
    // window opened in that language, and one control of each kind says so by name.
    void openChannelWindowFollowsTheLanguage()
    {
        // "kind" decides how textOf() reads the control: "tab", "formLabel", "placeholder" and
        // "accessibleName" have their own branch, and any other value is taken as the name of a Qt
        // property, such as "text" or "toolTip".
        struct Control
        {
            const char *name, *kind, *english, *german;
        };
        const Control controls[] = {
            {"TabSheet1", "tab", "Channel information", "Kanalinformationen"},
            {"TabSheet4", "tab", "Edit feed item", "Feed-Eintrag bearbeiten"}, // hidden until an item is edited
            {"ToolButton3", "text", "Close without saving", "Ohne Speichern schließen"},
            {"SpeedButton1", "text", "Add item to feed", "Eintrag zum Feed hinzufügen"},
            {"SpeedButton8", "text", "Collapse", "Einklappen"},
            {"managingeditor", "toolTip", "Email address for person responsible for editorial content",
             "E-Mail-Adresse der für den redaktionellen Inhalt verantwortlichen Person"},
            {"Deletesection1", "text", "&Delete section", "Abschnitt &löschen"},
            {"addAttribute", "text", "Add", "Hinzufügen"},
            {"boldbutton", "accessibleName", "Bold", "Fett"},
            {"n_enclosureUrl", "toolTip", "Address of the episode's media file", "Adresse der Mediendatei der Episode"},
            {"u_enclosureFromFile", "text", "From file…", "Aus Datei…"},
            {"ownerName", "formLabel", "Owner", "Inhaber"},
            {"ownerEmail", "placeholder", "E-mail", "E-Mail"},
        };
        const auto textOf = [](QWidget *window, const Control &control) -> QString {
            const QString kind = QLatin1String(control.kind);
            // Searched as a plain QObject, so that the table can list actions as well as widgets.
            QObject *object = window->findChild<QObject *>(QLatin1String(control.name));
            // Returns a telling text instead of stopping, so a missing control shows up by name in
            // the list of differences.
            if (!object)
                return QStringLiteral("<no %1>").arg(QLatin1String(control.name));
            if (kind == QLatin1String("tab")) {
                // The named object is the page itself. Its title is kept by the tab widget, so the
                // page's index has to be looked up first.
                auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("PageControl2"));
                return tabs->tabText(tabs->indexOf(qobject_cast<QWidget *>(object)));
            }
            if (kind == QLatin1String("formLabel")) {
                auto *field = qobject_cast<QWidget *>(object);
                // A field does not know the label of its row, so the form is searched for the row
                // that contains the field.
                auto *form = field->parentWidget()->findChild<QFormLayout *>();
                for (int row = 0; form && row < form->rowCount(); ++row) {
                    // Only rows whose field side is a layout are considered, that is, rows with
                    // controls placed side by side. A field that fills its row alone would end in
                    // the "no label" text.
                    QLayout *line = form->itemAt(row, QFormLayout::FieldRole)->layout();
                    if (line && line->indexOf(field) >= 0)
                        return qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)->widget())->text();
                }
                return QStringLiteral("<no label for %1>").arg(QLatin1String(control.name));
            }
            if (kind == QLatin1String("placeholder"))
                return qobject_cast<QLineEdit *>(object)->placeholderText();
            if (kind == QLatin1String("accessibleName"))
                return qobject_cast<QWidget *>(object)->accessibleName();
            // An unknown property gives an empty string, so a misspelt kind shows up as a
            // difference.
            return object->property(control.kind).toString();
        };
        // Returns the controls whose text differs from the table, and an empty list when all
        // agree. Comparing that list with an empty one makes a failure print the names and the
        // texts found.
        const auto readsAs = [&](QWidget *window, bool german) {
            QStringList wrong;
            for (const Control &control : controls) {
                const QString expected = QString::fromUtf8(german ? control.german : control.english);
                if (const QString text = textOf(window, control); text != expected)
                    wrong << QStringLiteral("%1: \"%2\"").arg(QLatin1String(control.name), text);
            }
            return wrong;
        };
        // Sorted, so that two windows with the same texts compare equal even if their controls are
        // found in a different order.
        const auto textsOf = [](QWidget *window) {
            QStringList texts = visibleTexts(window);
            texts.sort();
            return texts;
        };
        // The new window lives only until its texts have been read, so it takes no part in later
        // switches.
        const auto freshTexts = [&] { return textsOf(create(Window::Channel).get()); };
        // The texts one list has and the other lacks, for a readable failure.
        const auto difference = [](const QStringList &actual, const QStringList &expected) {
            // Checks whether a text occurs, not how often: two copies on one side and one on the
            // other make no difference.
            QStringList lines;
            for (const QString &text : actual)
                if (!expected.contains(text))
                    lines << QStringLiteral("unexpected: ") + text;
            for (const QString &text : expected)
                if (!actual.contains(text))
                    lines << QStringLiteral("missing: ") + text;
            return lines;
        };
        // A failure leaves the next tests in German.
        const auto restoreGerman = qScopeGuard([] { Localizer::apply(QStringLiteral("deu")); });

        // Declared after the guard above, so the window is destroyed first and the guard's switch
        // to German no longer reaches it.
        const std::unique_ptr<QWidget> window = create(Window::Channel);
        QCOMPARE(readsAs(window.get(), true), QStringList());
        // Kept from before the first switch; the last comparison uses it to show that the way to
        // English and back changes nothing.
        const QStringList german = textsOf(window.get());

        QCOMPARE(Localizer::apply(QStringLiteral("EXE")), QStringLiteral("EXE"));
        QTRY_COMPARE(readsAs(window.get(), false), QStringList());
        // Read from a window created after the switch, which therefore had no German texts to
        // replace.
        const QStringList english = freshTexts();
        // If the switch had no effect, old and new window would agree trivially and the next check
        // would mean nothing.
        QVERIFY(english != german);
        QTRY_VERIFY2(difference(textsOf(window.get()), english).isEmpty(),
                     qPrintable(difference(textsOf(window.get()), english).join(QLatin1String("\n"))));

        QCOMPARE(Localizer::apply(QStringLiteral("deu")), QStringLiteral("deu"));
        QTRY_COMPARE(readsAs(window.get(), true), QStringList());
        QTRY_VERIFY2(difference(textsOf(window.get()), german).isEmpty(),
                     qPrintable(difference(textsOf(window.get()), german).join(QLatin1String("\n"))));
    }

    // Qt's own texts, such as the standard buttons of every question, are German too.
    void standardButtonsSpeakGerman()
    {
        // The box is not shown; its standard buttons get their texts when it is constructed.
        QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Save)->text(), "Speichern");
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), "Abbrechen");
    }

    // Every text the validator looks up for its Podcast tab has a German entry, under the context
    // the code asks for: the rows of the feed's own elements and those of the media files beside
    // a saved show.
    void podcastTabSpeaksGerman_data()
    {
        QTest::addColumn<bool>("savedShow");
        QTest::newRow("faulty feed") << false;
        QTest::newRow("saved show with its media") << true;
    }

    void podcastTabSpeaksGerman()
    {
        QFETCH(bool, savedShow);
        QTemporaryDir folder;
        const QString feed = folder.filePath(QStringLiteral("show.xml"));
        if (savedShow) {
            // Too loud, sampled at 22050 Hz and 320 kbps: each gives a row of its own.
            const QString media = folder.filePath(QStringLiteral("loud.mp3"));
            QProcess sox;
            // A stereo tone of three seconds near full volume, with the sample rate and bit rate
            // that the checks are expected to object to.
            sox.start(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "2", "-C", "320", media, "synth", "3", "sine",
                                              "1000", "vol", "0.99"});
            QVERIFY(sox.waitForFinished(30000) && sox.exitCode() == 0);
            const QString document = folder.filePath(QStringLiteral("show.rds"));
            QCOMPARE(run({"new", document}).status, 0);
            QCOMPARE(run({"item", "add", document, "--title", "Loud", "--pubdate", "now", "--enclosure", media,
                          "--media-address", "https://example.org/ep/"})
                         .status,
                     0);
            // Saves the document onto itself, which leaves show.xml beside it. That is the path in
            // "feed" that the validator opens below.
            QCOMPARE(run({"save", document, document, "--force"}).status, 0);
        } else {
            // A fault in each element the podcast checks read.
            QVERIFY(QFile::copy(QStringLiteral(TALLOWMERE_TEST_DATA "/podcast-checks/faulty-show.xml"), feed));
        }

        // Created before the window, so it is in place for the texts looked up while the window is
        // built as well as for those of the check.
        const LookupRecorder recorder;
        Tfrm_validator window;
        window.setFeedPath(feed);
        window.findChild<QAbstractButton *>(QStringLiteral("Button1"))->click();
        const auto *podcast = window.findChild<QTreeWidget *>(QStringLiteral("podcastList"));
        // The minimum shows that the checks really ran, since an empty list would have no missing
        // texts either. The saved show must give at least one row for each of its three faults,
        // the faulty feed at least 25.
        QVERIFY2(podcast->topLevelItemCount() >= (savedShow ? 3 : 25),
                 qPrintable(QString::number(podcast->topLevelItemCount())));
        // Makes sure that the recorder has seen the lookups; without them its list of missing
        // entries would be empty and prove nothing.
        QVERIFY(recorder.lookups() > podcast->topLevelItemCount());
        const QStringList missing = recorder.withoutGerman();
        // Prints each missing text before the test fails, so that one run shows all the gaps.
        for (const QString &text : missing)
            qWarning("no German entry: %s", qPrintable(text));
        QVERIFY2(missing.isEmpty(), "texts without a German entry (listed above)");
    }

    void coreMessagesInGermanWindows()
    {
        QTemporaryDir folder;
        const QString notAFeed = folder.filePath(QStringLiteral("notes.xml"));
        QFile file(notAFeed);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("just some notes\n");
        // Closing writes out the buffered text, so the validator finds the whole content when it
        // opens the file.
        file.close();

        Tfrm_validator window;
        auto *path = window.findChild<QLineEdit *>(QStringLiteral("feedname"));
        auto *status = window.findChild<QLabel *>(QStringLiteral("statusText"));
        auto *validate = window.findChild<QAbstractButton *>(QStringLiteral("Button1"));
        // Typing into the field is enough, because the button takes the path from there. This file
        // was not created, so the German message about a missing file must appear.
        path->setText(folder.filePath(QStringLiteral("missing.xml")));
        validate->click();
        QCOMPARE(status->text(), "Fehler: Die Datei existiert nicht!");

        path->setText(notAFeed);
        validate->click();
        // Built like the English status: the verdict, a blank, then the number of conformance
        // problems.
        QCOMPARE(status->text(), "Fehler in der Datei, Einzelheiten stehen in der Fehleranzeige "
                                 "Konformitätsprobleme: 1 (siehe die Liste zur RSS-2.0-Konformität).");
        QCOMPARE(m_prompts->shown().last().text, "Wichtige Marken fehlen, die Prüfung kann nicht fortgesetzt werden.");
        auto *errors = window.findChild<QTreeWidget *>(QStringLiteral("ListView1"));
        QVERIFY(errors->topLevelItemCount() > 0);
        // Column 0 holds the running number, so the text is in column 1. The missing XML tag is
        // the first marker reported.
        QCOMPARE(errors->topLevelItem(0)->text(1), "XML-Tag fehlt (<?xml version=1.0\"?>)");
    }
};

// Creates the QApplication that the windows need and runs the slots in the order of their
// declaration.
QTEST_MAIN(TestGermanWindows)
#include "tst_germanwindows.moc"
