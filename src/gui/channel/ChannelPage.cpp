/*
 * Builds the form for the channel's own elements and maps between its boxes and the element names.
 * The constructor creates the controls, registers their texts in m_texts and lays them out in a
 * grid. Afterwards fill moves a document's values into the boxes, while elementBoxes and elementOf
 * let a caller find which element a box stands for. Nothing here touches the channel tree. The
 * constructor must create all boxes before the other methods run, as they use the pointers
 * unchecked.
 */
#include "gui/channel/ChannelPage.h"

#include "core/channel/ChannelDocumentLoading.h"
#include "core/channel/ChannelLanguages.h"
#include "gui/channel/ChannelFormWidgets.h"
#include "gui/common/ScrollingPage.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ChannelFormWidgets;

// Controls are created first and placed afterwards, so creation order sets the default tab order,
// while the calls further down set the position on the page.
ChannelPage::ChannelPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet1"));

    m_title = lineEdit(m_texts, "title", nullptr, this);
    m_link = lineEdit(m_texts, "link", nullptr, this);
    m_description = lineEdit(m_texts, "description", nullptr, this);
    // The hints are kept in variables because each is used twice, on the box and on its label.
    // QT_TRANSLATE_NOOP only marks the text for translation and yields the source, which m_texts
    // needs to translate it again later.
    const char *editorHint =
        QT_TRANSLATE_NOOP("Tchannelchild", "Email address for person responsible for editorial content");
    const char *webmasterHint = QT_TRANSLATE_NOOP(
        "Tchannelchild", "Email address for person responsible for technical issues relating to channel");
    const char *copyrightHint = QT_TRANSLATE_NOOP("Tchannelchild", "Copyright notice for content in the channel");
    const char *dateHint = QT_TRANSLATE_NOOP("Tchannelchild", "Publishing date of article");
    const char *ttlHint = QT_TRANSLATE_NOOP("Tchannelchild", "Number of minutes that indicates how long the channel "
                                                             "can be cache for before the server refreshes it");
    m_managingeditor = lineEdit(m_texts, "managingeditor", editorHint, this);
    m_webmaster = lineEdit(m_texts, "webmaster", webmasterHint, this);
    m_copyright = lineEdit(m_texts, "copyright", copyrightHint, this);
    m_pdate = lineEdit(m_texts, "pdate", dateHint, this);
    // Wide enough for a whole date stamp.
    m_pdate->setMinimumWidth(m_pdate->fontMetrics().horizontalAdvance(QStringLiteral("Wed, 28 Sep 2024 23:59:59 GMT"))
                             + 16);
    auto *dateButton = speedButton(m_texts, "SpeedButton9", QT_TRANSLATE_NOOP("Tchannelchild", "Now"),
                                   QT_TRANSLATE_NOOP("Tchannelchild", "Insert current date & time"), this);
    connect(dateButton, &QToolButton::clicked, this, &ChannelPage::nowRequested);

    m_langualist = new QComboBox(this);
    m_langualist->setObjectName(QStringLiteral("langualist"));
    m_langualist->addItems(ChannelLanguages::entries());
    m_langualist->setCurrentIndex(ChannelLanguages::defaultIndex());
    m_langualist->setMaxVisibleItems(20);
    // Sized for a typical entry, not the longest one, so the page fits a small window.
    m_langualist->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_langualist->setMinimumContentsLength(12);
    // The closed box is only about 12 characters wide, so the drop-down list gets its own width
    // from its entries, with 24 pixels to spare.
    m_langualist->view()->setMinimumWidth(m_langualist->view()->sizeHintForColumn(0) + 24);

    m_ttl = new QComboBox(this);
    m_ttl->setObjectName(QStringLiteral("ttl"));
    // The listed minutes are suggestions: any other text can be typed, and NoInsert keeps typed
    // values out of the list.
    m_ttl->setEditable(true);
    m_ttl->setInsertPolicy(QComboBox::NoInsert);
    m_ttl->addItems({QStringLiteral("30"), QStringLiteral("60"), QStringLiteral("90"), QStringLiteral("120"),
                     QStringLiteral("150"), QStringLiteral("180"), QStringLiteral("210")});
    m_ttl->setCurrentText(QStringLiteral("30"));
    followLanguage(m_texts, m_ttl, ttlHint);
    m_ttl->setMinimumContentsLength(5);

    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Captures `row` by reference and advances it with each call. The six calls below fill rows 0
    // to 5, which leaves row 6 for the date and row 7 for the language.
    auto addRow = [&](const char *label, const char *hint, QWidget *field) {
        grid->addWidget(fieldLabel(m_texts, label, hint, this), row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    addRow(QT_TRANSLATE_NOOP("Tchannelchild", "Channel title"), nullptr, m_title);
    addRow(QT_TRANSLATE_NOOP("Tchannelchild", "Link to channel's website"), nullptr, m_link);
    addRow(QT_TRANSLATE_NOOP("Tchannelchild", "Description of channel"), nullptr, m_description);
    addRow(QT_TRANSLATE_NOOP("Tchannelchild", "Managing editor"), editorHint, m_managingeditor);
    addRow(QT_TRANSLATE_NOOP("Tchannelchild", "Webmaster"), webmasterHint, m_webmaster);
    addRow(QT_TRANSLATE_NOOP("Tchannelchild", "Copyright"), copyrightHint, m_copyright);

    // Publishing date on one row; language and time to live share the next, so the page
    // still fits a window of 1024 pixels.
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(m_pdate, 1);
    dateRow->addWidget(dateButton);
    grid->addWidget(fieldLabel(m_texts, QT_TRANSLATE_NOOP("Tchannelchild", "Publishing date"), dateHint, this), row, 0);
    grid->addLayout(dateRow, row, 1);
    ++row;
    auto *languageRow = new QHBoxLayout;
    languageRow->addWidget(m_langualist, 1);
    languageRow->addSpacing(12);
    languageRow->addWidget(
        fieldLabel(m_texts, QT_TRANSLATE_NOOP("Tchannelchild", "Time to live (TTL)"), ttlHint, this));
    languageRow->addWidget(m_ttl);
    grid->addWidget(fieldLabel(m_texts, QT_TRANSLATE_NOOP("Tchannelchild", "Language"), nullptr, this), row, 0);
    grid->addLayout(languageRow, row, 1);

    // The layout goes on the widget that ScrollingPage::content returns. Qt's layouts move the
    // controls under that widget, although they were created with the page as parent.
    auto *layout = new QVBoxLayout(ScrollingPage::content(this));
    layout->addWidget(pageHeading(m_texts, QT_TRANSLATE_NOOP("Tchannelchild", "Channel information "), this));
    layout->addLayout(grid);
    layout->addStretch();
}

// Qt sends LanguageChange when a translator is installed or removed; the registered texts are then
// set again on the open page.
void ChannelPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_texts.apply();
    QWidget::changeEvent(event);
}

