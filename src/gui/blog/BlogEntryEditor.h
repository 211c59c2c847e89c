#pragma once

#include "core/blog/TBlogEntry.h"
#include "core/net/HttpClient.h"

#include <QCoreApplication>
#include <QStringList>

#include <optional>

class HtmlEditSurface;
class QAction;
class QComboBox;
class QIcon;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QToolButton;
class QWidget;

// A flat tool button of the blog tool, with its hint as tool tip and status tip.
QToolButton *newBlogToolButton(QWidget *parent, const QString &name, const QString &hint, const QIcon &icon);

// The entry side of the blog tool: the fields of an entry, the editor with its format bar, and
// whether what they hold is a draft that has not been saved. Its widgets belong to the window
// that builds it; its texts are the blog tool's (translation context Tfrm_article).
class BlogEntryEditor
{
    Q_DECLARE_TR_FUNCTIONS(Tfrm_article)

public:
    // `owner` is the blog tool: the parent of the buttons until the layouts take them, and of
    // the messages.
    explicit BlogEntryEditor(QWidget *owner);
    ~BlogEntryEditor();
    BlogEntryEditor(const BlogEntryEditor &) = delete;
    BlogEntryEditor &operator=(const BlogEntryEditor &) = delete;

    // The fields, the save buttons and the editor pane, made in the window's tab order.
    QWidget *buildPane();
    void retranslate();
    // The Edit menu: copy, cut and paste in the focused text box of the window.
    void addEditMenu(QMenuBar *menuBar);

    // Which buttons show and whether the fields may be changed.
    void applyMode(bool editing, bool viewingArchived);

    // Empties title, link, description and body (not category and author).
    void clearTexts();
    // The entry as the fields show it, made as every new entry is (EntryDrafting).
    TBlogEntry entryFromFields() const;
    void fillFields(const TBlogEntry &entry);
    // Offers `categories` (nullopt: the list stays as it is) and the installed fonts again.
    void resetChoices(const std::optional<QStringList> &categories);

    // Asks for an address and starts loading that page; it goes into the editor when it has
    // arrived. The button stays off meanwhile; emptying or filling the fields breaks it off.
    void loadWebPage();
    bool isLoadingWebPage() const { return m_pageClient != nullptr; }
    // Copies a picture chosen on the disk into the template folder and inserts it.
    void insertPictureFromFile();

    // The line fields' texts: title, category, author, link, link description.
    QStringList fieldTexts() const;
    QStringList cleanFields() const { return m_cleanFields; }
    void setCleanFields(const QStringList &fields) { m_cleanFields = fields; }
    // What the fields and the editor hold now is the saved state.
    void markClean();
    bool isModified() const;

    HtmlEditSurface *editor() const { return m_editor; }
    QLineEdit *titleField() const { return m_title; }
    QComboBox *categoryField() const { return m_category; }
    QLineEdit *authorField() const { return m_author; }
    QLineEdit *linkField() const { return m_link; }
    QPushButton *saveNewButton() const { return m_addtoblog; }
    QPushButton *saveEditedButton() const { return m_editblog; }
    QPushButton *bloggerButton() const { return m_publishtoblogger; }
    QToolButton *historyButton() const { return m_historyButton; }
    QToolButton *webPageButton() const { return m_webButton; }
    QAction *pictureFileAction() const { return m_pictureFileAction; }

private:
    void fitColourNames();
    enum class ClipboardAction { Copy, Cut, Paste };
    void editClipboard(ClipboardAction action);
    QWidget *buildFormatBar();
    void applyFontSize();
    void webPageLoaded(const HttpClient::Result &result);
    // Ends a page load under way without a word (the entry it was for is gone).
    void dropWebPageLoad();

    QWidget *m_owner;
    QString m_lastFontSize = QStringLiteral("10");
    // The line fields as loaded or last saved; with the editor's flag they tell a draft.
    QStringList m_cleanFields;

    QLineEdit *m_title = nullptr;
    QComboBox *m_category = nullptr;
    QLineEdit *m_author = nullptr;
    QLineEdit *m_link = nullptr;
    QLineEdit *m_linkdes = nullptr;
    QLabel *m_idlabel = nullptr;
    HtmlEditSurface *m_editor = nullptr;
    QPushButton *m_addtoblog = nullptr;
    QPushButton *m_editblog = nullptr;
    QPushButton *m_publishtoblogger = nullptr;
    QToolButton *m_historyButton = nullptr;
    QToolButton *m_webButton = nullptr;
    QAction *m_pictureFileAction = nullptr;
    QComboBox *m_fontcombo = nullptr;
    QComboBox *m_fontSize = nullptr;
    QComboBox *m_colors = nullptr;
    HttpClient *m_pageClient = nullptr; // the page being loaded
};
