/*
 * Builds the entry form of the blog tool (information fields, formatting bar and HTML editor)
 * under the owner widget and moves entries between it and TBlogEntry. buildPane() has to run
 * before the form is filled, read or retranslated, since those methods use the widget pointers
 * unchecked. Texts go in through fillFields() and come out through entryFromFields(); markClean()
 * keeps a snapshot of the fields that isModified() compares with. A web page load runs beside
 * this: while m_pageClient is set, the load button is off and the wait cursor is up, and either
 * webPageLoaded() or dropWebPageLoad() ends that state.
 */
#include "gui/blog/BlogEntryEditor.h"

#include "core/blog/BlogPictures.h"
#include "core/blog/EntryDrafting.h"
#include "core/common/AppFolder.h"
#include "core/net/WebPageFetch.h"
#include "gui/common/FormatIcons.h"
#include "gui/common/HtmlEditSurface.h"
#include "gui/common/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The outline sets even the white swatch off from a light list background. An outline drawn with a
// one pixel pen covers one pixel more than the size given, so 13 by 13 from the corner reaches
// pixels 0 to 13, the full 14 of the pixmap.
QIcon colorSwatch(const QColor &color)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(color);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

// A template because QLineEdit, QTextEdit and QPlainTextEdit have the same three slots but no
// common base class that declares them. The number is a ClipboardAction cast by editClipboard():
// this works only while Copy is 0 and Cut is 1, as any other value pastes.
template <typename TextBox> void runClipboardAction(TextBox *box, int action)
{
    if (action == 0)
        box->copy();
    else if (action == 1)
        box->cut();
    else
        box->paste();
}

} // namespace

// The name becomes the object name by which retranslate() finds the button again, so it must match
// the entry in the table there. The parent given is provisional: adding the button to a layout
// moves it to the widget that layout manages.
QToolButton *newBlogToolButton(QWidget *parent, const QString &name, const QString &hint, const QIcon &icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setIcon(icon);
    button->setAutoRaise(true);
    button->setIconSize(QSize(18, 18));
    return button;
}

BlogEntryEditor::BlogEntryEditor(QWidget *owner) : m_owner(owner) {}

// The client belongs to the owner widget, not to this object, so a running load would outlive the
// editor and call back into it. Dropping it also takes down the wait cursor, which applies to the
// whole application.
BlogEntryEditor::~BlogEntryEditor()
{
    dropWebPageLoad();
}

