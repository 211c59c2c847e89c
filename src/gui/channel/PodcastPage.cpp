/*
 * Shows a show's podcast fields and publishing settings as one form, and converts between its
 * controls and ShowFields. The window fills the page with setFields() and reads it with fields();
 * in between, edited() reports changes by the user, including those made through the artwork and
 * GUID buttons. The category list decides what the subcategory list offers, so the category has to
 * be set first. One label under the artwork rows carries the messages: a failed load of the
 * categories, the artwork check, a missing feed address and problems the window reports. The
 * namespace rows are left to PodcastNamespaceFields, which shares the form.
 */
#include "gui/channel/PodcastPage.h"

#include "core/podcast/PodcastAddresses.h"
#include "gui/channel/ArtworkProbe.h"
#include "gui/channel/PodcastNamespaceFields.h"
#include "gui/common/Prompts.h"
#include "gui/common/ScrollingPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLineEdit *field(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// The blank first entry means "not set": fields() gives an empty value for it, and selectText()
// finds it for an empty value.
QComboBox *choice(const char *name, const QStringList &values, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItem(QString());
    box->addItems(values);
    return box;
}

// The entry has to exist before setCurrentText(), which does nothing in a box that is not editable
// when the text is not listed. A feed that says "yes" for explicit thus shows "yes", and fields()
// gives it back unchanged.
void selectText(QComboBox *box, const QString &value)
{
    if (box->findText(value) < 0)
        box->addItem(value); // a value of the feed's own stays as it is
    box->setCurrentText(value);
}

QByteArray bytes(const QString &text)
{
    return text.trimmed().toUtf8();
}

} // namespace

