#pragma once

#include "core/import/FeedImport.h"

#include <QDialog>

#include <memory>

class ChannelTree;
class QLineEdit;
class QPushButton;
class QToolButton;
class ShellServices;

// "Import RSS resource": turns a feed file from the disk, or fetched over HTTP, into a
// channel document. Closes with Accepted once the document is written; documentPath()
// then names it.
class Tfrm_import : public QDialog
{
    Q_OBJECT

public:
    // `shell` (may be null) receives the status texts.
    Tfrm_import(QWidget *parent, ShellServices *shell);
    ~Tfrm_import() override;

    // Runs the window modally. A non-empty `preset` is a feed file to import at once, as
    // for a feed named on the command line. Returns the written document's path, or an
    // empty text when nothing was imported. `tree` (may be null) receives the channel as written.
    static QString execImport(QWidget *parent, ShellServices *shell, const QString &preset = QString(),
                              std::shared_ptr<ChannelTree> *tree = nullptr);

    // What the caller may set before showing the window.
    void setSourcePath(const QString &path);
    void setAutoProcess(bool on) { m_autoProcess = on; }
    void setLocalResourceText(const QString &text);

    QString sourcePath() const { return m_sourcePath; }
    QString documentPath() const { return m_documentPath; }
    // The channel as the import wrote it (null until a document is written): the caller opens
    // it without reading the document again.
    std::shared_ptr<ChannelTree> importedTree() const { return m_tree; }
    // A fetch or an import is under way (the window stays responsive meanwhile).
    bool isImporting() const;

    // The window's handlers.
    void Button1Click();
    void SpeedButton1Click();
    void localresourceAfterDialog();
    void Timer1Timer();

    void reject() override;
    // "Stop": breaks off a running fetch; the window stays open.
    void stopFetch();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void statusmsg(const QString &text);
    void setBusy(bool busy);
    void startImport(const QString &source, bool typedAddress);
    void importDone(const FeedImport::Result &result);
    bool replaceExisting(const QString &document);

    ShellServices *m_shell;
    FeedImport *m_import;
    QLineEdit *m_localresource;
    QToolButton *m_browse;
    QLineEdit *m_remoteresource;
    QToolButton *m_fetch;
    QPushButton *m_process;
    QPushButton *m_stop;

    QString m_sourcePath;   // what "Process file" imports
    QString m_documentPath; // the written document
    std::shared_ptr<ChannelTree> m_tree;
    bool m_autoProcess = false;
    bool m_shown = false;
    bool m_closing = false;
    bool m_stopping = false; // "Stop" broke off the fetch: no failure message
};