// Returns the finished pane as a child of the owner; placing it is up to the caller. The two group
// boxes carry object names because retranslate() looks them up by these to renew their titles.
QWidget *BlogEntryEditor::buildPane()
{
    auto *pane = new QWidget(m_owner);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *information = new QGroupBox(tr("Blog information"), pane);
    information->setObjectName(QStringLiteral("blogInformationPane"));
    auto *form = new QFormLayout(information);
    form->setContentsMargins(8, 6, 8, 6);
    form->setVerticalSpacing(4);
    m_title = new QLineEdit(information);
    m_title->setObjectName(QStringLiteral("blogtitle"));
    m_category = new QComboBox(information);
    m_category->setObjectName(QStringLiteral("blogcategory"));
    // A new category can be typed in; NoInsert keeps it out of the list, and entryFromFields()
    // still gets it because it reads the current text rather than the list index.
    m_category->setEditable(true);
    m_category->setInsertPolicy(QComboBox::NoInsert);
    m_author = new QLineEdit(information);
    m_author->setObjectName(QStringLiteral("author"));
    m_link = new QLineEdit(information);
    m_link->setObjectName(QStringLiteral("articlelink"));
    m_linkdes = new QLineEdit(information);
    m_linkdes->setObjectName(QStringLiteral("linkdes"));
    // Only a hint: left alone, the entry has no link description.
    m_linkdes->setPlaceholderText(tr("Enter link description here"));
    m_idlabel = new QLabel(information);
    m_idlabel->setObjectName(QStringLiteral("idlabel"));
    // Hidden from the start; fillFields() still writes the entry's id into it.
    m_idlabel->hide();

    m_historyButton =
        newBlogToolButton(m_owner, QStringLiteral("SpeedButton14"), tr("Retrieve link from internet explorer cache"),
                          m_owner->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Link and button share a layout of their own, so for the form the field of this row is a
    // layout, not m_link. That is why retranslate() has to search for this row's label.
    auto *linkRow = new QHBoxLayout;
    linkRow->setSpacing(2);
    linkRow->addWidget(m_link, 1);
    linkRow->addWidget(m_historyButton);

    form->addRow(tr("Title"), m_title);
    form->addRow(tr("Category"), m_category);
    form->addRow(tr("Author"), m_author);
    form->addRow(tr("Article link"), linkRow);
    form->addRow(tr("Link description"), m_linkdes);

    // Both save buttons are made here; applyMode() shows one or the other, depending on whether a
    // stored entry is being edited.
    m_addtoblog = new QPushButton(tr("Save blog entry"), information);
    m_addtoblog->setObjectName(QStringLiteral("addtoblog"));
    m_addtoblog->setToolTip(tr("Add blog information to current article"));
    m_addtoblog->setIcon(m_owner->style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_editblog = new QPushButton(tr("Save edited blog entry"), information);
    m_editblog->setObjectName(QStringLiteral("editblog"));
    m_editblog->setToolTip(tr("Save changes to blog database"));
    m_editblog->setIcon(m_owner->style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_publishtoblogger = new QPushButton(tr("Blogger"), information);
    m_publishtoblogger->setObjectName(QStringLiteral("publishtoblogger"));
    m_publishtoblogger->setToolTip(tr("Publish your blog to Blogger"));
    m_publishtoblogger->setEnabled(false);
    m_publishtoblogger->hide();
    auto *saveRow = new QHBoxLayout;
    saveRow->addWidget(m_idlabel);
    saveRow->addStretch(1);
    saveRow->addWidget(m_publishtoblogger);
    saveRow->addWidget(m_addtoblog);
    saveRow->addWidget(m_editblog);
    form->addRow(saveRow);
    layout->addWidget(information);

    auto *editorPane = new QGroupBox(tr("Blog Editor"), pane);
    editorPane->setObjectName(QStringLiteral("blogEditorPane"));
    auto *editorLayout = new QVBoxLayout(editorPane);
    editorLayout->setContentsMargins(6, 6, 6, 6);
    editorLayout->setSpacing(4);
    // The editor has to exist before buildFormatBar() is called below, since the bar connects its
    // buttons directly to it. The slash at the end of the resource base matters: by URL rules a
    // relative address replaces whatever follows the last slash, so without it "a.png" would be
    // looked for beside the template folder instead of inside it.
    m_editor = new HtmlEditSurface(editorPane);
    m_editor->setObjectName(QStringLiteral("editor"));
    // Pictures are referenced relative to the template folder, where publishing finds them.
    m_editor->setResourceBase(QUrl::fromLocalFile(AppFolder::filePath(QStringLiteral("template")) + u'/'));
    editorLayout->addWidget(buildFormatBar());
    editorLayout->addWidget(m_editor, 1);
    layout->addWidget(editorPane, 1);
    return pane;
}

// Needs m_editor to be set. Several handlers below capture this object but are tied to m_owner or
// the editor widget, so Qt does not disconnect them when this object goes: it has to live as long
// as the bar can be clicked.
QWidget *BlogEntryEditor::buildFormatBar()
{
    auto *bar = new QWidget(m_owner);
    bar->setObjectName(QStringLiteral("formatBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    const QColor ink = m_owner->palette().color(QPalette::ButtonText);

    // One row per style button. QT_TR_NOOP only marks the hint for the translators; the
    // translation itself happens through tr() in the loop.
    struct TextButton
    {
        const char *name;
        const char *hint;
        const char *text;
        void (HtmlEditSurface::*action)();
    };
    const TextButton textButtons[] = {
        {"SpeedButton4", QT_TR_NOOP("Bold"), "B", &HtmlEditSurface::toggleBold},
        {"SpeedButton5", QT_TR_NOOP("Italics"), "I", &HtmlEditSurface::toggleItalic},
        {"SpeedButton6", QT_TR_NOOP("Underline"), "U", &HtmlEditSurface::toggleUnderline},
        {"SpeedButton7", QT_TR_NOOP("Strikethru"), "S", &HtmlEditSurface::toggleStrikeOut},
    };
    for (const TextButton &entry : textButtons) {
        QToolButton *button = newBlogToolButton(m_owner, QLatin1String(entry.name), tr(entry.hint), QIcon());
        button->setText(QLatin1String(entry.text));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFixedWidth(26);
        QFont font = button->font();
        // The letter on the button is shown in the style it switches. The slot pointer tells the
        // rows apart: for "B" only the comparison with toggleBold holds, so that button is bold
        // and neither italic, underlined nor struck out.
        font.setBold(entry.action == &HtmlEditSurface::toggleBold);
        font.setItalic(entry.action == &HtmlEditSurface::toggleItalic);
        font.setUnderline(entry.action == &HtmlEditSurface::toggleUnderline);
        font.setStrikeOut(entry.action == &HtmlEditSurface::toggleStrikeOut);
        button->setFont(font);
        QObject::connect(button, &QToolButton::clicked, m_editor, entry.action);
        row->addWidget(button);
    }
    row->addSpacing(8);

    struct AlignButton
    {
        const char *name;
        const char *hint;
        Qt::Alignment alignment;
    };
    const AlignButton alignButtons[] = {{"SpeedButton8", QT_TR_NOOP("Align left"), Qt::AlignLeft},
                                        {"SpeedButton9", QT_TR_NOOP("Align center"), Qt::AlignHCenter},
                                        {"SpeedButton10", QT_TR_NOOP("Align right"), Qt::AlignRight}};
    for (const AlignButton &entry : alignButtons) {
        QToolButton *button = newBlogToolButton(m_owner, QLatin1String(entry.name), tr(entry.hint),
                                                FormatIcons::alignment(entry.alignment, ink));
        // The alignment is copied into the handler because the table is local to this function and
        // is gone by the time of a click.
        QObject::connect(button, &QToolButton::clicked, m_owner,
                         [this, alignment = entry.alignment] { m_editor->setParagraphAlignment(alignment); });
        row->addWidget(button);
    }
    row->addSpacing(8);

    QToolButton *imageButton =
        newBlogToolButton(m_owner, QStringLiteral("SpeedButton11"), tr("Insert image"), FormatIcons::image(ink));
    QObject::connect(imageButton, &QToolButton::clicked, m_editor, &HtmlEditSurface::insertImageDialog);
    // A click asks for an address, as before; the arrow also offers a picture from the disk.
    auto *imageMenu = new QMenu(imageButton);
    imageMenu->addAction(tr("From address..."), m_editor, &HtmlEditSurface::insertImageDialog)
        ->setObjectName(QStringLiteral("insertImageAddressAction"));
    m_pictureFileAction = imageMenu->addAction(tr("From file..."));
    m_pictureFileAction->setObjectName(QStringLiteral("insertImageFileAction"));
    imageButton->setMenu(imageMenu);
    imageButton->setPopupMode(QToolButton::MenuButtonPopup);
    QToolButton *linkButton =
        newBlogToolButton(m_owner, QStringLiteral("SpeedButton12"), tr("Insert link"), FormatIcons::link(ink));
    QObject::connect(linkButton, &QToolButton::clicked, m_editor, &HtmlEditSurface::insertLinkDialog);
    row->addWidget(imageButton);
    row->addWidget(linkButton);
    row->addSpacing(8);

    m_fontcombo = new QComboBox(bar);
    m_fontcombo->setObjectName(QStringLiteral("fontcombo"));
    m_fontcombo->setToolTip(tr("Change font"));
    // Narrow enough that the entry lists beside the editor keep room for their titles.
    m_fontcombo->setMinimumContentsLength(8);
    m_fontcombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The activated signal comes from a choice made by the user, not from changes made in code, so
    // filling the list does not restyle the text.
    QObject::connect(m_fontcombo, &QComboBox::activated, m_owner,
                     [this](int index) { m_editor->setFontFamily(m_fontcombo->itemText(index)); });

    m_fontSize = new QComboBox(bar);
    m_fontSize->setObjectName(QStringLiteral("font_size"));
    m_fontSize->setToolTip(tr("Change fontsize"));
    m_fontSize->setEditable(true);
    m_fontSize->setInsertPolicy(QComboBox::NoInsert);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 33, 36, 40, 48})
        m_fontSize->addItem(QString::number(size));
    // Starts from the last accepted size, the same value applyFontSize() goes back to when it
    // refuses an input.
    m_fontSize->setCurrentText(m_lastFontSize);
    m_fontSize->setMinimumContentsLength(3);
    QObject::connect(m_fontSize, &QComboBox::activated, m_owner, [this] { applyFontSize(); });

    m_colors = new QComboBox(bar);
    m_colors->setObjectName(QStringLiteral("ColorComboBox1"));
    m_colors->setMinimumContentsLength(5);
    m_colors->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_colors->setToolTip(tr("Change text color"));
    const std::pair<const char *, QColor> colors[] = {
        {QT_TR_NOOP("Black"), QColor(0, 0, 0)},        {QT_TR_NOOP("Maroon"), QColor(128, 0, 0)},
        {QT_TR_NOOP("Green"), QColor(0, 128, 0)},      {QT_TR_NOOP("Olive"), QColor(128, 128, 0)},
        {QT_TR_NOOP("Navy"), QColor(0, 0, 128)},       {QT_TR_NOOP("Purple"), QColor(128, 0, 128)},
        {QT_TR_NOOP("Teal"), QColor(0, 128, 128)},     {QT_TR_NOOP("Gray"), QColor(128, 128, 128)},
        {QT_TR_NOOP("Silver"), QColor(192, 192, 192)}, {QT_TR_NOOP("Red"), QColor(255, 0, 0)},
        {QT_TR_NOOP("Lime"), QColor(0, 255, 0)},       {QT_TR_NOOP("Yellow"), QColor(255, 255, 0)},
        {QT_TR_NOOP("Blue"), QColor(0, 0, 255)},       {QT_TR_NOOP("Fuchsia"), QColor(255, 0, 255)},
        {QT_TR_NOOP("Aqua"), QColor(0, 255, 255)},     {QT_TR_NOOP("White"), QColor(255, 255, 255)}};
    // Each item carries its QColor as item data, and the handler below reads that instead of the
    // name. Names can thus be translated freely, but their order is fixed: retranslate() assigns
    // them by position.
    for (const auto &[name, color] : colors)
        m_colors->addItem(colorSwatch(color), tr(name), color);
    fitColourNames();
    // Only a click (or Enter) colours the text; moving through the list does not.
    QObject::connect(m_colors, &QComboBox::activated, m_owner,
                     [this](int index) { m_editor->setTextColor(m_colors->itemData(index).value<QColor>()); });

    row->addWidget(m_fontcombo);
    row->addWidget(m_fontSize);
    row->addWidget(m_colors);
    row->addSpacing(8);

    // Made without a hint, so no tool tip text is set here; the status bar text follows
    // separately.
    m_webButton = newBlogToolButton(m_owner, QStringLiteral("SpeedButton17"), QString(),
                                    m_owner->style()->standardIcon(QStyle::SP_ArrowDown));
    m_webButton->setStatusTip(tr("Load a web page into the editor"));
    row->addWidget(m_webButton);
    row->addStretch(1);
    return bar;
}

// Renews the texts in the current language without rebuilding widgets, so what the user has typed
// stays. Named widgets that do not exist are skipped, for example the menu entries when
// addEditMenu() has not been called; the widgets held in members must exist.
void BlogEntryEditor::retranslate()
{
    // Searches the owner's whole object tree. It asks for a plain QObject because buttons, boxes,
    // actions and a menu are looked up alike; the qobject_cast at each use checks the type and
    // passes a null result on as null.
    const auto named = [this](const char *name) { return m_owner->findChild<QObject *>(QLatin1String(name)); };
    const struct
    {
        const char *name;
        const char *hint;
    } hints[] = {{"SpeedButton14", QT_TR_NOOP("Retrieve link from internet explorer cache")},
                 {"SpeedButton4", QT_TR_NOOP("Bold")},
                 {"SpeedButton5", QT_TR_NOOP("Italics")},
                 {"SpeedButton6", QT_TR_NOOP("Underline")},
                 {"SpeedButton7", QT_TR_NOOP("Strikethru")},
                 {"SpeedButton8", QT_TR_NOOP("Align left")},
                 {"SpeedButton9", QT_TR_NOOP("Align center")},
                 {"SpeedButton10", QT_TR_NOOP("Align right")},
                 {"SpeedButton11", QT_TR_NOOP("Insert image")},
                 {"SpeedButton12", QT_TR_NOOP("Insert link")}};
    for (const auto &[name, hint] : hints) {
        if (auto *button = qobject_cast<QToolButton *>(named(name))) {
            button->setToolTip(tr(hint));
            button->setStatusTip(tr(hint));
        }
    }
    // Kept out of the table above because the loop would give this button a tool tip as well.
    m_webButton->setStatusTip(tr("Load a web page into the editor"));
    if (auto *box = qobject_cast<QGroupBox *>(named("blogInformationPane")))
        box->setTitle(tr("Blog information"));
    if (auto *box = qobject_cast<QGroupBox *>(named("blogEditorPane")))
        box->setTitle(tr("Blog Editor"));
    const std::pair<const char *, QString> actions[] = {{"insertImageAddressAction", tr("From address...")},
                                                        {"insertImageFileAction", tr("From file...")},
                                                        {"copyAction", tr("&Copy")},
                                                        {"cutAction", tr("Cu&t")},
                                                        {"pasteAction", tr("&Paste")}};
    for (const auto &[name, text] : actions) {
        if (auto *action = qobject_cast<QAction *>(named(name)))
            action->setText(text);
    }
    if (auto *menu = qobject_cast<QMenu *>(named("editMenu")))
        menu->setTitle(tr("Edit"));

    // The form layout is not kept in a member; it is reached through the group box that is the
    // parent of the title field.
    if (auto *form = qobject_cast<QFormLayout *>(m_title->parentWidget()->layout())) {
        const std::pair<QWidget *, QString> labels[] = {{m_title, tr("Title")},
                                                        {m_category, tr("Category")},
                                                        {m_author, tr("Author")},
                                                        {m_linkdes, tr("Link description")}};
        for (const auto &[field, text] : labels) {
            if (auto *label = qobject_cast<QLabel *>(form->labelForField(field)))
                label->setText(text);
        }
        // labelForField() does not find m_link, since that sits in a nested layout. So the row is
        // found by its content: the field must be a layout that contains m_link. The row with the
        // save buttons also holds a layout, but fails this test.
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem *item = form->itemAt(row, QFormLayout::FieldRole);
            if (item && item->layout() && item->layout()->indexOf(m_link) >= 0) {
                if (auto *label = qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)->widget()))
                    label->setText(tr("Article link"));
            }
        }
    }
    m_linkdes->setPlaceholderText(tr("Enter link description here"));
    m_addtoblog->setText(tr("Save blog entry"));
    m_addtoblog->setToolTip(tr("Add blog information to current article"));
    m_editblog->setText(tr("Save edited blog entry"));
    m_editblog->setToolTip(tr("Save changes to blog database"));
    m_publishtoblogger->setText(tr("Blogger"));
    m_publishtoblogger->setToolTip(tr("Publish your blog to Blogger"));
    m_fontcombo->setToolTip(tr("Change font"));
    m_fontSize->setToolTip(tr("Change fontsize"));
    m_colors->setToolTip(tr("Change text color"));
    // Must keep the order of the colour table in buildFormatBar(). Only the text of an item
    // changes here, so a name in the wrong place would apply a different colour: item 3 sets olive
    // whatever it is called.
    const QStringList colorNames{tr("Black"), tr("Maroon"),  tr("Green"),  tr("Olive"), tr("Navy"), tr("Purple"),
                                 tr("Teal"),  tr("Gray"),    tr("Silver"), tr("Red"),   tr("Lime"), tr("Yellow"),
                                 tr("Blue"),  tr("Fuchsia"), tr("Aqua"),   tr("White")};
    for (int i = 0; i < colorNames.size() && i < m_colors->count(); ++i)
        m_colors->setItemText(i, colorNames.at(i));
    // The translated names can be longer or shorter, so the width is worked out again.
    fitColourNames();
}

