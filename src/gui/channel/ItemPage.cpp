/*
 * Builds one page of item boxes in either of two variants and moves an item's text between those
 * boxes and the UTF-8 records of the core. The constructor picks a table of names by kind, creates
 * the controls, lays them out, and then adds the episode fields and the article pane. showItem()
 * fills the boxes and fields() reads them back, with a remembered description shared between the
 * two so that an untouched one returns unaltered. Episode fields are not part of that exchange:
 * callers reach them through episodeFields(). Button clicks go out as signals, except the date
 * button, which the page handles itself.
 */
#include "gui/channel/ItemPage.h"

#include "core/channel/ChannelText.h"
#include "core/common/Clock.h"
#include "gui/channel/ArticlePane.h"
#include "gui/channel/ChannelFormWidgets.h"
#include "gui/channel/EpisodeFieldsWidget.h"
#include "gui/common/Prompts.h"
#include "gui/common/ScrollingPage.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace ChannelFormWidgets;

namespace {

// The object names and texts that tell the two item pages apart.
struct ItemPageNames
{
    // Both tables below fill these members by position, and neighbours share one type, so a
    // swapped or missing string still compiles. A new member has to go into the same place in both
    // tables.
    const char *page, *title, *link, *localButton, *historyButton, *date, *dateButton, *description, *category, *author,
        *leftButton, *rightButton;
    // Source texts, translated in the channel window's context; null for none.
    const char *heading, *descriptionHint, *categoryHint, *authorHint, *leftText, *leftHint, *rightText, *rightHint;
    ArticlePane::Names article;
};

// QT_TRANSLATE_NOOP only marks a literal for the translation tools and leaves it as it is; the
// translation is looked up at run time.
const ItemPageNames kNewItemNames{
    "TabSheet3",
    "itemtitle",
    "itemlink",
    "linkbutton",
    "SpeedButton12",
    "publishdate",
    "SpeedButton3",
    "idescription",
    "category",
    "Author",
    "SpeedButton2",
    "SpeedButton1",
    QT_TRANSLATE_NOOP("Tchannelchild", "New feed item"),
    QT_TRANSLATE_NOOP("Tchannelchild", "Short descriptive text of article (500 chars max)"),
    QT_TRANSLATE_NOOP("Tchannelchild", "Category of article"),
    QT_TRANSLATE_NOOP("Tchannelchild", "The authors name and email address (name (emailaddress))"),
    QT_TRANSLATE_NOOP("Tchannelchild", "Clear"),
    QT_TRANSLATE_NOOP("Tchannelchild", "Clear entries in edit boxes"),
    QT_TRANSLATE_NOOP("Tchannelchild", "Add item to feed"),
    QT_TRANSLATE_NOOP("Tchannelchild", "Add item to feed"),
    {"new_article_area", "new_article", "boldbutton", "italicbutton", "underlinebutton", "strikeoutbutton",
     "alignleftbutton", "aligncenterbutton", "alignrightbutton", "hyperlinkbutton", "imagebutton", "SpeedButton10",
     "SpeedButton11"},
};

// The three null entries are the hints of description, category and author, which this page does
// without; title, link and date get theirs from the constructor, shared by both kinds.
const ItemPageNames kEditItemNames{
    "TabSheet4",
    "u_title",
    "u_link",
    "SpeedButton13",
    "SpeedButton14",
    "u_publishdate",
    "SpeedButton4",
    "u_description",
    "u_category",
    "u_author",
    "SpeedButton6",
    "SpeedButton5",
    QT_TRANSLATE_NOOP("Tchannelchild", "Edit selected feed item data"),
    nullptr,
    nullptr,
    nullptr,
    QT_TRANSLATE_NOOP("Tchannelchild", "Cancel"),
    QT_TRANSLATE_NOOP("Tchannelchild", "Cancel without making changes"),
    QT_TRANSLATE_NOOP("Tchannelchild", "Update feed items"),
    QT_TRANSLATE_NOOP("Tchannelchild", "Update feed items"),
    {"edit_article_area", "edit_article", "SpeedButton15", "SpeedButton16", "SpeedButton17", "SpeedButton18",
     "SpeedButton19", "SpeedButton20", "SpeedButton21", "SpeedButton22", "SpeedButton23", "SpeedButton24",
     "SpeedButton25"},
};

QString fromBytes(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

} // namespace

ItemPage::ItemPage(Kind kind, ShellServices *shell,
                   const std::function<EpisodeFieldsWidget *(QWidget *page)> &makeEpisodeFields, QWidget *parent)
    : QWidget(parent)
{
    // A reference is enough, as both tables live as long as the program. Every kind other than
    // NewItem takes the edit names.
    const ItemPageNames &n = kind == Kind::NewItem ? kNewItemNames : kEditItemNames;
    const char *titleHint = QT_TRANSLATE_NOOP("Tchannelchild", "Title of article");
    const char *linkHint = QT_TRANSLATE_NOOP("Tchannelchild", "Direct link to article (usually a http:// address)");
    const char *dateHint = QT_TRANSLATE_NOOP("Tchannelchild", "Publishing date of article");

    setObjectName(QLatin1String(n.page));
    // Qt's initial tab order follows the order of creation, so the controls are made in the order
    // the keyboard should visit them, each box before its buttons.
    m_title = lineEdit(m_texts, n.title, titleHint, this);
    m_link = lineEdit(m_texts, n.link, linkHint, this);
    auto *localButton =
        speedButton(m_texts, n.localButton, nullptr, QT_TRANSLATE_NOOP("Tchannelchild", "Link local document"), this);
    // The dots read the same in every language, so they are set directly and speedButton() gets no
    // text to translate.
    localButton->setText(QStringLiteral("..."));
    auto *historyButton =
        speedButton(m_texts, n.historyButton, QT_TRANSLATE_NOOP("Tchannelchild", "History"),
                    QT_TRANSLATE_NOOP("Tchannelchild", "Retrieve link from internet explorer cache"), this);
    m_date = lineEdit(m_texts, n.date, dateHint, this);
    auto *dateButton = speedButton(m_texts, n.dateButton, QT_TRANSLATE_NOOP("Tchannelchild", "Now"),
                                   QT_TRANSLATE_NOOP("Tchannelchild", "Insert current date & time"), this);
    m_description = descriptionBox(m_texts, n.description, n.descriptionHint, this);
    m_category = ChannelFormWidgets::categoryBox(m_texts, n.category, n.categoryHint, this);
    m_author = lineEdit(m_texts, n.author, n.authorHint, this);
    auto *leftButton = speedButton(m_texts, n.leftButton, n.leftText, n.leftHint, this);
    auto *rightButton = speedButton(m_texts, n.rightButton, n.rightText, n.rightHint, this);

    m_grid = new QGridLayout;
    m_grid->setColumnStretch(1, 1);
    int row = 0;
    // Adds one grid row: the label in column 0, and in column 1 the field with its buttons in a
    // line of their own, where only the field stretches. The captured row counter moves on with
    // each call, so the order of calls is the order on the page.
    auto addRow = [&](const char *label, const char *hint, QWidget *field, std::initializer_list<QWidget *> after) {
        // A label sits beside the first line of its field.
        const Qt::Alignment align = qobject_cast<QPlainTextEdit *>(field) ? Qt::AlignTop : Qt::AlignVCenter;
        QLabel *text = fieldLabel(m_texts, label, hint, this);
        if (align == Qt::AlignTop)
            text->setContentsMargins(0, 4, 0, 0);
        m_grid->addWidget(text, row, 0, Qt::AlignLeft | align);
        auto *line = new QHBoxLayout;
        line->addWidget(field, 1);
        for (QWidget *w : after)
            line->addWidget(w);
        m_grid->addLayout(line, row, 1);
        ++row;
    };
    addRow(QT_TRANSLATE_NOOP("Tchannelchild", "Title"), titleHint, m_title, {});
    addRow(QT_TRANSLATE_NOOP("Tchannelchild", "Link"), linkHint, m_link, {localButton, historyButton});
    addRow(QT_TRANSLATE_NOOP("Tchannelchild", "Publishing date"), dateHint, m_date, {dateButton});
    addRow(QT_TRANSLATE_NOOP("Tchannelchild", "Description"), n.descriptionHint, m_description, {});
    addRow(QT_TRANSLATE_NOOP("Tchannelchild", "Category"), n.categoryHint, m_category, {});
    addRow(QT_TRANSLATE_NOOP("Tchannelchild", "Author"), n.authorHint, m_author, {});

    auto *foot = new QHBoxLayout;
    foot->addWidget(leftButton);
    foot->addStretch();
    foot->addWidget(rightButton);

    auto *layout = new QVBoxLayout(ScrollingPage::content(this));
    layout->addWidget(pageHeading(m_texts, n.heading, this));
    layout->addLayout(m_grid);
    layout->addLayout(foot);

    connect(rightButton, &QToolButton::clicked, this, &ItemPage::confirmed);
    connect(leftButton, &QToolButton::clicked, this, &ItemPage::dismissed);
    // Goes through setDate(), as a date set from outside does, with the time taken from
    // Clock::current().
    connect(dateButton, &QToolButton::clicked, this,
            [this] { setDate(fromBytes(ChannelText::datestamp(Clock::current().now()))); });
    connect(localButton, &QToolButton::clicked, this, &ItemPage::localDocumentRequested);
    connect(historyButton, &QToolButton::clicked, this, &ItemPage::historyRequested);

    // The function must return a widget, since alignLabels() and the tab order use it at once.
    // While it runs, the page's boxes exist but m_episode and m_article are still null.
    m_episode = makeEpisodeFields(this);
    // The layout holds heading 0, grid 1 and foot 2 by now, so inserting at 2 pushes the buttons
    // to 3. The article pane is appended after them and takes the spare height.
    layout->insertWidget(2, m_episode); // below the boxes, above the buttons
    alignLabels();
    // The episode fields were created after the foot buttons, so without these calls the keyboard
    // would reach Clear or Cancel before them.
    setTabOrder(m_author, m_episode->firstInTabOrder());
    setTabOrder(m_episode->lastInTabOrder(), leftButton);
    setTabOrder(leftButton, rightButton);

    m_article = new ArticlePane(n.article, shell, this);
    layout->addWidget(m_article, 1);
}

void ItemPage::changeEvent(QEvent *event)
{
    // The timer fires once control is back in the event loop, and not at all if the page is
    // destroyed first, because the page is its context object.
    if (event->type() == QEvent::LanguageChange) {
        m_texts.apply();
        // The episode fields take their new labels after this page: line the labels up once they have.
        QTimer::singleShot(0, this, &ItemPage::alignLabels);
    }
    QWidget::changeEvent(event);
}

// The page's labels and the episode fields' labels take one width, so the fields line up.
void ItemPage::alignLabels()
{
    // The widest label wins: with 110 for the episode fields and 70 and 95 on the page, both sides
    // get 110.
    int width = m_episode->labelWidth();
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        if (QLayoutItem *item = m_grid->itemAtPosition(row, 0))
            width = std::max(width, item->sizeHint().width());
    }
    m_grid->setColumnMinimumWidth(0, width);
    m_episode->setLabelWidth(width);
}

