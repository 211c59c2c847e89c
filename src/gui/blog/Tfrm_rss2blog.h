#pragma once

#include "core/blog/FeedToBlog.h"
#include "core/channel/ChannelTree.h"

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Export feed to blog": turns the ticked items of a channel into active blog entries and
// reports each item's outcome. Works on a copy of the channel tree; the channel is untouched.
class Tfrm_rss2blog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kCompactHeight = 232;
    static constexpr int kRunHeight = 465;
    static constexpr int kProcessingWaitMs = 50;
    static constexpr int kIncompleteWaitMs = 300;
    static constexpr int kArticleSteps = 5;
    enum ResultIcon { SuccessIcon = 0, FailureIcon = 1 };
    static constexpr int kIconRole = Qt::UserRole; // the result row's icon number

    explicit Tfrm_rss2blog(QWidget *parent = nullptr);
    ~Tfrm_rss2blog() override;

    // The hidden tree: receives a copy of every node of the channel before the window shows.
    ChannelTree &tree() { return m_tree; }

    // Counts the ticked rows, shows the number and tells whether there are any.
    bool update_count();
    void SpeedButton1Click();
    void SpeedButton2Click();
    // "&Export": starts the run and returns; the rows follow from the event loop, one at a time.
    void Button1Click();
    // A run started by "&Export" has not ended yet.
    bool isRunning() const { return m_running; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QWidget *createArticlePart();
    QWidget *createRunPart();
    void buildArticleList();
    void setAllTicked(bool ticked);
    void showStatus(const QString &text);
    // The run's steps: the next ticked row from `row` on, its values after the pause, the entry.
    void exportFrom(qsizetype row);
    void readRow(qsizetype row);
    void addRow(qsizetype row, const FeedToBlog::ItemValues &values);
    void exportEnded();

    ChannelTree m_tree;
    QList<FeedToBlog::Article> m_articles;
    bool m_listBuilt = false;
    bool m_running = false;
    // The blog database while a run goes.
    std::unique_ptr<TBlogDatabase> m_database;

    QTreeWidget *ListView1;
    QToolButton *SpeedButton1;
    QToolButton *SpeedButton2;
    QStatusBar *StatusBar1;
    QLabel *m_selectedCount;
    QPushButton *Button1;
    QWidget *m_runPart;
    QProgressBar *ProgressBar1;
    QProgressBar *ProgressBar2;
    QStatusBar *StatusBar2;
    QLabel *m_statusText;
    QTreeWidget *ListView2;
    QPushButton *Button2;
};