// Adds the menu with copy, cut and paste. The actions do not name a target; editClipboard() picks
// the text box when one is triggered.
void BlogEntryEditor::addEditMenu(QMenuBar *menuBar)
{
    QMenu *edit = menuBar->addMenu(tr("Edit"));
    edit->setObjectName(QStringLiteral("editMenu"));
    struct ClipboardEntry
    {
        const char *name;
        const char *text;
        const char *hint;
        const char *longHint;
        QKeySequence::StandardKey key;
        ClipboardAction action;
    };
    const ClipboardEntry entries[] = {
        {"copyAction", QT_TR_NOOP("&Copy"), QT_TR_NOOP("Copy"),
         QT_TR_NOOP("Copies the selection and puts it on the Clipboard"), QKeySequence::Copy, ClipboardAction::Copy},
        {"cutAction", QT_TR_NOOP("Cu&t"), QT_TR_NOOP("Cut"),
         QT_TR_NOOP("Cuts the selection and puts it on the Clipboard"), QKeySequence::Cut, ClipboardAction::Cut},
        {"pasteAction", QT_TR_NOOP("&Paste"), QT_TR_NOOP("Paste"), QT_TR_NOOP("Inserts Clipboard contents"),
         QKeySequence::Paste, ClipboardAction::Paste},
    };
    for (const ClipboardEntry &entry : entries) {
        // A child of the owner rather than of the menu, so that retranslate() finds it below the
        // owner wherever the menu bar sits.
        auto *action = new QAction(tr(entry.text), m_owner);
        action->setObjectName(QLatin1String(entry.name));
        action->setToolTip(tr(entry.hint));
        action->setStatusTip(tr(entry.longHint));
        action->setShortcut(entry.key);
        // The default context would claim the keys across the whole window; this one limits them
        // to focus inside the widget the action belongs to.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(action, &QAction::triggered, m_owner, [this, which = entry.action] { editClipboard(which); });
        edit->addAction(action);
    }
}