ItemFields ItemPage::fields() const
{
    ItemFields fields;
    fields.title = m_title->text().toUtf8();
    fields.link = m_link->text().toUtf8();
    fields.pubDate = m_date->text().toUtf8();
    const QString description = m_description->toPlainText();
    // An item's description "a\r\nb" shows as "a\nb"; while the box still reads "a\nb", the CR LF
    // form is returned. After any edit the whole text is taken as the box gives it.
    fields.description = (description == m_shownAsTyped ? m_shownDescription : description).toUtf8();
    fields.category = m_category->currentText().toUtf8();
    fields.author = m_author->text().toUtf8();
    return fields;
}

void ItemPage::showItem(const ItemReadout &item)
{
    // A value the item lacks empties its box, so nothing of the previous item remains.
    const auto show = [](QLineEdit *box, const std::optional<QByteArray> &value) {
        box->setText(value ? fromBytes(*value) : QString());
    };
    show(m_title, item.title);
    show(m_link, item.link);
    show(m_date, item.pubDate);
    show(m_author, item.author);
    const QString description = item.description ? fromBytes(*item.description) : QString();
    // Set before the text, because setPlainText() signals the change at once and a listener should
    // find the new length. It counts UTF-16 units, not bytes: "é" is 1.
    m_description->setProperty(kLoadedLengthProperty, int(description.size()));
    m_description->setPlainText(description);
    m_shownDescription = description;
    // Has to be read back after setPlainText(), as it records what the box made of the text.
    m_shownAsTyped = m_description->toPlainText();
    m_category->setEditText(item.category ? fromBytes(*item.category) : QString());
}

