/*
 * Builds a three-tab settings dialog, fills it from a SettingsStore and writes it back when the
 * save button is clicked. The constructor creates the widgets, then sets their texts, then loads
 * the values, and each step relies on the ones before. textFields and flagFields pair setting
 * names with widgets; loading and saving both walk these tables, so they share one order. Saving
 * stops at the first value that cannot be synced and leaves the dialog open. Escape acts on key
 * release, through an event filter and two key overrides that rely on FormKeyUp.
 */
#include "gui/settings/Tfrm_config.h"

#include "core/settings/BloggerService.h"
#include "core/settings/SettingsKeys.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/DialogPlacement.h"
#include "gui/common/Prompts.h"
#include "gui/common/ShellArt.h"
#include "gui/settings/PasswordNotice.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The parent owns the new field. Masking changes only what is drawn: text() still returns the real
// characters, which saving relies on.
QLineEdit *lineEdit(QWidget *parent, const char *name, bool masked = false)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(280);
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QCheckBox *checkBox(QWidget *parent, const char *name)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// A buddy takes the focus when the label's text carries a mnemonic. Section titles and the link
// label have no field of their own and pass none.
QLabel *label(QWidget *parent, const char *name, QWidget *buddy = nullptr)
{
    auto *text = new QLabel(parent);
    text->setObjectName(QLatin1String(name));
    if (buddy)
        text->setBuddy(buddy);
    return text;
}

QLabel *sectionTitle(QWidget *parent, const char *name)
{
    QLabel *title = label(parent, name);
    // font() gives read-only access, so a copy is changed and set back; this keeps the family and
    // size of the inherited font.
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setContentsMargins(0, 10, 0, 2);
    return title;
}

// Puts the same tooltip on the label and its field, so it appears wherever the pointer rests in
// the row.
void setHint(QLabel *text, QWidget *field, const QString &hint)
{
    text->setToolTip(hint);
    field->setToolTip(hint);
}

} // namespace

// The order matters. The widget pointers have no initial value until buildUi sets them, and
// retranslateUi writes through them. FormCreate comes last because its error message uses the
// window title that retranslateUi sets.
Tfrm_config::Tfrm_config(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_config"));
    buildUi();
    retranslateUi();
    DialogPlacement::besideMainWindow(this, parent);
    FormCreate();
}