void BlogEntryEditor::editClipboard(ClipboardAction action)
{
    // The focused text box: line edits, the editable category list and both editor views.
    QWidget *focused = QApplication::focusWidget();
    // Without focus, or with the focus outside this form, nothing happens, so text boxes elsewhere
    // are not touched.
    if (!focused || !m_owner->isAncestorOf(focused))
        return;
    // An editable combo box holds the focus itself, so the action has to be passed to its line
    // edit. For a list that is not editable, such as the colours, lineEdit() is null, the casts
    // below fail and nothing happens.
    if (auto *combo = qobject_cast<QComboBox *>(focused))
        focused = combo->lineEdit();
    const int which = int(action);
    if (auto *line = qobject_cast<QLineEdit *>(focused))
        runClipboardAction(line, which);
    else if (auto *text = qobject_cast<QTextEdit *>(focused))
        runClipboardAction(text, which);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(focused))
        runClipboardAction(plain, which);
}

// Editing decides which save button shows; viewing an archived entry locks the fields and the
// editor. Call it again when either state changes, as the form does not track them itself.
void BlogEntryEditor::applyMode(bool editing, bool viewingArchived)
{
    m_addtoblog->setVisible(!editing);
    m_addtoblog->setEnabled(!viewingArchived);
    m_editblog->setVisible(editing);
    // Read-only rather than disabled, so the text of an archived entry can still be selected and
    // copied. A combo box has no read-only state, so the category is disabled instead.
    for (QLineEdit *field : {m_title, m_author, m_link, m_linkdes})
        field->setReadOnly(viewingArchived);
    m_category->setEnabled(!viewingArchived);
    m_editor->setReadOnly(viewingArchived);
}

