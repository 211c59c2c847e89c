#pragma once

#include "gui/common/TranslatedTexts.h"

#include <QFrame>
#include <QList>
#include <QString>

class HtmlEditSurface;
class HttpClient;
class ShellServices;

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

    HtmlEditSurface *surface() const { return m_surface; }

    // Loads the page at `address` in place of the article, showing the busy window and a status
    // text meanwhile and handling window events until the page is in. An empty address loads
    // nothing. A failure is shown once the busy window is gone. False when nothing was loaded.
    bool load(const QString &address);
    bool isLoading() const { return !m_clients.isEmpty(); }
    // Stops every running load of this pane, quietly.
    void abortLoad();

    // The article's save dialog, then the whole HTML document written as ASCII with CR LF.
    void saveArticle();
    // Asks, then empties the article.
    void clearArticle();

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *createToolBar(const Names &names);

    ShellServices *m_shell;
    HtmlEditSurface *m_surface;
    QList<HttpClient *> m_clients; // running loads, innermost last
    int m_generation = 0;          // counts loads and stops; a load whose number is passed stays quiet
    TranslatedTexts m_texts;
};
