#pragma once

#include "core/upload/PodcastPublish.h"
#include "gui/common/TranslatedTexts.h"

#include <QDialog>

class FtpClient;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "Publish podcast": asks what the run's local part found worth a question (check errors, what
// listeners' apps would see changed), then shows the run: the file being sent and the whole run,
// each with bytes, rate and time left, and a log. Stop ends the run after the piece being sent;
// a later run continues it.
class PodcastPublishWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PodcastPublishWindow(QWidget *parent = nullptr);
    ~PodcastPublishWindow() override;

    // Publishes the channel document `document` (saved beforehand) with the feed upload's
    // account; returns when the window is closed.
    static void execPublish(QWidget *parent, const QString &document);

    // Prepares the run and asks its questions; false when it does not start (said already).
    bool begin(const PodcastPublishRequest &request);
    void stop();
    bool isRunning() const;
    QString logText() const;

protected:
    void changeEvent(QEvent *event) override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showProgress(const PodcastPublishProgress &progress);
    void finished(const PodcastPublishSummary &summary);
    void log(const QString &line);
    void offerToReplace(const QStringList &remoteFiles);

    FtpClient *m_client;
    PodcastPublish *m_publish;
    QLabel *m_file, *m_run;
    QProgressBar *m_fileBar, *m_runBar;
    QPlainTextEdit *m_log;
    QPushButton *m_stop, *m_close;
    TranslatedTexts m_texts;
    PodcastPublishRequest m_request;       // as last begun, for a run that replaces others' files
    qint64 m_runDone = -1, m_runSize = -1; // as last shown; -1 before any progress
};