// Category and author keep their values. The snapshot for isModified() is not renewed, so
// markClean() has to follow if the emptied form is to count as unchanged.
void BlogEntryEditor::clearTexts()
{
    // Comes first, or a page still on its way would land in the emptied editor.
    dropWebPageLoad();
    m_editor->clear();
    m_title->clear();
    m_link->clear();
    m_linkdes->clear();
}

// Collects the fields unchanged and leaves making the entry to EntryDrafting. The placeholder of
// the link description is not part of text(), so an untouched field gives an empty description.
// The id in m_idlabel is not read: a caller saving over a stored entry has to supply it.
TBlogEntry BlogEntryEditor::entryFromFields() const
{
    EntryDraft draft;
    draft.author = m_author->text();
    draft.title = m_title->text();
    draft.category = m_category->currentText();
    draft.link = m_link->text();
    draft.linkdes = m_linkdes->text();
    draft.bodyHtml = m_editor->bodyHtml();
    // The plain text the editor shows is the body's text the short text is cut from.
    return EntryDrafting::newEntry(draft, m_editor->plainText());
}

// Shows a stored entry and makes it the new unmodified state. The link description is compared
// with the hint both in the current language and in English, because an entry may have stored the
// English hint while the program now runs in another language.
void BlogEntryEditor::fillFields(const TBlogEntry &entry)
{
    dropWebPageLoad();
    m_link->setText(entry.link);
    m_title->setText(entry.title);
    // As the box is editable, a category missing from the list is shown too.
    m_category->setCurrentText(entry.category);
    m_idlabel->setText(QString::number(entry.id));
    m_editor->setBodyHtml(entry.blogtext);
    m_author->setText(entry.author);
    // Older entries stored the hint itself as their description.
    m_linkdes->setText(entry.linkdes == m_linkdes->placeholderText()
                               || entry.linkdes == QLatin1String("Enter link description here")
                           ? QString()
                           : entry.linkdes);
    // Has to come last: a field set after the snapshot would make the entry look modified at once.
    markClean();
}

