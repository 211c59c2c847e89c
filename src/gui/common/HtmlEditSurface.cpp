/*
 * Keeps one HTML body in two editors, a rich-text view and a plain source view, and decides which
 * of them currently holds the truth. The body comes from the edited source text, from the exact
 * stored HTML, or from the serializer, in that order. A change in the rich view drops the exact
 * HTML; a change in the source view is carried over when that view is left. Programmatic loads run
 * under m_loading, so that the change handlers do not mistake them for user edits. Formatting
 * commands build a partial character format and pass it through mergeFormat.
 */
#include "gui/common/HtmlEditSurface.h"

#include "core/common/LineEnds.h"
#include "gui/common/HtmlSerializer.h"
#include "gui/common/Prompts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// These values serve as page index of the stack and as tab index alike, so pages and tabs must be
// added in this order.
enum View { DesignView = 0, SourceView = 1 };
} // namespace

HtmlEditSurface::HtmlEditSurface(QWidget *parent)
    : QWidget(parent), m_stack(new QStackedWidget(this)), m_rich(new QTextEdit(this)),
      m_source(new QPlainTextEdit(this)), m_views(new QTabBar(this))
{
    m_rich->setObjectName(QStringLiteral("richText"));
    m_rich->setAcceptRichText(true);
    m_rich->setAutoFormatting(QTextEdit::AutoNone);
    m_source->setObjectName(QStringLiteral("htmlSource"));
    m_source->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont fixed(QStringLiteral("monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    m_source->setFont(fixed);

    m_views->setObjectName(QStringLiteral("editorViews"));
    m_views->setShape(QTabBar::RoundedSouth);
    m_views->setDrawBase(false);
    m_views->setExpanding(false);
    m_views->addTab(QString());
    m_views->addTab(QString());
    retranslateUi();

    m_stack->addWidget(m_rich);
    m_stack->addWidget(m_source);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_views);
    setFocusProxy(m_rich);
    m_rich->installEventFilter(this);

    // Connected last, so the signals sent while the tabs and pages are set up do not reach the
    // handlers.
    connect(m_rich->document(), &QTextDocument::contentsChanged, this, &HtmlEditSurface::onRichChanged);
    connect(m_source, &QPlainTextEdit::textChanged, this, &HtmlEditSurface::onSourceChanged);
    connect(m_views, &QTabBar::currentChanged, this, [this](int index) { setSourceMode(index == SourceView); });
}

// A key arrives in two steps: the accepted ShortcutOverride makes Qt deliver it as an ordinary key
// press, and that press then runs the command.
bool HtmlEditSurface::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_rich && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        void (HtmlEditSurface::*format)() = nullptr;
        // An exact match, so Ctrl+Shift+B is not taken.
        if (key->modifiers() == Qt::ControlModifier) {
            if (key->key() == Qt::Key_B)
                format = &HtmlEditSurface::toggleBold;
            else if (key->key() == Qt::Key_I)
                format = &HtmlEditSurface::toggleItalic;
            else if (key->key() == Qt::Key_U)
                format = &HtmlEditSurface::toggleUnderline;
        }
        // In a read-only view the keys are left alone and may still trigger a window's shortcut.
        if (format && !isReadOnly()) {
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept(); // the key press comes here, not to a window's shortcut
            } else {
                (this->*format)();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HtmlEditSurface::loadRich(const QString &html)
{
    // Qt's reader keeps a CR, and the line end after the last block, as a blank in the text.
    QString normalized = html;
    // CR LF pairs go first; otherwise each would become two line feeds. "a\r\nb\r\n" ends up as
    // "a\nb" after the loop below.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (!normalized.isEmpty() && normalized.back().isSpace())
        normalized.chop(1);
    // setHtml fires contentsChanged, and without the flag onRichChanged would discard the exact
    // HTML and mark the body modified.
    m_loading = true;
    m_rich->document()->setBaseUrl(m_resourceBase);
    m_rich->setHtml(normalized);
    m_rich->document()->setModified(false);
    m_loading = false;
}

void HtmlEditSurface::setBodyHtml(const QString &html)
{
    // Must come before the load: leaving the source view stores pending source edits as the body,
    // which would otherwise overwrite the new one later.
    setSourceMode(false);
    loadRich(html);
    m_exactHtml = html;
    m_exactValid = true;
    m_sourceEdited = false;
    setModified(false);
}

void HtmlEditSurface::clear()
{
    setBodyHtml(QString());
    // A fresh body: typing starts without the formatting of the text that was there.
    m_rich->setCurrentCharFormat(QTextCharFormat());
}

void HtmlEditSurface::loadPageHtml(const QString &html, const QUrl &pageUrl)
{
    setSourceMode(false);
    loadRich(html);
    if (pageUrl.isValid())
        resolveAddresses(pageUrl);
    // The page text is not kept, so bodyHtml() returns what the serializer makes of the rich
    // document, with the resolved addresses.
    m_exactValid = false;
    setModified(true);
}

// The page's pictures and links keep working once the page is stored somewhere else.
void HtmlEditSurface::resolveAddresses(const QUrl &pageUrl)
{
    QTextDocument *document = m_rich->document();
    document->setBaseUrl(pageUrl);
    const auto resolved = [&pageUrl](const QString &address) {
        // Empty addresses and jumps within the page stay as they are. For a page at
        // /news/index.html, "img/a.png" becomes /news/img/a.png on the same host.
        return address.isEmpty() || address.startsWith(u'#') ? address : pageUrl.resolved(QUrl(address)).toString();
    };
    m_loading = true;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            bool changed = false;
            if (format.isImageFormat()) {
                QTextImageFormat image = format.toImageFormat();
                const QString name = resolved(image.name());
                changed = name != image.name();
                image.setName(name);
                // The image format is written back first, so that a picture inside a link gets
                // both its name and its link address updated.
                format = image;
            }
            if (format.isAnchor()) {
                const QString href = resolved(format.anchorHref());
                changed = changed || href != format.anchorHref();
                format.setAnchorHref(href);
            }
            // setCharFormat replaces the whole format of the fragment, which is why the edit
            // starts from a copy of the existing one.
            if (changed) {
                QTextCursor cursor(document);
                cursor.setPosition(fragment.position());
                cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                cursor.setCharFormat(format);
            }
        }
    }
    document->setBaseUrl(m_resourceBase);
    m_loading = false;
}

