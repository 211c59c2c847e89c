/*
 * Lets the user tick a feed's articles and writes each ticked one to the blog database, with a
 * result line per article. The article list is filled from the channel tree on the first show, so
 * the tree must be complete by then. An export is a chain of short steps on the event loop:
 * exportFrom finds the next ticked row, readRow takes its values, addRow stores them and calls
 * exportFrom again, until no ticked row is left and exportEnded closes the database. The steps
 * share m_articles, whose index is also the row number in ListView1, and m_running, which keeps
 * the window open meanwhile.
 */
#include "gui/blog/Tfrm_rss2blog.h"

#include "gui/blog/Tfrm_article.h"

#include "core/blog/BlogDates.h"
#include "core/blog/TBlogDatabase.h"
#include "core/common/Clock.h"
#include "gui/common/DialogPlacement.h"
#include "gui/common/Prompts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A tick box drawn by the style, ticked or not: the pictures of "select all" and "deselect all".
QIcon tickBoxIcon(const QWidget *widget, bool ticked)
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents, so it is cleared before the style draws on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionButton option;
    option.initFrom(widget);
    option.rect = QRect(1, 1, 14, 14);
    // Replaces the state that initFrom took from the widget, so the picture does not depend on
    // whether the window has focus or is enabled at this moment.
    option.state = QStyle::State_Enabled | (ticked ? QStyle::State_On : QStyle::State_Off);
    widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
    return QIcon(pixmap);
}

// Sorting stays off here: the export uses a row's position as an index into m_articles, and a
// reordered list would pair ticks with the wrong articles.
QTreeWidget *reportList(const char *name, const QStringList &columns, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setStretchLastSection(true);
    return list;
}

// Hands back the stretching second label through `second`, which must not be null; the bar owns
// both labels.
QStatusBar *statusBar(const char *name, const QString &first, QLabel **second, QWidget *parent)
{
    auto *bar = new QStatusBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setSizeGripEnabled(false);
    auto *label = new QLabel(first, bar);
    label->setMinimumWidth(90);
    bar->addWidget(label);
    *second = new QLabel(bar);
    (*second)->setTextFormat(Qt::PlainText); // it shows the feed's titles
    bar->addWidget(*second, 1);
    return bar;
}

} // namespace

Tfrm_rss2blog::Tfrm_rss2blog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_rss2blog"));
    setWindowTitle(tr("Export feed to blog"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(createArticlePart(), 1);
    m_runPart = createRunPart();
    m_runPart->hide();
    layout->addWidget(m_runPart, 1);

    // Only the height is fixed; the width stays free for the user. Button1Click swaps the height
    // for kRunHeight when the run part appears.
    resize(500, kCompactHeight);
    setFixedHeight(kCompactHeight);
    DialogPlacement::besideMainWindow(this, parent);
    m_selectedCount->setNum(0);
}

QWidget *Tfrm_rss2blog::createArticlePart()
{
    auto *part = new QWidget(this);
    ListView1 = reportList("ListView1", {tr("#"), tr("Title")}, part);
    ListView1->header()->resizeSection(0, 50);
    // Catches ticks set by the user. Code that sets many ticks blocks this signal and counts once
    // itself.
    connect(ListView1, &QTreeWidget::itemChanged, this, [this] { update_count(); });

    SpeedButton1 = new QToolButton(part);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(tr("Select all articles"));
    SpeedButton1->setIcon(tickBoxIcon(this, true));
    connect(SpeedButton1, &QToolButton::clicked, this, &Tfrm_rss2blog::SpeedButton1Click);
    SpeedButton2 = new QToolButton(part);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setToolTip(tr("Deselect all articles"));
    SpeedButton2->setIcon(tickBoxIcon(this, false));
    connect(SpeedButton2, &QToolButton::clicked, this, &Tfrm_rss2blog::SpeedButton2Click);

    StatusBar1 = statusBar("StatusBar1", tr("Selected files"), &m_selectedCount, part);
    Button1 = new QPushButton(tr("&Export"), part);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &Tfrm_rss2blog::Button1Click);

    auto *foot = new QHBoxLayout;
    foot->addWidget(SpeedButton1);
    foot->addWidget(SpeedButton2);
    foot->addWidget(StatusBar1, 1);
    foot->addWidget(Button1);

    auto *layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListView1, 1);
    layout->addLayout(foot);
    return part;
}