// Without a value the category list and its current text stay as they are; an empty list is a
// value too and leaves the box with no selection. The font list is refilled in both cases.
void BlogEntryEditor::resetChoices(const std::optional<QStringList> &categories)
{
    if (categories) {
        m_category->clear();
        m_category->addItems(*categories);
        m_category->setCurrentIndex(categories->isEmpty() ? -1 : 0);
    }
    // Choosing the font here only fills the list; the editor keeps its font.
    const QSignalBlocker blocker(m_fontcombo);
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    m_fontcombo->clear();
    m_fontcombo->addItems(families);
    // Takes the second family when there are at least two, otherwise the first. With no fonts at
    // all index 0 does not exist and the box stays without a selection.
    m_fontcombo->setCurrentIndex(families.size() > 1 ? 1 : 0);
}

// Shared by markClean() and isModified(), so both sides are compared in the same order. The body
// is left out because the editor tracks its own changes. A field added to the form must be added
// here, or edits to it go unnoticed.
QStringList BlogEntryEditor::fieldTexts() const
{
    return {m_title->text(), m_category->currentText(), m_author->text(), m_link->text(), m_linkdes->text()};
}

void BlogEntryEditor::markClean()
{
    m_cleanFields = fieldTexts();
    m_editor->setModified(false);
}