void Tfrm_config::buildUi()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    PageControl1->setIconSize(QSize(20, 20));
    PageControl1->setUsesScrollButtons(false); // all three tabs always in view

    // Page 1: the user and the feed upload.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    naam = lineEdit(TabSheet1, "naam");
    emailaddress = lineEdit(TabSheet1, "emailaddress");
    website = lineEdit(TabSheet1, "website");
    loadarticle = checkBox(TabSheet1, "loadarticle");
    r_servername = lineEdit(TabSheet1, "r_servername");
    r_username = lineEdit(TabSheet1, "r_username");
    r_password = lineEdit(TabSheet1, "r_password", true);
    // Escape released in these three fields (or on the window itself) closes the window.
    for (QLineEdit *field : {naam, emailaddress, website})
        field->installEventFilter(this);
    // The labels come after the fields because each one takes its field as buddy, and that pointer
    // must already be set.
    Label1 = label(TabSheet1, "Label1", naam);
    Label2 = label(TabSheet1, "Label2", emailaddress);
    Label3 = label(TabSheet1, "Label3", website);
    Label4 = sectionTitle(TabSheet1, "Label4");
    Label5 = label(TabSheet1, "Label5", r_servername);
    Label6 = label(TabSheet1, "Label6", r_username);
    Label7 = label(TabSheet1, "Label7", r_password);
    auto *page1 = new QFormLayout(TabSheet1);
    page1->setContentsMargins(16, 16, 16, 12);
    page1->addRow(Label1, naam);
    page1->addRow(Label2, emailaddress);
    page1->addRow(Label3, website);
    // The empty label keeps the box in the field column, in line with the edits above it.
    page1->addRow(QString(), loadarticle);
    // A row with a single widget spans both columns, which makes the title a heading for the rows
    // below.
    page1->addRow(Label4);
    page1->addRow(Label5, r_servername);
    page1->addRow(Label6, r_username);
    page1->addRow(Label7, r_password);

    // Page 2: the blog's upload and publishing defaults.
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    ib_servername = lineEdit(TabSheet2, "ib_servername");
    ib_username = lineEdit(TabSheet2, "ib_username");
    ib_password = lineEdit(TabSheet2, "ib_password", true);
    ib_remotepath = lineEdit(TabSheet2, "ib_remotepath");
    exp_blog_to_feed = checkBox(TabSheet2, "exp_blog_to_feed");
    b_preview = checkBox(TabSheet2, "b_preview");
    bupload = checkBox(TabSheet2, "bupload");
    Label8 = label(TabSheet2, "Label8", ib_servername);
    Label9 = label(TabSheet2, "Label9", ib_username);
    Label10 = label(TabSheet2, "Label10", ib_password);
    Label11 = label(TabSheet2, "Label11", ib_remotepath);
    Label12 = sectionTitle(TabSheet2, "Label12");
    auto *page2 = new QFormLayout(TabSheet2);
    page2->setContentsMargins(16, 16, 16, 12);
    page2->addRow(Label8, ib_servername);
    page2->addRow(Label9, ib_username);
    page2->addRow(Label10, ib_password);
    page2->addRow(Label11, ib_remotepath);
    page2->addRow(Label12);
    page2->addRow(QString(), exp_blog_to_feed);
    page2->addRow(QString(), b_preview);
    page2->addRow(QString(), bupload);

    // Page 3: the Blogger account.
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    GroupBox1 = new QGroupBox(TabSheet3);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    gb_username = lineEdit(GroupBox1, "gb_username");
    gb_password = lineEdit(GroupBox1, "gb_password", true);
    gb_serveraddress = lineEdit(GroupBox1, "gb_serveraddress");
    // The address is a constant and the field is disabled, so the user sees it but cannot edit it.
    // It is absent from textFields, so loading leaves it alone, and Button1Click writes it
    // separately.
    gb_serveraddress->setText(QLatin1String(BloggerService::kEndpoint));
    gb_serveraddress->setEnabled(false);
    Label13 = label(GroupBox1, "Label13", gb_username);
    Label14 = label(GroupBox1, "Label14", gb_password);
    Label15 = label(GroupBox1, "Label15", gb_serveraddress);
    Label16 = label(GroupBox1, "Label16");
    QFont underlined = Label16->font();
    underlined.setUnderline(true);
    Label16->setFont(underlined);
    // The underline, the palette's link colour and the hand cursor make a plain label look like a
    // link. Taking the colour from the palette lets it follow the desktop theme.
    Label16->setStyleSheet(QStringLiteral("color: palette(link);"));
    Label16->setCursor(Qt::PointingHandCursor);
    // A plain QLabel has no clicked signal, so the click is caught in eventFilter.
    Label16->installEventFilter(this);
    auto *group = new QFormLayout(GroupBox1);
    group->addRow(Label13, gb_username);
    group->addRow(Label14, gb_password);
    group->addRow(Label15, gb_serveraddress);
    group->addRow(QString(), Label16);
    auto *page3 = new QVBoxLayout(TabSheet3);
    page3->setContentsMargins(16, 16, 16, 12);
    page3->addWidget(GroupBox1);
    page3->addStretch();

    // The pages were created without a parent; addTab makes the tab widget their owner. The titles
    // stay empty until retranslateUi sets them by index, so the order here must match the indexes
    // 0, 1 and 2 used there.
    PageControl1->addTab(TabSheet1, ShellArt::icon(ShellArt::Icon::PageGlobal), QString());
    PageControl1->addTab(TabSheet2, ShellArt::icon(ShellArt::Icon::PageBlog), QString());
    PageControl1->addTab(TabSheet3, ShellArt::icon(ShellArt::Icon::PageExternal), QString());
    PageControl1->setCurrentIndex(0);

    // Outside the pages.
    blogrun = checkBox(this, "blogrun");
    blogrun->setVisible(false);
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setIcon(ShellArt::icon(ShellArt::Icon::PagePrevious));
    SpeedButton2->setAutoRaise(true);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setIcon(ShellArt::icon(ShellArt::Icon::PageNext));
    SpeedButton1->setAutoRaise(true);
    button1 = new QPushButton(this);
    button1->setObjectName(QStringLiteral("button1"));
    // As the default button it is also pressed by Enter in a line edit, so Enter saves.
    button1->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton1);
    buttons->addStretch();
    buttons->addWidget(button1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    // Holds the window at its layout's preferred size: the user cannot resize it, and it adapts by
    // itself when translated texts get longer or shorter.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(button1, &QPushButton::clicked, this, &Tfrm_config::Button1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tfrm_config::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tfrm_config::SpeedButton2Click);
}

