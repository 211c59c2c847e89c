#pragma once

#include "core/blog/TBlogInformation.h"

#include <QDialog>
#include <QElapsedTimer>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QToolButton;

// "Publish Blog": a three-page wizard that collects the options of a publishing run, runs it
// (BlogPublisher) and shows its progress, then opens the upload window and the preview.
class Tfrm_publishblog : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_publishblog(QWidget *parent = nullptr);
    ~Tfrm_publishblog() override;

    // What the blog tool's publish command calls: shows the window modally and frees it.
    static void execPublish(QWidget *parent);

    // Reads the web address and the initial states of the three option boxes from the settings.
    void readreg();

public Q_SLOTS:
    void SpeedButton1Click(); // next page
    void SpeedButton4Click(); // previous page
    void gen_rssfeedClick();
    void Button2Click(); // the publishing run

protected:
    // Opens the blog upload window after a run with "Upload blog after publishing" ticked,
    // modally, with this window as its parent; a test overrides it to open nothing.
    virtual void openUploadblog();

private:
    void FormCreate();
    QWidget *buildTemplatePage();
    QWidget *buildOptionsPage();
    QWidget *buildPublishPage();
    QToolButton *nextButton(const QString &name);
    QToolButton *backButton(const QString &name);
    void showStatus(const QString &text);
    void readBlogInformation();
    void fillInBlogInformation();
    void pageLayoutChanged();

    QLabel *m_logo = nullptr;
    QLabel *no_recs = nullptr;
    QFrame *m_identityNotice = nullptr;
    QPushButton *Button1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QComboBox *s_template = nullptr;
    QComboBox *m_pageLayout = nullptr;
    QLineEdit *m_pageLanguage = nullptr;
    QSpinBox *m_pageSize = nullptr;
    QFrame *m_layoutOffer = nullptr;
    QCheckBox *m_feedFullText = nullptr;
    QCheckBox *m_atomFeed = nullptr;
    QCheckBox *gen_rssfeed = nullptr;
    QFrame *Panel2 = nullptr;
    QLineEdit *chan_title = nullptr;
    QLineEdit *chan_des = nullptr;
    QLineEdit *blogpath = nullptr;
    QStatusBar *statbar = nullptr;
    QCheckBox *preview = nullptr;
    QCheckBox *Uploadblog = nullptr;
    QCheckBox *rebuild = nullptr;
    QPushButton *Button2 = nullptr;

    TBlogInformation m_information;
    QString m_site;
    QString m_rememberedTitle;
    QString m_rememberedDescription;
    QElapsedTimer m_sinceRepaint;
};