// Fields are compared by content, not by whether they were touched: changing the title "News" to
// "New" and back counts as unmodified.
bool BlogEntryEditor::isModified() const
{
    return m_editor->isModified() || fieldTexts() != m_cleanFields;
}

// Asks for an address and starts the load; the result arrives later in webPageLoaded(). Only one
// load runs at a time, so a second call returns before asking.
void BlogEntryEditor::loadWebPage()
{
    if (m_pageClient)
        return;
    const auto answer = Prompts::current().inputText(m_owner, tr("Enter url"), QString(), QString());
    if (!answer || answer->trimmed().isEmpty())
        return;
    // fromUserInput() accepts an address typed without a scheme. The refusal check follows it and
    // so judges the completed address; an empty text means the address may be loaded.
    const QUrl url = QUrl::fromUserInput(answer->trimmed());
    if (const QString refusal = WebPageFetch::refusal(url); !refusal.isEmpty()) {
        Prompts::current().error(m_owner, tr("Enter url"), refusal);
        return;
    }
    m_pageClient = new HttpClient(m_owner);
    WebPageFetch::prepareClient(*m_pageClient);
    // The client is also the context of the connection, so the handler goes with it, and
    // dropWebPageLoad() can cut the connection by naming the client as receiver.
    QObject::connect(m_pageClient, &HttpClient::finished, m_pageClient,
                     [this](const HttpClient::Result &result) { webPageLoaded(result); });
    // Button and cursor are set before the request starts, so the end of the load finds them in
    // place however soon it comes.
    m_webButton->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The page goes into the editor when it has arrived (webPageLoaded); the window stays usable.
    m_pageClient->get(url.toString());
}

