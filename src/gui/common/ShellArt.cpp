/*
 * Supplies icons and pictures from SVG resources compiled into the program, preferring the desktop
 * theme for common actions. Lookups of the program's own drawings go through two helpers,
 * ownIcon() and renderSvg(), which register the resources before touching a ":/" path. A new
 * lookup must do the same, or it may find nothing.
 */
#include "gui/common/ShellArt.h"

#include <QLabel>

#include <QPainter>
#include <QSvgRenderer>

// The resources live in a static library: register them once before first use
// (Q_INIT_RESOURCE cannot stand inside a namespace).
static void ensureResources()
{
    // A static local is initialised once, on the first call; the returned value exists only to
    // give it an initialiser.
    static const bool registered = [] {
        Q_INIT_RESOURCE(shell);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

QPixmap renderSvg(const QString &path, const QSize &size)
{
    ensureResources();
    QPixmap pixmap(size);
    // A new pixmap has undefined content, so it is cleared before the painter starts. The drawing
    // is then stretched to the full size, whatever its own proportions.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

// Takes the bare name: "app" becomes ":/icons/app.svg".
QIcon ownIcon(const char *name)
{
    ensureResources();
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
}

// The own icon is used when the theme has none of that name, as on desktops without icon themes.
QIcon themedIcon(const char *themeName, const char *ownName)
{
    return QIcon::fromTheme(QLatin1String(themeName), ownIcon(ownName));
}

} // namespace

namespace ShellArt {

QIcon icon(Icon which)
{
    switch (which) {
    case Icon::Application:
        return ownIcon("app");
    case Icon::NewChannel:
        return themedIcon("document-new", "new-channel");
    case Icon::OpenChannel:
        return themedIcon("document-open", "open-channel");
    case Icon::BlogTool:
        return themedIcon("accessories-text-editor", "blog-tool");
    case Icon::CloseWindow:
        return themedIcon("window-close", "close-window");
    case Icon::PagePrevious:
        return themedIcon("go-previous", "go-previous");
    case Icon::PageNext:
        return themedIcon("go-next", "go-next");
    case Icon::PageGlobal:
        return themedIcon("preferences-desktop-personal", "page-global");
    case Icon::PageBlog:
        return ownIcon("page-blog");
    case Icon::PageExternal:
        return themedIcon("applications-internet", "page-external");
    }
    // Reached only by a value outside the enumeration; the result is a null icon.
    return {};
}

QIcon nodeIcon(NodeIcon which)
{
    switch (which) {
    case NodeIcon::Plain:
        return ownIcon("node-plain");
    case NodeIcon::ChannelElement:
        return ownIcon("node-element");
    case NodeIcon::Item:
        return ownIcon("node-item");
    }
    return {};
}

QPixmap productPicture()
{
    return renderSvg(QStringLiteral(":/images/product.svg"), QSize(406, 199));
}

QPixmap sidePicture(const QSize &size)
{
    return renderSvg(QStringLiteral(":/images/logo.svg"), size);
}

// The picture is drawn once at 72 x 260 and then scaled by the label, whose width is fixed while
// its height follows the window. The label belongs to `parent`.
QLabel *sidePictureLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("sidePicture"));
    label->setPixmap(sidePicture(QSize(72, 260)));
    label->setScaledContents(true);
    label->setFixedWidth(72);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return label;
}

} // namespace ShellArt