void ItemPage::clearItemText()
{
    m_link->clear();
    m_title->clear();
    m_date->clear();
    m_description->clear();
    // The remembered pair goes with the text. Otherwise a new description that happened to equal
    // the old one as shown would be returned by fields() as the old item's text.
    m_shownDescription.clear();
    m_shownAsTyped.clear();
}

void ItemPage::clear()
{
    // The article pane keeps its content; only the boxes and the episode fields are emptied.
    clearItemText();
    m_author->clear();
    m_category->setEditText(QString());
    m_episode->clear();
}

void ItemPage::setDate(const QString &date)
{
    m_date->setText(date);
}

void ItemPage::linkLocalDocument(QWidget *dialogParent, const QString &channelLink)
{
    const QString file = Prompts::current().openFileName(
        dialogParent, translated(QT_TRANSLATE_NOOP("Tchannelchild", "Link local document")), QString(),
        translated(QT_TRANSLATE_NOOP("Tchannelchild", "Web files (*.htm? *.asp *.php?)")));
    // A cancelled dialog gives an empty name: the link stays as it was and no message appears.
    if (file.isEmpty())
        return;
    QString link = channelLink;
    if (!link.endsWith(u'/'))
        link += u'/';
    // Only the file's name is used, not its folder: a channel link ending in "/news" and a chosen
    // "/home/me/a.html" give "/news/a.html" at the end.
    m_link->setText(link + QFileInfo(file).fileName());
    Prompts::current().information(
        dialogParent, translated(QT_TRANSLATE_NOOP("Tchannelchild", "Information")),
        translated(QT_TRANSLATE_NOOP("Tchannelchild", "The local filename has been linked to the main channel link."))
            + u'\n'
            + translated(QT_TRANSLATE_NOOP("Tchannelchild", "Make sure you upload this file to that exact location!")));
}

void ItemPage::setCategories(const QStringList &categories)
{
    // Clearing an editable combo box also clears its text, and adding to an empty one selects the
    // first entry, so the typed text is saved here and put back last. The blocker keeps listeners
    // of the combo box from seeing the states in between.
    const QString text = m_category->currentText();
    const QSignalBlocker blocker(m_category);
    m_category->clear();
    m_category->addItems(categories);
    m_category->setEditText(text);
}