QWidget *Tfrm_rss2blog::createRunPart()
{
    auto *part = new QWidget(this);
    ProgressBar1 = new QProgressBar(part);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, kArticleSteps);
    ProgressBar1->setValue(0);
    ProgressBar2 = new QProgressBar(part);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    // Placeholder range while the part is hidden: Qt shows 0 to 0 as a busy bar, so Button1Click
    // sets the real range before the run begins.
    ProgressBar2->setRange(0, 0);
    ProgressBar2->setValue(0);
    for (QProgressBar *bar : {ProgressBar1, ProgressBar2})
        bar->setTextVisible(false);

    StatusBar2 = statusBar("StatusBar2", tr("Status"), &m_statusText, part);
    ListView2 = reportList("ListView2", {tr("#"), tr("Status"), tr("Message"), tr("Time")}, part);
    ListView2->header()->resizeSection(0, 50);
    ListView2->header()->resizeSection(1, 60);
    ListView2->header()->resizeSection(2, 250);

    Button2 = new QPushButton(tr("&Close"), part);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setEnabled(false);
    // accept() does not pass through the m_running check in reject(), so what holds this button
    // back during a run is that it stays disabled until exportEnded.
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);

    auto *bars = new QGridLayout;
    bars->addWidget(new QLabel(tr("Current article"), part), 0, 0);
    bars->addWidget(ProgressBar1, 0, 1);
    bars->addWidget(new QLabel(tr("All articles"), part), 1, 0);
    bars->addWidget(ProgressBar2, 1, 1);
    bars->setColumnStretch(1, 1);

    auto *foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(Button2);

    auto *layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bars);
    layout->addWidget(StatusBar2);
    layout->addWidget(ListView2, 1);
    layout->addLayout(foot);
    return part;
}

void Tfrm_rss2blog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events can come again, for instance after the window was minimised. Without the flag
    // the list would be rebuilt and the user's ticks lost, even in the middle of a run.
    if (!m_listBuilt) {
        m_listBuilt = true;
        buildArticleList();
        SpeedButton1Click();
    }
}

void Tfrm_rss2blog::buildArticleList()
{
    m_articles = FeedToBlog::buildArticleList(m_tree);
    // setFlags and setCheckState would each emit itemChanged and recount the half-built list;
    // showEvent ticks and counts the rows right afterwards.
    const QSignalBlocker blocker(ListView1);
    ListView1->clear();
    for (const FeedToBlog::Article &article : std::as_const(m_articles)) {
        auto *row = new QTreeWidgetItem(ListView1, {QString::number(article.number), article.title});
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
    }
}

void Tfrm_rss2blog::setAllTicked(bool ticked)
{
    {
        // Without the block each changed row would trigger a full recount: 100 rows would mean 100
        // passes over 100 rows.
        const QSignalBlocker blocker(ListView1);
        for (int row = 0; row < ListView1->topLevelItemCount(); ++row)
            ListView1->topLevelItem(row)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }
    update_count();
}

// Defined here, where TBlogDatabase is a complete type, as the unique_ptr member needs for
// deleting it.
Tfrm_rss2blog::~Tfrm_rss2blog() = default;

void Tfrm_rss2blog::SpeedButton1Click()
{
    setAllTicked(true);
}

void Tfrm_rss2blog::SpeedButton2Click()
{
    setAllTicked(false);
}

bool Tfrm_rss2blog::update_count()
{
    int ticked = 0;
    for (int row = 0; row < ListView1->topLevelItemCount(); ++row) {
        if (ListView1->topLevelItem(row)->checkState(0) == Qt::Checked)
            ++ticked;
    }
    // The label also serves as the store of the count: Button1Click reads the number back from its
    // text for the range of ProgressBar2.
    m_selectedCount->setNum(ticked);
    return ticked > 0;
}

void Tfrm_rss2blog::showStatus(const QString &text)
{
    m_statusText->setText(text);
}

void Tfrm_rss2blog::Button1Click()
{
    // Button1 is not enabled again after a run, so a window exports once; the check also covers
    // direct calls of this public method.
    if (m_running || !Button1->isEnabled())
        return;
    // Held locally until both checks have passed, so an early return leaves m_database empty and
    // the window ready for another try.
    auto database = std::make_unique<TBlogDatabase>();
    if (!database->connect(TBlogDatabase::defaultPath())) {
        Prompts::current().error(this, tr("Export feed to blog"), database->lastError());
        return;
    }
    ListView2->clear();
    if (!update_count()) {
        database->disconnect();
        Prompts::current().error(this, tr("Error"),
                                 tr("You did not select any articles to export, please correct this."));
        return;
    }

    m_database = std::move(database);
    m_running = true;
    Button1->setEnabled(false);
    m_runPart->show();
    setFixedHeight(kRunHeight);
    resize(width(), kRunHeight);
    // Relies on update_count having just refreshed the label: with three ticked rows the range is
    // 0 to 3, and addRow moves it one step per row.
    ProgressBar2->setRange(0, m_selectedCount->text().toInt());
    ProgressBar2->setValue(0);
    ProgressBar1->setRange(0, kArticleSteps);
    ProgressBar1->setValue(0);
    // One row after the other from the event loop: the bar, the text and the results show as
    // each row goes, and the pauses let them be read.
    exportFrom(0);
}