PodcastPage::PodcastPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PodcastPage"));
    QString error;
    // Loaded before the boxes are made, since the category names are taken from it below. If it
    // comes back empty, the error is shown in the result label and the category box has just its
    // blank entry.
    m_categories = PodcastCategories::shipped(&error);

    m_author = field("podcastAuthor", this);
    m_ownerName = field("ownerName", this);
    m_ownerEmail = field("ownerEmail", this);
    m_image = field("showImage", this);
    m_selfLink = field("selfLink", this);
    m_guid = field("podcastGuid", this);
    m_language = field("podcastLanguage", this);
    m_mediaAddress = field("mediaAddress", this);
    m_artworkFile = field("artworkFile", this);
    m_mediaFolder = field("mediaFolder", this);
    m_feedFolder = field("feedFolder", this);
    m_texts.add([this] {
        m_author->setToolTip(tr("The show's author as directories show it"));
        m_ownerName->setToolTip(tr("The owner's name (not shown to listeners)"));
        m_ownerEmail->setToolTip(tr("The owner's e-mail: directories write to it to confirm the show"));
        m_ownerName->setPlaceholderText(tr("Name"));
        m_ownerEmail->setPlaceholderText(tr("E-mail"));
        m_image->setToolTip(tr("Address of the show's artwork: JPEG or PNG, square, 1400 to 3000 pixels"));
        m_selfLink->setToolTip(tr("The address the feed is published at"));
        m_guid->setToolTip(tr("The show's lasting identifier, made from the feed address"));
        m_language->setToolTip(tr("Language code, for example en-us"));
        m_mediaAddress->setToolTip(tr("The web folder the episodes' files are published in, for example "
                                      "https://example.org/episodes/"));
        m_artworkFile->setToolTip(tr("The local picture that \"Publish podcast\" uploads as the artwork"));
        m_mediaFolder->setToolTip(tr("The folder on the feed's server that the media address serves, for example "
                                     "/public_html/episodes"));
        m_feedFolder->setToolTip(tr("The folder on the feed's server the feed goes in, for example /public_html"));
    });
    QStringList names;
    for (const auto &category : m_categories.categories())
        names << category.name;
    m_category = choice("showCategory", names, this);
    m_category->setMinimumContentsLength(24);
    // Starts with the blank entry alone; fillSubcategories() adds the rest once a category is
    // chosen. The minimum length keeps the box from being sized for an empty list.
    m_subcategory = choice("showSubcategory", {}, this);
    m_subcategory->setMinimumContentsLength(20);
    // These words are not translated, because fields() hands the chosen text on as the value
    // itself.
    m_explicit = choice("showExplicit", {QStringLiteral("true"), QStringLiteral("false")}, this);
    m_type = choice("showType", {QStringLiteral("episodic"), QStringLiteral("serial")}, this);
    m_explicit->setMinimumContentsLength(8);
    m_type->setMinimumContentsLength(10);
    m_locked = new QCheckBox(this);
    m_locked->setObjectName(QStringLiteral("locked"));
    m_chooseImage = new QToolButton(this);
    m_chooseImage->setObjectName(QStringLiteral("showImageChoose"));
    m_makeGuid = new QToolButton(this);
    m_makeGuid->setObjectName(QStringLiteral("podcastGuidMake"));
    m_publish = new QPushButton(this);
    m_publish->setObjectName(QStringLiteral("publishPodcast"));
    m_texts.add([this] {
        m_locked->setText(tr("Locked: other hosts may not import the show"));
        m_chooseImage->setText(tr("Choose…"));
        m_chooseImage->setToolTip(tr("Check a local picture and fill in its address"));
        m_makeGuid->setText(tr("Make"));
        m_makeGuid->setToolTip(tr("Make the identifier from the feed's public address"));
        m_publish->setText(tr("Publish podcast"));
        m_publish->setToolTip(tr("Save, then upload the new and changed media files, the artwork and the feed last"));
    });
    m_imageResult = new QLabel(this);
    m_imageResult->setObjectName(QStringLiteral("showImageResult"));
    m_imageResult->setWordWrap(true);
    // Messages can hold text from outside, such as the problems found in a file, so they are shown
    // literally and not read as markup.
    m_imageResult->setTextFormat(Qt::PlainText);
    if (m_categories.isEmpty())
        m_imageResult->setText(error);
    // Hidden while there is nothing to say, so whoever sets a text later must also show the label.
    m_imageResult->setVisible(!m_imageResult->text().isEmpty());

    auto *form = new QFormLayout;
    // Text fields share a line's width; choice boxes keep their own and the rest is left free.
    const auto label = [this](const char *source) {
        auto *text = new QLabel(this);
        // Both the label and the source pointer are kept for later translation, so `source` must
        // be a literal that lives as long as the page.
        m_texts.add([text, source] { text->setText(tr(source)); });
        return text;
    };
    const auto row = [&](const char *source, std::initializer_list<QWidget *> widgets) {
        auto *line = new QHBoxLayout;
        // Tells whether some widget already takes up the spare width. Artwork has a line edit with
        // stretch 1 and a button with 0, so nothing is added; Category has two boxes with 0 each,
        // so a stretch goes at the end.
        bool stretched = false;
        for (QWidget *widget : widgets) {
            const bool text = qobject_cast<QLineEdit *>(widget) != nullptr;
            line->addWidget(widget, text ? 1 : 0);
            stretched = stretched || text;
        }
        if (!stretched)
            line->addStretch(1);
        form->addRow(label(source), line);
    };
    row(QT_TR_NOOP("Author"), {m_author});
    row(QT_TR_NOOP("Owner"), {m_ownerName, m_ownerEmail});
    row(QT_TR_NOOP("Artwork"), {m_image, m_chooseImage});
    row(QT_TR_NOOP("Artwork file"), {m_artworkFile});
    form->addRow(QString(), m_imageResult);
    row(QT_TR_NOOP("Category"), {m_category, m_subcategory});
    row(QT_TR_NOOP("Explicit"), {m_explicit, label(QT_TR_NOOP("Type")), m_type});
    row(QT_TR_NOOP("Language"), {m_language});
    row(QT_TR_NOOP("Feed address"), {m_selfLink});
    row(QT_TR_NOOP("Podcast GUID"), {m_guid, m_makeGuid});
    form->addRow(QString(), m_locked);
    row(QT_TR_NOOP("Media address"), {m_mediaAddress});
    row(QT_TR_NOOP("Media folder"), {m_mediaFolder});
    row(QT_TR_NOOP("Feed folder"), {m_feedFolder});
    // Adds its rows to the form at once, so this place in the constructor puts them between "Feed
    // folder" and the publish button.
    m_namespace = new PodcastNamespaceFields(this, form);
    auto *publishLine = new QHBoxLayout;
    publishLine->addStretch(1);
    publishLine->addWidget(m_publish);
    form->addRow(QString(), publishLine);

    auto *layout = new QVBoxLayout(ScrollingPage::content(this));
    QLabel *heading = label(QT_TR_NOOP("Podcast"));
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15); // as the channel window's other pages
    heading->setFont(font);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addStretch();

    // The keyboard goes through the fields as they are laid out.
    const QList<QWidget *> order = {m_author,       m_ownerName,   m_ownerEmail,  m_image,    m_chooseImage,
                                    m_artworkFile,  m_category,    m_subcategory, m_explicit, m_type,
                                    m_language,     m_selfLink,    m_guid,        m_makeGuid, m_locked,
                                    m_mediaAddress, m_mediaFolder, m_feedFolder,  m_publish};
    // Each call puts one widget right after the one before it, so the pairs have to run from the
    // front of the list to form a chain: author to owner's name, owner's name to owner's e-mail,
    // and so on.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    // Unlike activated, currentTextChanged also comes when code changes the category, so the
    // subcategories follow in both cases.
    connect(m_category, &QComboBox::currentTextChanged, this, &PodcastPage::fillSubcategories);
    connect(m_chooseImage, &QToolButton::clicked, this, &PodcastPage::chooseArtwork);
    connect(m_makeGuid, &QToolButton::clicked, this, &PodcastPage::makeGuid);
    connect(m_publish, &QPushButton::clicked, this, &PodcastPage::publishRequested);
    // textEdited, activated and clicked come from the user's actions and not from setText(),
    // setCurrentText() or setChecked(). That is what lets setFields() fill the page without an
    // edited(), and why chooseArtwork() and makeGuid() emit it themselves.
    for (QLineEdit *edit : {m_author, m_ownerName, m_ownerEmail, m_image, m_selfLink, m_guid, m_language,
                            m_mediaAddress, m_artworkFile, m_mediaFolder, m_feedFolder})
        connect(edit, &QLineEdit::textEdited, this, &PodcastPage::edited);
    for (QComboBox *box : {m_category, m_subcategory, m_explicit, m_type})
        connect(box, &QComboBox::activated, this, &PodcastPage::edited);
    connect(m_locked, &QCheckBox::clicked, this, &PodcastPage::edited);
    connect(m_namespace, &PodcastNamespaceFields::edited, this, &PodcastPage::edited);
}

void PodcastPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_texts.apply();
        // The namespace object is no widget and gets no LanguageChange event, so the page passes
        // it on.
        m_namespace->retranslate();
    }
    QWidget::changeEvent(event);
}

void PodcastPage::fillSubcategories(const QString &category)
{
    // Remembered before clear() wipes it. If the new category offers the same subcategory it is
    // chosen again below; otherwise the blank entry stays current.
    const QString current = m_subcategory->currentText();
    m_subcategory->clear();
    m_subcategory->addItem(QString());
    m_subcategory->addItems(m_categories.subcategoriesOf(category));
    // The blank entry counts as one: with no subcategories the count is 1 and the box is disabled,
    // with three it is 4 and the box is enabled.
    m_subcategory->setEnabled(m_subcategory->count() > 1);
    if (m_subcategory->findText(current) >= 0)
        m_subcategory->setCurrentText(current);
}

ShowFields PodcastPage::fields() const
{
    ShowFields f;
    f.author = bytes(m_author->text());
    f.ownerName = bytes(m_ownerName->text());
    f.ownerEmail = bytes(m_ownerEmail->text());
    f.image = bytes(m_image->text());
    f.category = bytes(m_category->currentText());
    f.subcategory = bytes(m_subcategory->currentText());
    f.explicitFlag = bytes(m_explicit->currentText());
    f.type = bytes(m_type->currentText());
    f.podcastGuid = bytes(m_guid->text());
    f.locked = m_locked->isChecked();
    f.selfLink = bytes(m_selfLink->text());
    f.language = bytes(m_language->text());
    f.mediaAddress = bytes(m_mediaAddress->text());
    f.mediaFolder = bytes(m_mediaFolder->text());
    f.feedFolder = bytes(m_feedFolder->text());
    f.artworkFile = bytes(m_artworkFile->text());
    f.podcastNamespace = m_namespace->fields();
    return f;
}

