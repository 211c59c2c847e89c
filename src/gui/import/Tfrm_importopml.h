#pragma once

#include "core/import/OpmlImporter.h"

#include <QDialog>

class HttpClient;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;

// "Importing OPML Files": reads a subscription list from the disk or over HTTP and
// downloads every feed it names into the "data" folder, one after the other, in sub-folders
// after the list's own folders; at the end it offers to open the downloaded feeds.
class Tfrm_importopml : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_importopml(QWidget *parent = nullptr);
    ~Tfrm_importopml() override;

    // Runs the window modally; returns the downloaded feeds the user chose to open ("Open selected").
    static QStringList execImportOpml(QWidget *parent);

    // The feed files ticked when "Open selected" was pressed.
    const QStringList &chosenFeeds() const { return m_chosen; }

    const QList<OpmlEntry> &entries() const { return m_entries; }

    // The window's handlers.
    void localresourceAfterDialog();
    void outdirAfterDialog();
    void remoteresourceKeyUp();
    void Button1Click();
    void processurls();
    // A list's download or the feeds' run has not ended yet.
    bool isDownloading() const { return m_running; }

    // "Stop": ends a running download after breaking off the current fetch.
    void stopRun();
    // "Open selected": ends the window with the ticked downloaded feeds as its answer.
    void openSelected();

    void reject() override;

private:
    void connectStatus(HttpClient *client);
    void setStatus(const QString &text);
    bool loadList(const QByteArray &text, const QString &name, const QString &source);
    void showEntry(int index);
    void showDownloaded();
    void processList();
    void listFetched(const HttpClient::Result &result);
    void runEnded();

    HttpClient *m_http1;
    HttpClient *m_http2;
    OpmlImporter m_importer;

    QLineEdit *m_localresource;
    QLineEdit *m_remoteresource;
    QLineEdit *m_outdir;
    QPushButton *m_process;
    QPushButton *m_stop;
    QTreeWidget *m_list;
    QListWidget *m_downloaded;
    QPushButton *m_openSelected;
    QLabel *m_downloadedLabel;
    QStringList m_chosen;
    QProgressBar *m_currentProgress;
    QProgressBar *m_allProgress;
    QLabel *m_statusText;
    QLabel *m_fileCount;

    QByteArray m_opml;    // the loaded list
    QString m_opmlSource; // its path or address, for messages
    QList<OpmlEntry> m_entries;
    bool m_running = false;
    bool m_closing = false;
    bool m_stopped = false;
    QString m_listAddress; // the list being downloaded
    bool m_lookedUpAgain = false;
};
