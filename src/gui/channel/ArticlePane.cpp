/*
 * Builds an HTML editing surface with a formatting toolbar above it, and loads a web page into
 * that surface without blocking. load() first calls abortLoad(), then creates a client and a busy
 * window; loadDone() receives the client's end and fills the surface. These three share m_client,
 * m_busy and m_generation, a counter that tells the current load from one that has been replaced
 * or stopped. The toolbar drives the surface directly for formatting and this pane for saving and
 * clearing. Its texts are registered in m_texts, so a language change can set them again.
 */
#include "gui/channel/ArticlePane.h"

#include "core/channel/ArticleFile.h"
#include "core/net/HttpClient.h"
#include "core/net/WebPageFetch.h"
#include "gui/common/FormatIcons.h"
#include "gui/common/HtmlEditSurface.h"
#include "gui/common/Prompts.h"
#include "gui/common/ShellServices.h"
#include "gui/common/Tfrm_busy.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

ArticlePane::ArticlePane(const Names &names, ShellServices *shell, QWidget *parent)
    : QFrame(parent), m_shell(shell), m_surface(new HtmlEditSurface(this))
{
    setObjectName(QLatin1String(names.area));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    m_surface->setObjectName(QLatin1String(names.surface));
    m_surface->setMinimumHeight(120);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    // Connects buttons to m_surface, which therefore has to exist by now; the initializer list has
    // made it.
    layout->addWidget(createToolBar(names));
    layout->addWidget(m_surface, 1);
}

QWidget *ArticlePane::createToolBar(const Names &names)
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    auto *label = new QLabel(bar);
    m_texts.add([label] { label->setText(tr("Article")); });
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    row->addWidget(label);
    row->addSpacing(10);

    // The alignment, link and image icons are drawn in the button text colour as it is while the
    // bar is being built.
    const QColor ink = palette().color(QPalette::ButtonText);
    // The buttons carry no hint; their accessible names say what they do.
    const auto addButton = [&](const char *name, const char *what, const QIcon &icon) {
        auto *button = new QToolButton(bar);
        button->setObjectName(QLatin1String(name));
        // The lambda keeps just the pointer, which is good for the pane's whole life because the
        // callers pass string literals. QT_TR_NOOP marks those for translation, and tr() looks the
        // text up each time the lambda runs.
        m_texts.add([button, what] { button->setAccessibleName(tr(what)); });
        button->setIcon(icon);
        button->setAutoRaise(true);
        row->addWidget(button);
        return button;
    };

    struct TextButton
    {
        const char *name;
        const char *caption;
        const char *what;
        void (HtmlEditSurface::*action)();
    };
    const TextButton textButtons[] = {
        {names.bold, "B", QT_TR_NOOP("Bold"), &HtmlEditSurface::toggleBold},
        {names.italic, "I", QT_TR_NOOP("Italic"), &HtmlEditSurface::toggleItalic},
        {names.underline, "U", QT_TR_NOOP("Underline"), &HtmlEditSurface::toggleUnderline},
        {names.strikeout, "S", QT_TR_NOOP("Strike-through"), &HtmlEditSurface::toggleStrikeOut},
    };
    for (const TextButton &entry : textButtons) {
        QToolButton *button = addButton(entry.name, entry.what, QIcon());
        button->setText(QLatin1String(entry.caption));
        button->setFixedWidth(24);
        QFont font = button->font();
        // The button's own action decides its font, so each letter is shown in the style it
        // applies: for "B" the first comparison alone is true, and the letter is bold but neither
        // slanted, underlined nor struck out.
        font.setBold(entry.action == &HtmlEditSurface::toggleBold);
        font.setItalic(entry.action == &HtmlEditSurface::toggleItalic);
        font.setUnderline(entry.action == &HtmlEditSurface::toggleUnderline);
        font.setStrikeOut(entry.action == &HtmlEditSurface::toggleStrikeOut);
        button->setFont(font);
        connect(button, &QToolButton::clicked, m_surface, entry.action);
    }
    row->addSpacing(6);

    const struct
    {
        const char *name;
        const char *what;
        Qt::Alignment alignment;
    } alignButtons[] = {{names.alignLeft, QT_TR_NOOP("Align left"), Qt::AlignLeft},
                        {names.alignCenter, QT_TR_NOOP("Center"), Qt::AlignHCenter},
                        {names.alignRight, QT_TR_NOOP("Align right"), Qt::AlignRight}};
    for (const auto &entry : alignButtons) {
        // The alignment is copied into the lambda, since the table it comes from is a local that
        // is gone when the button is clicked.
        connect(addButton(entry.name, entry.what, FormatIcons::alignment(entry.alignment, ink)), &QToolButton::clicked,
                this, [this, alignment = entry.alignment] { m_surface->setParagraphAlignment(alignment); });
    }
    row->addSpacing(6);

    connect(addButton(names.hyperlink, QT_TR_NOOP("Insert hyperlink"), FormatIcons::link(ink)), &QToolButton::clicked,
            m_surface, &HtmlEditSurface::insertLinkDialog);
    connect(addButton(names.image, QT_TR_NOOP("Insert image"), FormatIcons::image(ink)), &QToolButton::clicked,
            m_surface, &HtmlEditSurface::insertImageDialog);
    row->addSpacing(6);
    connect(addButton(names.save, QT_TR_NOOP("Save article"), style()->standardIcon(QStyle::SP_DialogSaveButton)),
            &QToolButton::clicked, this, &ArticlePane::saveArticle);
    row->addStretch(1);
    connect(addButton(names.clear, QT_TR_NOOP("Clear article"), style()->standardIcon(QStyle::SP_DialogDiscardButton)),
            &QToolButton::clicked, this, &ArticlePane::clearArticle);
    return bar;
}