void PodcastPage::setFields(const ShowFields &f)
{
    const auto text = [](const QByteArray &value) { return QString::fromUtf8(value); };
    m_author->setText(text(f.author));
    m_ownerName->setText(text(f.ownerName));
    m_ownerEmail->setText(text(f.ownerEmail));
    m_image->setText(text(f.image));
    // The order matters. Choosing the category refills the subcategories only if its text changes,
    // so the explicit call also covers an unchanged category and drops an entry added for an
    // earlier show. The subcategory comes last, because a refill would remove one that is not on
    // the list.
    selectText(m_category, text(f.category));
    fillSubcategories(text(f.category));
    selectText(m_subcategory, text(f.subcategory));
    selectText(m_explicit, text(f.explicitFlag));
    selectText(m_type, text(f.type));
    m_guid->setText(text(f.podcastGuid));
    m_locked->setChecked(f.locked);
    m_selfLink->setText(text(f.selfLink));
    m_language->setText(text(f.language));
    m_mediaAddress->setText(text(f.mediaAddress));
    m_mediaFolder->setText(text(f.mediaFolder));
    m_feedFolder->setText(text(f.feedFolder));
    m_artworkFile->setText(text(f.artworkFile));
    m_namespace->setFields(f.podcastNamespace);
}

QString PodcastPage::artworkResult() const
{
    return m_imageResult->text();
}

// Replaces whatever message the label held, and artworkResult() then returns this text.
void PodcastPage::showProblem(const QString &text)
{
    m_imageResult->setText(text);
    m_imageResult->show();
}

void PodcastPage::chooseArtwork()
{
    const QString path = Prompts::current().openFileName(this, tr("Show artwork"), QString(),
                                                         tr("Pictures (*.jpg *.jpeg *.png);;All files (*)"));
    // An empty path means no file was chosen: fields and message stay as they were.
    if (path.isEmpty())
        return;
    // Problems are reported but do not stop the choice; the file is still entered below.
    const QStringList problems = ArtworkProbe::problems(path);
    QString error;
    // Just the file's name goes into the address, not its local folder. Without a result the
    // artwork address keeps its old text and the reason is added to the message.
    const std::optional<QString> address =
        PodcastAddresses::enclosureAddress(m_mediaAddress->text(), QFileInfo(path).fileName(), &error);
    m_artworkFile->setText(QFileInfo(path).absoluteFilePath());
    if (address)
        m_image->setText(*address);
    // setText() does not send textEdited, so the change has to be reported here.
    Q_EMIT edited();
    // One line for each problem, or one saying the picture will do, then the address error if
    // there is one. Two problems and no address make three lines; a good picture with an address
    // makes one.
    QStringList lines = problems;
    if (problems.isEmpty())
        lines << tr("The picture will do.");
    if (!address)
        lines << error;
    m_imageResult->setText(lines.join(QLatin1Char('\n')));
    m_imageResult->show();
}

void PodcastPage::makeGuid()
{
    // Reads the feed address as it stands in the field, untrimmed. An empty result leaves the
    // present GUID alone, asks for the address and reports no edit.
    const QString guid = PodcastAddresses::podcastGuid(m_selfLink->text());
    if (guid.isEmpty()) {
        m_imageResult->setText(tr("Type the feed's public address first."));
        m_imageResult->show();
        return;
    }
    // Overwrites a GUID that is already there, without asking.
    m_guid->setText(guid);
    Q_EMIT edited();
}