// Language and time to live are combo boxes and so not part of this list. A new element box has to
// be added here and also in elementOf and fill.
QList<QLineEdit *> ChannelPage::elementBoxes() const
{
    return {m_title, m_link, m_description, m_managingeditor, m_webmaster, m_copyright, m_pdate};
}

// Finds the box by pointer, not by object name, because the two spellings differ: the box named
// "webmaster" writes "WebMaster", and "pdate" writes "pubDate".
QByteArray ChannelPage::elementOf(const QLineEdit *box) const
{
    const struct
    {
        const QLineEdit *box;
        const char *element;
    } elements[] = {
        {m_title, "Title"},
        {m_link, "Link"},
        {m_description, "Description"},
        {m_managingeditor, "ManagingEditor"},
        {m_webmaster, "WebMaster"},
        {m_copyright, "Copyright"},
        {m_pdate, "pubDate"},
    };
    for (const auto &entry : elements) {
        if (entry.box == box)
            return entry.element;
    }
    return {};
}

// An absent value and an empty one differ: without a value the box keeps its text, while an empty
// value clears it. setText emits textChanged but neither textEdited nor editingFinished, so
// filling does not look like typing. The time to live is not set here.
void ChannelPage::fill(const ChannelBoxValues &values)
{
    // Holds references to the optionals in `values`, not copies, so the table must not outlive
    // this call.
    const struct
    {
        const std::optional<QByteArray> &value;
        QLineEdit *box;
    } boxes[] = {
        {values.title, m_title},
        {values.link, m_link},
        {values.description, m_description},
        {values.webmaster, m_webmaster},
        {values.managingeditor, m_managingeditor},
        {values.copyright, m_copyright},
        {values.pubDate, m_pdate},
    };
    for (const auto &entry : boxes) {
        if (entry.value)
            entry.box->setText(QString::fromUtf8(*entry.value));
    }
    if (values.language)
        showLanguage(QString::fromUtf8(*values.language));
}

// The current index is passed along as the fallback, which is how a value that fits no entry
// leaves the selection alone.
void ChannelPage::showLanguage(const QString &value)
{
    m_langualist->setCurrentIndex(
        ChannelLanguages::indexForValue(ChannelLanguages::entries(), value, m_langualist->currentIndex()));
}
