/*
 * Turns each directory listing of an FTP client into a fresh tree and, if one is set, a list box.
 * A click goes through openItem to the client's changeDirectory; the tree itself changes only when
 * the client answers with directoryListed, which runs showListing. Each item carries its server
 * path and a folder flag, so later clicks need no parsing of the shown text.
 */
#include "gui/common/FtpDirectoryView.h"

#include "core/net/FtpClient.h"
#include "core/net/FtpClientPaths.h"

#include <QHeaderView>
#include <QListWidget>
#include <QStyle>

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;

// The root already ends in a slash: "/" and "pub" give "/pub", while "/pub" and "docs" give
// "/pub/docs".
QString childPath(const QString &parent, const QString &name)
{
    return parent == QLatin1String("/") ? QLatin1Char('/') + name : parent + QLatin1Char('/') + name;
}

} // namespace

FtpDirectoryView::FtpDirectoryView(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    connect(this, &QTreeWidget::itemClicked, this, &FtpDirectoryView::openItem);
    connect(this, &QTreeWidget::itemActivated, this, &FtpDirectoryView::openItem);
}

void FtpDirectoryView::setClient(FtpClient *client)
{
    // Without this, listings of the former client would still replace the tree.
    if (m_client)
        disconnect(m_client, nullptr, this, nullptr);
    m_client = client;
    if (!client)
        return;
    connect(client, &FtpClient::directoryListed, this, &FtpDirectoryView::showListing);
    connect(client, &FtpClient::disconnected, this, &FtpDirectoryView::clearListing);
}

void FtpDirectoryView::setEntryList(QListWidget *list)
{
    m_entryList = list;
}

void FtpDirectoryView::clearListing()
{
    clear();
    if (m_entryList)
        m_entryList->clear();
    m_currentDirectory.clear();
}

void FtpDirectoryView::showListing(const QString &serverPath, const QList<FtpListingEntry> &entries)
{
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    const auto makeItem = [&](QTreeWidgetItem *parent, const QString &text, const QString &path, bool folder) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, text);
        item->setIcon(0, folder ? folderIcon : fileIcon);
        item->setData(0, kPathRole, path);
        item->setData(0, kFolderRole, folder);
        return item;
    };

    // Rebuilding changes the current item; listeners must not see those half-built states.
    QSignalBlocker blocker(this);
    clear();
    QTreeWidgetItem *current = makeItem(nullptr, QStringLiteral("\\"), QStringLiteral("/"), true);
    QString path = QStringLiteral("/");
    // For "/pub/docs" this adds "pub" with path "/pub" and below it "docs" with "/pub/docs", which
    // becomes the parent of the entries.
    for (const QString &part : serverPath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path = childPath(path, part);
        current = makeItem(current, part, path, true);
    }
    QStringList lines;
    for (const FtpListingEntry &entry : entries) {
        // Taken before the filters below, so the list box also gets names the tree leaves out.
        lines << entry.name;
        if (m_style == ListingStyle::NamesOnly && (entry.name.isEmpty() || entry.name.startsWith(QLatin1Char('.'))))
            continue;
        if (m_style == ListingStyle::FullListing
            && (!entry.isDirectory || entry.name == QLatin1String(".") || entry.name == QLatin1String("..")))
            continue;
        makeItem(current, entry.name, childPath(serverPath, entry.name), entry.isDirectory);
    }
    expandAll();
    setCurrentItem(current);
    // Signals must flow again before changed() is emitted, or it would be swallowed.
    blocker.unblock();
    if (m_entryList) {
        m_entryList->clear();
        m_entryList->addItems(lines);
    }
    m_currentDirectory = FtpClientPaths::toBackslashPath(serverPath);
    Q_EMIT changed();
}

QString FtpDirectoryView::folderPath(const QTreeWidgetItem *item) const
{
    if (!item || !item->data(0, kFolderRole).toBool())
        return QString();
    return item->data(0, kPathRole).toString();
}

void FtpDirectoryView::openItem(QTreeWidgetItem *item)
{
    if (!item || !m_client || !item->data(0, kFolderRole).toBool())
        return;
    const QString path = item->data(0, kPathRole).toString();
    // Both sides are in backslash form here. Clicking the folder already shown sends no request,
    // so it does not refresh the listing either.
    if (FtpClientPaths::toBackslashPath(path) == m_currentDirectory)
        return;
    m_client->changeDirectory(path);
}