// With five rows of which 1 and 3 are ticked, the call with 0 stops at 1, addRow continues with 2,
// which stops at 3, and the call with 4 runs past the end and finishes the export.
void Tfrm_rss2blog::exportFrom(qsizetype row)
{
    while (row < ListView1->topLevelItemCount() && row < m_articles.size()
           && ListView1->topLevelItem(int(row))->checkState(0) != Qt::Checked)
        ++row;
    if (row >= ListView1->topLevelItemCount() || row >= m_articles.size()) {
        exportEnded();
        return;
    }
    ProgressBar1->setValue(0);
    showStatus(tr("Processing : ") + m_articles.at(row).title);
    // Returning to the event loop lets the title be painted. With `this` as context, Qt drops the
    // call if the window is destroyed first.
    QTimer::singleShot(kProcessingWaitMs, this, [this, row] { readRow(row); });
}

void Tfrm_rss2blog::readRow(qsizetype row)
{
    const FeedToBlog::ItemValues values = FeedToBlog::readItem(*m_articles.at(row).item);
    ProgressBar1->setValue(3); // title, link and author looked up
    if (values.isComplete()) {
        addRow(row, values);
        return;
    }
    showStatus(tr("Incomplete entry has been discarded"));
    // The values are captured by copy because the local ones are gone when the timer fires. An
    // incomplete item still goes to addRow, so it gets its result line too.
    QTimer::singleShot(kIncompleteWaitMs, this, [this, row, values] { addRow(row, values); });
}

void Tfrm_rss2blog::addRow(qsizetype row, const FeedToBlog::ItemValues &values)
{
    const FeedToBlog::Article &article = m_articles.at(row);
    QString databaseError;
    // A failure does not stop the run: the row is reported below and the next one follows.
    const FeedToBlog::Outcome outcome = FeedToBlog::addtotable(*m_database, values, &databaseError);
    if (outcome.added)
        ProgressBar1->setValue(4);
    else if (!databaseError.isEmpty())
        Prompts::current().error(this, tr("Export feed to blog"), databaseError);

    // Numbered as the selection list numbers the article.
    auto *result = new QTreeWidgetItem(ListView2, {QString::number(article.number), outcome.status, outcome.message,
                                                   BlogDates::timeText(Clock::current().now().time())});
    const ResultIcon icon = outcome.added ? SuccessIcon : FailureIcon;
    result->setIcon(
        0, style()->standardIcon(icon == SuccessIcon ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxCritical));
    // The icon number is kept beside the picture because a QIcon cannot be compared to tell
    // success from failure.
    result->setData(0, kIconRole, int(icon));
    ListView2->scrollToItem(result);
    showStatus(outcome.statusBarText);
    // Counts rows dealt with, not entries added, so failed rows advance the bar as well.
    ProgressBar2->setValue(ProgressBar2->value() + 1);
    // No deep recursion arises: exportFrom only starts a timer or ends the run, then returns.
    exportFrom(row + 1);
}

void Tfrm_rss2blog::exportEnded()
{
    ProgressBar1->setValue(0);
    // The run's connection is closed before the other windows reload their lists below.
    m_database->disconnect();
    m_database.reset();
    Button2->setEnabled(true);
    m_running = false;
    // Open blog tools list the new entries at once.
    Tfrm_article::reloadAllLists();
}

void Tfrm_rss2blog::closeEvent(QCloseEvent *event)
{
    // The run goes on from the event loop with the window's database: the window stays until
    // it has ended.
    if (m_running) {
        event->ignore();
        return;
    }
    // QDialog's handler calls reject() on a visible dialog, which passes its own check since
    // m_running is false here.
    QDialog::closeEvent(event);
}

// Escape arrives here without a close event, so the run needs this check besides the one in
// closeEvent.
void Tfrm_rss2blog::reject()
{
    if (!m_running)
        QDialog::reject();
}