// Runs once from the constructor and again on each language change. It touches only titles,
// labels, tooltips and button texts, never the contents of the fields, so unsaved input survives a
// change of language.
void Tfrm_config::retranslateUi()
{
    setWindowTitle(tr("Configuration"));
    // The doubled ampersand shows as one; a single one would turn the next character into a
    // mnemonic.
    PageControl1->setTabText(0, tr("Global && feed configuration"));
    PageControl1->setTabText(1, tr("Internal Blogtool"));
    PageControl1->setTabText(2, tr("External blog tools"));

    Label1->setText(tr("Your name"));
    setHint(Label1, naam, tr("Your name will be used in the managing editor entries, leave blank for manual input"));
    Label2->setText(tr("Your emailaddress"));
    Label3->setText(tr("Link to your website / rss feed"));
    loadarticle->setText(tr("Load item article on selection"));
    Label4->setText(tr("Feed upload information"));
    Label5->setText(tr("Server address"));
    setHint(Label5, r_servername, tr("The address of the server you  plan to upload to"));
    Label6->setText(tr("Username"));
    setHint(Label6, r_username, tr("Your username on this server"));
    Label7->setText(tr("Password"));
    setHint(Label7, r_password, tr("Your password on this server"));

    Label8->setText(tr("Servername"));
    setHint(Label8, ib_servername, tr("The server you plan to upload the blog to"));
    Label9->setText(tr("Username"));
    setHint(Label9, ib_username, tr("Youre username on this server"));
    Label10->setText(tr("Password"));
    setHint(Label10, ib_password, tr("Your password on this server"));
    Label11->setText(tr("Remote file path"));
    setHint(Label11, ib_remotepath, tr("The directory on the server you want your blog uploaded to"));
    Label12->setText(tr("Default Settings"));
    exp_blog_to_feed->setText(tr("Export blog to rss feed when publishing"));
    b_preview->setText(tr("Preview blog after publishing"));
    bupload->setText(tr("Upload blog after publishing"));

    GroupBox1->setTitle(tr(" Blogger (Google) "));
    Label13->setText(tr("Username"));
    Label14->setText(tr("Password"));
    Label15->setText(tr("Serveraddress"));
    Label16->setText(tr("Visit the Blogger website to create an account"));

    blogrun->setText(tr("Run editor in Blog mode"));
    blogrun->setToolTip(tr("Check this option if you want the article editor to run in Blog mode"));
    SpeedButton2->setToolTip(tr("Jump one page backward"));
    SpeedButton1->setToolTip(tr("Jump one page forward"));
    button1->setText(tr("&Save details"));
}

// Qt sends LanguageChange when a translator is installed or removed. The event goes on to QDialog
// in every case, because the base class handles the other kinds of change.
void Tfrm_config::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// The one list of editable text settings, built afresh on each call from the current widget
// pointers, so buildUi must have run. Its order decides what a failure leaves behind: if
// kFeedPassword cannot be read, the five fields before it are filled and it and the six after it
// stay empty. A new text setting needs a row here to be both loaded and saved; the last member
// selects the protected calls of the store.
QList<Tfrm_config::TextField> Tfrm_config::textFields() const
{
    using namespace SettingsKeys;
    return {{kName, naam, false},
            {kEmail, emailaddress, false},
            {kSite, website, false},
            {kFeedServer, r_servername, false},
            {kFeedUser, r_username, false},
            {kFeedPassword, r_password, true},
            {kBlogServer, ib_servername, false},
            {kBlogUser, ib_username, false},
            {kBlogPassword, ib_password, true},
            {kBlogRemoteFolder, ib_remotepath, false},
            {kBloggerUser, gb_username, false},
            {kBloggerPassword, gb_password, true}};
}

// The same arrangement for the check boxes. These rows are handled after all text fields, both
// when loading and when saving.
QList<Tfrm_config::FlagField> Tfrm_config::flagFields() const
{
    using namespace SettingsKeys;
    return {{kLoadArticle, loadarticle},
            {kBlogToFeed, exp_blog_to_feed},
            {kBlogPreview, b_preview},
            {kBlogUpload, bupload}};
}

// Works on its own short-lived store. Messages take the parent window as owner, since this dialog
// is still being constructed and is not yet on screen.
void Tfrm_config::FormCreate()
{
    SettingsStore store;
    for (const TextField &field : textFields()) {
        const QString name = QLatin1String(field.name);
        // Tested before the value is fetched, with the test that belongs to its kind: protected
        // and plain values have separate checks and separate readers, and both choices must follow
        // the same isProtected.
        const bool readable = field.isProtected ? store.protectedTextReadable(name) : store.textReadable(name);
        if (!readable) {
            // The fields after it stay empty, the boxes unchecked; the window still opens.
            Prompts::current().error(parentWidget(), windowTitle(),
                                     tr("The setting \"%1\" is not a text and could not be read.").arg(name));
            return;
        }
        field.edit->setText(field.isProtected ? store.protectedText(name) : store.text(name));
    }
    for (const FlagField &field : flagFields()) {
        // An empty result ends only this loop and shows no message, so the sync and the password
        // notice below still run. An unreadable text, in contrast, leaves the whole method.
        const std::optional<bool> value = store.flag(QLatin1String(field.name));
        if (!value)
            break; // this box and the ones after it stay unchecked
        field.box->setChecked(*value);
    }
    store.sync(); // passwords found in the clear were protected while reading
    // Must be given the store that did the reading, after the last protected value was read,
    // because it asks that object whether a value was lost.
    PasswordNotice::tellIfLost(store, parentWidget());
}