void ArticlePane::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_texts.apply();
    QFrame::changeEvent(event);
}

// m_busy is a QPointer: had the busy window been destroyed already, it would read null here, and
// deleting null does nothing.
ArticlePane::~ArticlePane()
{
    // The busy window belongs to the main window, which outlives this pane.
    delete m_busy;
}

void ArticlePane::load(const QString &address)
{
    // A new article replaces one still loading: its end is stale and stays quiet. The page of
    // an earlier link must not land after a link that is empty either.
    abortLoad();
    if (address.trimmed().isEmpty())
        return;
    // Taken after abortLoad() has advanced the counter, so the number belongs to this load alone.
    // With the counter at 4, abortLoad() makes it 5 and this load keeps 5; a second load makes it
    // 6, and an end that still carries 5 is ignored.
    const int generation = m_generation;

    const QString loadingText = tr("Loading article, one moment please...");
    m_busy = new Tfrm_busy(window());
    m_busy->show();
    if (m_shell)
        m_shell->statusmsg(loadingText);

    // A child of the pane: a pane that goes away takes its load with it, and no answer comes.
    m_client = new HttpClient(this);
    // Has to be set before get() starts the transfer. The limit is 8 * 1024 * 1024 = 8388608
    // bytes.
    m_client->setMaxBodySize(kMaxPageBytes);
    // The lambda takes nothing from the signal: at each one the status line gets the loading text
    // again.
    connect(m_client, &HttpClient::statusText, this, [this, loadingText] {
        if (m_shell)
            m_shell->statusmsg(loadingText);
    });
    // Client and number are captured by value, because both members may already stand for a later
    // load when this runs.
    connect(m_client, &HttpClient::finished, this,
            [this, client = m_client, generation](const HttpClient::Result &result) {
                loadDone(client, generation, result);
            });
    m_client->get(address);
}

// Makes two separate checks: the pointer decides whether the client is still this pane's to
// delete, the number whether the result may touch the surface, the status line and the busy
// window.
void ArticlePane::loadDone(HttpClient *client, int generation, const HttpClient::Result &result)
{
    // Deleted once its signal is out; a stopped load's client is abortLoad()'s to delete.
    if (client == m_client) {
        // Cleared before loadEnded goes out, so that isLoading() is false for its receivers. The
        // client is still emitting its signal, hence deleteLater() and not delete.
        m_client = nullptr;
        client->deleteLater();
    }
    if (generation != m_generation)
        return; // replaced or stopped; abortLoad() has tidied up

    const bool loaded = result.outcome == HttpClient::Outcome::Success;
    // After a failure the surface keeps the article it had.
    if (loaded)
        m_surface->loadPageHtml(WebPageFetch::decode(result.body, result.contentType), result.finalUrl);
    if (m_shell)
        m_shell->showStatusText(QString());
    // Must come before loadEnded: a receiver that starts another load from there gets a new busy
    // window in m_busy, and a delete after the signal would take that one away.
    delete m_busy;
    Q_EMIT loadEnded(loaded);
    if (!loaded)
        Prompts::current().error(this, tr("Load article"), result.message);
}

void ArticlePane::abortLoad()
{
    // Advanced before abort(), so that an end signalled from within that call already fails the
    // number check in loadDone(). Emptying m_client first serves the same case: loadDone() then
    // doesn't match the client, and its deletion is left to this method.
    ++m_generation;
    if (HttpClient *client = std::exchange(m_client, nullptr)) {
        client->abort(); // its end finds itself stale
        client->deleteLater();
        if (m_shell)
            m_shell->showStatusText(QString());
    }
    // Stands outside the block because it does no harm without a running load: the pointer is null
    // then.
    delete m_busy;
}

void ArticlePane::saveArticle()
{
    QString path = Prompts::current().saveFileName(this, tr("Save feed article"), QString(),
                                                   tr("Html files (*.htm *.html);;All files (*)"));
    if (path.isEmpty())
        return;
    // "news" becomes "news.htm", while "news.txt" keeps its suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".htm");
    // A file that cannot be written leaves the article marked as unsaved.
    if (ArticleFile::write(path, m_surface->bodyHtml()))
        m_surface->setModified(false);
}

void ArticlePane::clearArticle()
{
    if (!Prompts::current().confirm(this, tr("Confirm"),
                                    tr("Are you sure you want to clear the complete feed article?")))
        return;
    // Empties the editor of the current mode. Removing a selection through the cursor is an
    // ordinary edit that the editor's own undo can take back; clear() would drop the undo history
    // as well. textCursor() returns a copy, but the copy works on the same document.
    if (m_surface->isSourceMode()) {
        m_surface->sourceEdit()->selectAll();
        m_surface->sourceEdit()->textCursor().removeSelectedText();
    } else {
        QTextEdit *rich = m_surface->richTextEdit();
        rich->selectAll();
        rich->textCursor().removeSelectedText();
    }
}
