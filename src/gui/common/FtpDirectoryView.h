#pragma once

#include "core/net/FtpClientListing.h"

#include <QPointer>
#include <QTreeWidget>

class FtpClient;
class QListWidget;

// The server's folders as a tree: the path of the current folder from the root down, with the
// current folder's entries below it. Bound to an FTP client, it shows every listing the client
// receives; clicking or activating a folder makes the client change into it. The entries can
// also be listed in a list box of the window's own.
class FtpDirectoryView : public QTreeWidget
{
    Q_OBJECT

public:
    enum class ListingStyle {
        // Every entry is a child of the current folder, names only; names starting with "." are left out.
        NamesOnly,
        // The current folder's subfolders in the tree; the list box shows every entry's name.
        FullListing,
    };

    explicit FtpDirectoryView(QWidget *parent = nullptr);

    void setClient(FtpClient *client);
    void setEntryList(QListWidget *list);
    void setListingStyle(ListingStyle style) { m_style = style; }

    // The folder the server last listed, "\"-separated ("\" for the root); empty before that.
    QString currentDirectory() const { return m_currentDirectory; }
    // The server path ("/"-separated) of a folder shown in the tree; empty for a file.
    QString folderPath(const QTreeWidgetItem *item) const;

Q_SIGNALS:
    // A new listing has been shown.
    void changed();

private:
    void showListing(const QString &serverPath, const QList<FtpListingEntry> &entries);
    void clearListing();
    void openItem(QTreeWidgetItem *item);

    QPointer<FtpClient> m_client;
    QPointer<QListWidget> m_entryList;
    ListingStyle m_style = ListingStyle::NamesOnly;
    QString m_currentDirectory;
};