void BlogEntryEditor::webPageLoaded(const HttpClient::Result &result)
{
    // Called by the client itself: it goes once this call has returned.
    m_pageClient->deleteLater();
    // Cleared, with button and cursor restored, before an error is shown: while a message box is
    // open, other calls can get in, and dropWebPageLoad() would otherwise treat the load as
    // running and take the cursor back a second time.
    m_pageClient = nullptr;
    m_webButton->setEnabled(true);
    QGuiApplication::restoreOverrideCursor();
    if (result.outcome != HttpClient::Outcome::Success) {
        Prompts::current().error(m_owner, tr("Enter url"), result.message);
        return;
    }
    m_editor->loadPageHtml(WebPageFetch::decode(result.body, result.contentType));
}

// Abandons a running load without a message and does nothing when there is none, so it can be
// called at any time before the form's content changes.
void BlogEntryEditor::dropWebPageLoad()
{
    if (!m_pageClient)
        return;
    // The order matters: webPageLoaded() uses m_pageClient, which is null from here on, so the
    // signal has to be disconnected before abort() could raise it.
    HttpClient *client = m_pageClient;
    m_pageClient = nullptr;
    QObject::disconnect(client, &HttpClient::finished, client, nullptr);
    client->abort();
    client->deleteLater();
    if (m_webButton)
        m_webButton->setEnabled(true);
    // Override cursors form a stack, so each load needs exactly one restore. This one stands in
    // for the one in webPageLoaded(), which no longer runs for this load.
    QGuiApplication::restoreOverrideCursor();
}

// Copies the chosen picture into the template folder and inserts the address of the copy, so the
// entry does not depend on where the original lies. A read-only editor, as with an archived entry,
// or a cancelled dialog ends it before anything is copied.
void BlogEntryEditor::insertPictureFromFile()
{
    if (m_editor->isReadOnly())
        return;
    const QString path =
        Prompts::current().openFileName(m_owner, tr("Insert image"), QString(),
                                        tr("Pictures (*.png *.jpg *.jpeg *.gif *.webp *.svg *.bmp *.ico *.avif)"));
    if (path.isEmpty())
        return;
    QString error;
    const auto address = BlogPictures::copyIntoTemplate(path, AppFolder::filePath(QStringLiteral("template")), &error);
    if (!address) {
        Prompts::current().error(m_owner, tr("Insert image"), error);
        return;
    }
    // Leaves the source view first, so that the picture goes into the formatted text.
    if (m_editor->isSourceMode())
        m_editor->setSourceMode(false);
    m_editor->insertImage(*address);
}

// Takes whole numbers above zero, ignoring spaces around them: " 12 " sets 12 points, while "0",
// "-3" and "abc" bring up the error and put the last accepted size back into the box. The text is
// left unchanged in that case.
void BlogEntryEditor::applyFontSize()
{
    const QString text = m_fontSize->currentText().trimmed();
    bool ok = false;
    const int points = text.toInt(&ok);
    if (!ok || points <= 0) {
        Prompts::current().error(m_owner, tr("Change fontsize"), tr("'%1' is not a valid integer value").arg(text));
        m_fontSize->setCurrentText(m_lastFontSize);
        return;
    }
    m_lastFontSize = text;
    m_editor->setFontPointSize(points);
}

void BlogEntryEditor::fitColourNames()
{
    // Wide enough for the colour names of the language shown ("Schwarz"), within reason for the tool bar.
    int longest = 5;
    // Starting from 5, the longest name wins, and the result is capped at 10: the English names
    // give 7 for "Fuchsia", while a name of 14 letters would give 10.
    for (int i = 0; i < m_colors->count(); ++i)
        longest = std::max(longest, int(m_colors->itemText(i).size()));
    m_colors->setMinimumContentsLength(std::min(longest, 10));
}