QString HtmlEditSurface::sourceText() const
{
    return m_source->toPlainText();
}

QString HtmlEditSurface::bodyHtml() const
{
    // Edits in the open source view have not reached m_exactHtml yet, so they must be asked for
    // first.
    if (isSourceMode() && m_sourceEdited)
        return LineEnds::joinLinesCrLf(sourceText());
    if (m_exactValid)
        return m_exactHtml;
    return HtmlSerializer::toHtml(*m_rich->document());
}

QString HtmlEditSurface::plainText() const
{
    QString text;
    if (isSourceMode() && m_sourceEdited) {
        // A temporary document converts the unsaved source without disturbing the rich-text view.
        QTextDocument document;
        document.setHtml(sourceText());
        text = document.toPlainText();
    } else {
        text = m_rich->toPlainText();
    }
    // A picture is one U+FFFC in the document's text; the short text and the feed carry words only.
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

void HtmlEditSurface::setResourceBase(const QUrl &folder)
{
    m_resourceBase = folder;
    m_rich->document()->setBaseUrl(folder);
    // Pictures already shown were looked up against the old base.
    m_rich->viewport()->update();
}

void HtmlEditSurface::setReadOnly(bool readOnly)
{
    m_rich->setReadOnly(readOnly);
    m_source->setReadOnly(readOnly);
}

bool HtmlEditSurface::isReadOnly() const
{
    // setReadOnly gives both editors the same state, so one can answer for both.
    return m_rich->isReadOnly();
}

bool HtmlEditSurface::isSourceMode() const
{
    return m_stack->currentIndex() == SourceView;
}

// Looking at the source without typing changes nothing: on the way back the rich document and the
// exact HTML stay as they were. Only edited source is read back. The modified flag is not touched
// by the switch itself.
void HtmlEditSurface::setSourceMode(bool source)
{
    // Also ends the call early when the requested view is already showing.
    if (source == isSourceMode())
        return;
    if (source) {
        QString html = m_exactValid ? m_exactHtml : HtmlSerializer::toHtml(*m_rich->document());
        html.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // Filling the editor fires textChanged, which would otherwise count as an edit.
        m_loading = true;
        m_source->setPlainText(html);
        m_loading = false;
        m_sourceEdited = false;
    } else if (m_sourceEdited) {
        // The source is the body now; the rich-text view shows what it can of it.
        m_exactHtml = LineEnds::joinLinesCrLf(sourceText());
        m_exactValid = true;
        // The load does not clear m_exactValid, so markup the rich view cannot show survives until
        // the user edits there.
        loadRich(m_exactHtml);
        m_sourceEdited = false;
    }
    m_stack->setCurrentIndex(source ? SourceView : DesignView);
    // Moving the tab from code would otherwise call this method again through currentChanged.
    const QSignalBlocker blocker(m_views);
    m_views->setCurrentIndex(source ? SourceView : DesignView);
}

// The signal is sent only on a real transition. Clearing the flag leaves the exact HTML and the
// source-edit state alone, so the body stays the same after a save.
void HtmlEditSurface::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    Q_EMIT modificationChanged(modified);
}

void HtmlEditSurface::onRichChanged()
{
    if (m_loading)
        return;
    // From here on the body is generated from the rich document, even if the edit is later undone.
    m_exactValid = false;
    setModified(true);
}

void HtmlEditSurface::onSourceChanged()
{
    if (m_loading)
        return;
    m_sourceEdited = true;
    setModified(true);
}