// Saves every value in a fixed order: the text fields, the Blogger address, the mode flag, then
// the other flags. The dialog closes only after all of them are written; after a failure it stays
// open with the input intact, so the user can press the button again.
void Tfrm_config::Button1Click()
{
    SettingsStore store;
    // Written one by one, so that a failure names the value; those written before it stay written.
    const auto written = [&](const QString &name) {
        // Syncing after each single value ties a failure to the name just set. One sync at the end
        // could only tell that something went wrong.
        if (store.sync())
            return true;
        // Both values go into one arg call, which replaces the two markers in a single pass, so a
        // percent sign followed by a digit in the name is not taken for a marker.
        Prompts::current().error(
            this, windowTitle(),
            tr("The setting \"%1\" could not be saved in %2.").arg(name, QDir::toNativeSeparators(store.fileName())));
        return false;
    };
    for (const TextField &field : textFields()) {
        // The stored name is a plain C string; the conversion gives the QString that the setter
        // and the error message share.
        const QString name = QLatin1String(field.name);
        if (field.isProtected)
            store.setProtectedText(name, field.edit->text());
        else
            store.setText(name, field.edit->text());
        if (!written(name))
            return;
    }
    // Reading a disabled field works as usual, so this stores the constant put there by buildUi.
    store.setText(QLatin1String(SettingsKeys::kBloggerServer), gb_serveraddress->text());
    if (!written(QLatin1String(SettingsKeys::kBloggerServer)))
        return;
    store.setFlag(QLatin1String(SettingsKeys::kBlogMode), blogrun->isChecked());
    if (!written(QLatin1String(SettingsKeys::kBlogMode)))
        return;
    for (const FlagField &field : flagFields()) {
        store.setFlag(QLatin1String(field.name), field.box->isChecked());
        if (!written(QLatin1String(field.name)))
            return;
    }
    // Closes the dialog with the Accepted result, which tells a caller using exec() that
    // everything was saved.
    accept();
}

void Tfrm_config::Label16Click()
{
    Prompts::current().openUrl(QUrl(QLatin1String(BloggerService::kHomePage)));
}

void Tfrm_config::SpeedButton1Click()
{
    // The remainder wraps the last page to the first: with three pages, index 2 gives (2 + 1) % 3
    // = 0.
    PageControl1->setCurrentIndex((PageControl1->currentIndex() + 1) % PageControl1->count());
}

void Tfrm_config::SpeedButton2Click()
{
    // Adding the count first keeps the sum from going negative. From index 0 with three pages, (0
    // + 3 - 1) % 3 = 2, the last page; without it, -1 % 3 is -1 in C++, which is no page.
    PageControl1->setCurrentIndex((PageControl1->currentIndex() + PageControl1->count() - 1) % PageControl1->count());
}

// Sees the events of Label16 and of the three fields registered in buildUi before they do.
// Returning true ends the event here; everything else goes to the base class and then on to the
// widget.
bool Tfrm_config::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label16 && event->type() == QEvent::MouseButtonRelease) {
        Label16Click();
        return true;
    }
    // The type test comes first in effect: only a key event may be cast to QKeyEvent below.
    if (event->type() == QEvent::KeyRelease && (watched == naam || watched == emailaddress || watched == website)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // FormKeyUp answers through the event's accepted flag. An accepted Escape has already
        // closed the dialog and must not reach the field; any other key is passed on, so typing is
        // unaffected.
        FormKeyUp(key);
        if (key->isAccepted())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrm_config::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the window on release, and only from the fields that ask for it (FormKeyUp).
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handler would reject the dialog on this press, so it is bypassed for
        // Escape. Other keys still reach it, which keeps Enter working for the default button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// A release that a focused child does not use climbs to its parents and can arrive here. The focus
// test tells the cases apart: Escape released in r_servername, for example, finds that field
// focused and does not close the window.
void Tfrm_config::keyReleaseEvent(QKeyEvent *event)
{
    // Released on the window itself; keys from other controls that reach it are not meant.
    if (!focusWidget() || focusWidget() == this)
        FormKeyUp(event);
    else
        event->ignore();
    // Key events start out accepted, so the explicit ignore above is what lets unused keys go on
    // to the base class.
    if (!event->isAccepted())
        QDialog::keyReleaseEvent(event);
}

// The shared Escape test for eventFilter and keyReleaseEvent. It sets the accepted flag either
// way, because both callers read it as the result. Closing by reject writes nothing to the store.
void Tfrm_config::FormKeyUp(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        reject();
    } else {
        event->ignore();
    }
}
