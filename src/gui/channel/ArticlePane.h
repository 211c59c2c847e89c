#pragma once

#include "gui/common/TranslatedTexts.h"

#include "core/net/HttpClient.h"

#include <QFrame>
#include <QPointer>
#include <QString>

class HtmlEditSurface;
class ShellServices;
class Tfrm_busy;

// The article pane at the foot of an item page: the label "Article", a formatting toolbar of
// eleven buttons and an HTML editing surface holding the web page an item's link points to.
// The pane loads that page, saves it as a local HTML file or clears it. The article is not part
// of the channel document.
class ArticlePane : public QFrame
{
    Q_OBJECT

public:
    // The object names of the surface and of the toolbar's buttons, in their order on the bar.
    struct Names
    {
        const char *area, *surface, *bold, *italic, *underline, *strikeout, *alignLeft, *alignCenter, *alignRight,
            *hyperlink, *image, *save, *clear;
    };

    static constexpr qint64 kMaxPageBytes = 8 * 1024 * 1024;

    ArticlePane(const Names &names, ShellServices *shell, QWidget *parent = nullptr);
    ~ArticlePane() override;

    HtmlEditSurface *surface() const { return m_surface; }

    // Starts loading the page at `address` in place of the article and returns at once; the
    // busy window and a status text show meanwhile. A newer load replaces one still running.
    // An empty address loads nothing (and stops a running load). A failure is shown once the
    // busy window is gone.
    void load(const QString &address);
    bool isLoading() const { return m_client != nullptr; }
    // Stops the running load, quietly.
    void abortLoad();

    // The article's save dialog, then the whole HTML document written as ASCII with CR LF.
    void saveArticle();
    // Asks, then empties the article.
    void clearArticle();

Q_SIGNALS:
    // A load ended by itself (not replaced or stopped); `loaded` when the page is in.
    void loadEnded(bool loaded);

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *createToolBar(const Names &names);
    void loadDone(HttpClient *client, int generation, const HttpClient::Result &result);

    ShellServices *m_shell;
    HtmlEditSurface *m_surface;
    HttpClient *m_client = nullptr; // the running load, a child of this pane
    QPointer<Tfrm_busy> m_busy;     // its busy window (a child of the main window)
    int m_generation = 0;           // counts loads and stops; a load whose number is passed stays quiet
    TranslatedTexts m_texts;
};