// Merging touches only the properties set in the given format, so making coloured text bold keeps
// its colour.
void HtmlEditSurface::mergeFormat(const QTextCharFormat &format)
{
    if (isSourceMode() || isReadOnly())
        return;
    QTextCursor cursor = m_rich->textCursor();
    // This cursor is a copy: the word gets the format, but the user's insertion point does not
    // move and no selection appears.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    // Lets text typed next carry the format too, even where there was no word to format.
    m_rich->mergeCurrentCharFormat(format);
}

void HtmlEditSurface::toggleBold()
{
    QTextCharFormat format;
    // Weights above Medium count as bold, so DemiBold turns to Normal while Medium turns to Bold.
    // The current format decides, and a mixed selection therefore becomes uniform.
    format.setFontWeight(m_rich->fontWeight() > QFont::Medium ? QFont::Normal : QFont::Bold);
    mergeFormat(format);
}

void HtmlEditSurface::toggleItalic()
{
    QTextCharFormat format;
    format.setFontItalic(!m_rich->fontItalic());
    mergeFormat(format);
}

void HtmlEditSurface::toggleUnderline()
{
    QTextCharFormat format;
    format.setFontUnderline(!m_rich->fontUnderline());
    mergeFormat(format);
}

void HtmlEditSurface::toggleStrikeOut()
{
    QTextCharFormat format;
    format.setFontStrikeOut(!m_rich->currentCharFormat().fontStrikeOut());
    mergeFormat(format);
}

void HtmlEditSurface::setParagraphAlignment(Qt::Alignment alignment)
{
    if (isSourceMode() || isReadOnly())
        return;
    // AlignAbsolute keeps left and right literal in right-to-left paragraphs, where Qt would
    // otherwise swap them.
    m_rich->setAlignment(alignment | Qt::AlignAbsolute);
}

void HtmlEditSurface::insertImage(const QString &address, const QString &altText)
{
    if (isSourceMode() || isReadOnly() || address.isEmpty())
        return;
    QTextImageFormat image;
    image.setName(address);
    if (!altText.isEmpty())
        image.setProperty(QTextFormat::ImageAltText, altText);
    m_rich->textCursor().insertImage(image);
}

void HtmlEditSurface::insertLink(const QString &address, const QString &text)
{
    if (isSourceMode() || isReadOnly() || address.isEmpty())
        return;
    QTextCursor cursor = m_rich->textCursor();
    const QTextCharFormat before = m_rich->currentCharFormat();
    QTextCharFormat link = before;
    link.setAnchor(true);
    link.setAnchorHref(address);
    link.setFontUnderline(true);
    link.setForeground(palette().link());
    // Replaces a selection if there is one; an empty text falls back to the address.
    cursor.insertText(text.isEmpty() ? address : text, link);
    // Typing after the link does not extend it.
    QTextCharFormat plain = before;
    plain.setAnchor(false);
    plain.setAnchorHref(QString());
    // The cursor goes in before the format, because replacing the cursor afterwards would lose the
    // format set for the next typing.
    m_rich->setTextCursor(cursor);
    m_rich->setCurrentCharFormat(plain);
}

void HtmlEditSurface::insertImageDialog()
{
    const auto address =
        Prompts::current().inputText(this, tr("Insert image"), tr("Image address:"), QStringLiteral("http://"));
    // Cancelling, a blank answer and the untouched prefix all insert nothing.
    if (address && !address->trimmed().isEmpty() && address->trimmed() != QLatin1String("http://"))
        insertImage(address->trimmed());
}

void HtmlEditSurface::insertLinkDialog()
{
    const auto address =
        Prompts::current().inputText(this, tr("Insert link"), tr("Link address:"), QStringLiteral("http://"));
    if (!address || address->trimmed().isEmpty() || address->trimmed() == QLatin1String("http://"))
        return;
    // Selected words are offered as link text, so accepting them replaces the selection by the
    // same words as a link.
    const QString selected = m_rich->textCursor().selectedText();
    const auto text = Prompts::current().inputText(this, tr("Insert link"), tr("Link text:"),
                                                   selected.isEmpty() ? address->trimmed() : selected);
    if (text)
        insertLink(address->trimmed(), *text);
}

void HtmlEditSurface::setFontFamily(const QString &family)
{
    QTextCharFormat format;
    format.setFontFamilies({family});
    mergeFormat(format);
}

void HtmlEditSurface::setFontPointSize(qreal points)
{
    // Sizes of zero or below are ignored and the text keeps its size.
    if (points <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeFormat(format);
}

void HtmlEditSurface::setTextColor(const QColor &color)
{
    QTextCharFormat format;
    format.setForeground(color);
    mergeFormat(format);
}

// The constructor adds the tabs without text and calls this, as changeEvent does on a language
// change, so the captions are set in one place.
void HtmlEditSurface::retranslateUi()
{
    m_views->setTabText(0, tr("Design"));
    m_views->setTabText(1, tr("HTML source"));
}

void HtmlEditSurface::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
