#pragma once

#include "core/import/FeedSource.h"

#include <QByteArray>
#include <QDialog>

#include "core/feedtools/FeedValidator.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;

// "Feed validator": checks a feed file from the disk, or a feed fetched from the address
// typed into the path field (Enter or "Validate"), and lists what it finds: the marker checks in
// "ListView1" and the RSS 2.0 conformance findings in "conformanceList".
class Tfrm_validator : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_validator(QWidget *parent = nullptr);
    ~Tfrm_validator() override;

    // Runs the window modally; a non-empty `presetPath` is put into the path field.
    static void execValidator(QWidget *parent, const QString &presetPath = QString());

    void setFeedPath(const QString &path);

    // The window's handlers.
    void Button1Click();
    void feednameKeyUp();
    void feednameButtonClick();

    void reject() override;
    // An address is being fetched (the window stays responsive meanwhile).
    bool isFetching() const { return m_source->isRunning(); }

private:
    void processfile();
    void showPodcastRows(const FeedValidator::Result &result);
    QList<ConformanceFinding> localFileRows() const;
    void endvalidation(bool markersMissing);
    void adderror(const QString &message);
    void statmsg(const QString &text);
    void sourceRead(const FeedSource::Result &result);
    void validateText();

    FeedSource *m_source;
    QLineEdit *m_feedname;
    QToolButton *m_feednameButton;
    QPushButton *m_validate;
    QTabWidget *m_tabs;
    QTreeWidget *m_errors;
    QTreeWidget *m_conformance;
    QTreeWidget *m_podcast; // a tab only while the feed is a podcast
    QProgressBar *m_progress;
    QLabel *m_status;

    QByteArray m_text; // the text under check
    bool m_remote = false;
    bool m_closing = false;
};
