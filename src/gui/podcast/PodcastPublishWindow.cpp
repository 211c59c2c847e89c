/*
 * Takes a podcast upload from the check of its settings to the closing report. execPublish()
 * builds the request; begin() has PodcastPublish prepare a plan, shows what stands in the way or
 * needs consent, and starts the run. The run then reports through outlets to log(), showProgress()
 * and finished(). If files of foreign origin were found, finished() schedules offerToReplace(),
 * which may call begin() again, so one window can see two runs, with m_request carrying the
 * answers from the first to the second.
 */
#include "gui/podcast/PodcastPublishWindow.h"

#include "core/net/FtpClient.h"
#include "core/settings/FtpAccount.h"
#include "core/settings/SettingsStore.h"
#include "gui/common/Prompts.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// QProgressBar counts in int, while sizes are qint64 and may exceed it, so both bars use a fixed
// scale and permille() converts to it.
constexpr int kBarSteps = 1000;

// Decimal megabytes with one digit: 12345678 bytes give "12.3", and 40000 bytes give "0.0".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / 1e6, 'f', 1);
}

// Nothing to send counts as complete, which also avoids dividing by zero. Otherwise the share is
// cut to a whole step: 3 MB of 12 MB give 250, 1 byte of 3 gives 333.
int permille(qint64 done, qint64 total)
{
    return total <= 0 ? kBarSteps : int(double(done) * kBarSteps / double(total));
}

// Rounds to whole seconds before splitting, so 59.6 becomes "1:00" and not "0:60". Hours appear
// from 3600 on: 3725.4 gives "1:02:05". Expects a value that is not negative, which showProgress()
// checks first.
QString timeText(double seconds)
{
    const qint64 whole = qint64(seconds + 0.5);
    return whole >= 3600 ? QStringLiteral("%1:%2:%3")
                               .arg(whole / 3600)
                               .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
                               .arg(whole % 60, 2, 10, QLatin1Char('0'))
                         : QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

PodcastPublishWindow::PodcastPublishWindow(QWidget *parent)
    : QDialog(parent), m_client(new FtpClient(this)), m_publish(new PodcastPublish(*m_client, this))
{
    setObjectName(QStringLiteral("PodcastPublishWindow"));
    resize(560, 360);
    m_file = new QLabel(this);
    m_file->setObjectName(QStringLiteral("publishFile"));
    m_fileBar = new QProgressBar(this);
    m_fileBar->setObjectName(QStringLiteral("fileProgress"));
    m_run = new QLabel(this);
    m_run->setObjectName(QStringLiteral("publishRun"));
    // They show file names, which are any text: never read as markup.
    m_file->setTextFormat(Qt::PlainText);
    m_run->setTextFormat(Qt::PlainText);
    m_runBar = new QProgressBar(this);
    m_runBar->setObjectName(QStringLiteral("runProgress"));
    for (QProgressBar *bar : {m_fileBar, m_runBar}) {
        bar->setRange(0, kBarSteps);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("publishLog"));
    m_log->setReadOnly(true);
    auto *buttons = new QDialogButtonBox(this);
    // Both buttons are created without text; the function handed to m_texts below supplies it, so
    // that changeEvent() can set it again in another language.
    m_stop = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    m_stop->setObjectName(QStringLiteral("publishStop"));
    m_close = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_close->setObjectName(QStringLiteral("publishClose"));
    m_close->setEnabled(false);
    m_texts.add([this] {
        setWindowTitle(tr("Publish podcast"));
        m_stop->setText(tr("Stop"));
        m_stop->setToolTip(tr("Stop after the piece being sent; the next run continues there"));
        m_close->setText(tr("Close"));
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_file);
    layout->addWidget(m_fileBar);
    layout->addWidget(m_run);
    layout->addWidget(m_runBar);
    layout->addWidget(m_log, 1);
    layout->addWidget(buttons);
    // Each button is connected by itself, not through the box's rejected() signal: "Stop" has to
    // leave the window open so that the outcome can be read.
    connect(m_stop, &QPushButton::clicked, this, &PodcastPublishWindow::stop);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

PodcastPublishWindow::~PodcastPublishWindow() = default;

// Renews the fixed texts only; lines already in the log keep the language they were written in.
void PodcastPublishWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_texts.apply();
    QDialog::changeEvent(event);
}

void PodcastPublishWindow::closeEvent(QCloseEvent *event)
{
    // Closed while running: the run stops first, and the window goes once it has.
    if (m_publish->isRunning()) {
        stop();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape comes here without a close event, so the running case has to be caught here as well as in
// closeEvent().
void PodcastPublishWindow::reject()
{
    if (m_publish->isRunning())
        stop();
    else
        QDialog::reject();
}

bool PodcastPublishWindow::isRunning() const
{
    return m_publish->isRunning();
}

QString PodcastPublishWindow::logText() const
{
    return m_log->toPlainText();
}

void PodcastPublishWindow::log(const QString &line)
{
    m_log->appendPlainText(line);
}

// Returns true only if a run was started. False means that preparing failed, the plan has problems
// or the user declined, and the caller then has to skip or unlock the window. The messages belong
// to parentWidget(), as this window is not shown yet at the first call.
bool PodcastPublishWindow::begin(const PodcastPublishRequest &given)
{
    PodcastPublishRequest request = given;
    m_request = given;
    // -1 stands for "no progress reported yet"; finished() then leaves out the line about the
    // amount sent.
    m_runDone = m_runSize = -1;
    QString error;
    if (!m_publish->prepare(request, &error)) {
        Prompts::current().error(parentWidget(), tr("Publish podcast"), error);
        return false;
    }
    const PodcastPublishPlan &plan = m_publish->plan();
    if (!plan.problems.isEmpty()) {
        Prompts::current().error(parentWidget(), tr("Publish podcast"),
                                 tr("The podcast cannot be published:") + QStringLiteral("\n\n")
                                     + plan.problems.join(QLatin1Char('\n')));
        return false;
    }
    // Each group ends with an empty entry, which join() turns into a blank line before the next
    // group or the final question.
    QStringList questions;
    if (!plan.checkErrors.isEmpty())
        questions << tr("The checks found errors:") << plan.checkErrors << QString();
    if (!plan.surprises.isEmpty())
        questions << tr("Listeners' apps would see these changes since the last upload:") << plan.surprises
                  << QString();
    if (!questions.isEmpty() && !request.force) {
        questions << tr("Publish all the same?");
        if (Prompts::current().ask(parentWidget(), Prompts::Icon::Warning, tr("Publish podcast"),
                                   questions.join(QLatin1Char('\n')), QMessageBox::Yes | QMessageBox::No,
                                   QMessageBox::No)
            != QMessageBox::Yes)
            return false;
        // prepare() already has the request, so the consent is passed to m_publish directly. The
        // copy in m_request carries it into a second begin() from offerToReplace().
        m_publish->setForce(true);
        m_request.force = true; // asked once per window
    }
    for (const QString &warning : plan.checkWarnings)
        log(tr("Warning: %1").arg(warning));

    PodcastPublishOutlets outlets;
    outlets.status = [this](const QString &text) { log(text); };
    outlets.progress = [this](const PodcastPublishProgress &progress) { showProgress(progress); };
    outlets.finished = [this](const PodcastPublishSummary &summary) { finished(summary); };
    // Set before start(), so that a progress report overwrites this text and not the other way
    // round.
    m_file->setText(tr("Preparing…"));
    m_publish->start(outlets);
    return true;
}

void PodcastPublishWindow::showProgress(const PodcastPublishProgress &p)
{
    m_file->setText(tr("%1 (%2 of %3): %4 of %5 MB")
                        .arg(p.name)
                        .arg(p.number)
                        .arg(p.total)
                        .arg(megabytes(p.fileDone), megabytes(p.fileSize)));
    m_fileBar->setValue(permille(p.fileDone, p.fileSize));
    // A rate of zero or less is shown as a dash, and a negative time left as unknown. A rate of
    // 2500000 bytes per second reads "2.5 MB/s".
    const QString rate = p.bytesPerSecond > 0 ? tr("%1 MB/s").arg(p.bytesPerSecond / 1e6, 0, 'f', 1) : tr("— MB/s");
    const QString left = p.secondsLeft >= 0 ? tr("%1 left").arg(timeText(p.secondsLeft)) : tr("time left unknown");
    m_run->setText(tr("Run: %1 of %2 MB, %3, %4").arg(megabytes(p.runDone), megabytes(p.runSize)).arg(rate, left));
    // Kept for finished(), which words its closing line from the last amounts reported.
    m_runDone = p.runDone;
    m_runSize = p.runSize;
    m_runBar->setValue(permille(p.runDone, p.runSize));
}

void PodcastPublishWindow::finished(const PodcastPublishSummary &summary)
{
    for (const QString &line : summary.lines())
        log(line);
    // The last progress report may fall short of the end, so success fills the bars and evens out
    // the amounts. If no report came, both amounts stay -1 and the next block is skipped.
    if (summary.ok()) {
        m_fileBar->setValue(kBarSteps);
        m_runBar->setValue(kBarSteps);
        m_runDone = m_runSize;
    }
    // A rate and a time left belong to a run still going; what went is said in a unit that
    // fits it (a picture alone is no "0.0 MB").
    if (m_runSize >= 0) {
        const QLocale locale;
        const auto size = [&locale](qint64 bytes) {
            // Picks the unit by size, so 40000 bytes read as "40.0 kB" in an English locale, where
            // megabytes() would show zero.
            return locale.formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
        };
        m_run->setText(m_runDone >= m_runSize ? tr("Run: %1 sent").arg(size(m_runSize))
                                              : tr("Run: %1 of %2 sent").arg(size(m_runDone), size(m_runSize)));
    }
    m_file->setText(summary.ok() ? tr("Published.") : summary.cancelled ? tr("Stopped.") : tr("Not published."));
    m_stop->setEnabled(false);
    // Asked once the run has fully ended, outside its outlet; the window closes after the answer.
    if (!summary.notOurs.isEmpty() && !summary.cancelled && !m_request.replaceOthers) {
        // The zero timer lets this outlet return to the run before begin() can be called again.
        // The list is captured by value because the summary is only a reference here, and naming
        // this window as context drops the call if it is destroyed first. "Close" stays disabled
        // until the question is answered.
        QTimer::singleShot(0, this, [this, files = summary.notOurs] { offerToReplace(files); });
        return;
    }
    m_close->setEnabled(true);
    m_close->setDefault(true);
}

// Files of the same name that this program did not store are never replaced unasked.
void PodcastPublishWindow::offerToReplace(const QStringList &remoteFiles)
{
    const QString question = tr("These files are already on the server and were not uploaded by this program:")
                             + QStringLiteral("\n\n") + remoteFiles.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
                             + tr("Replace them with this podcast's files?");
    const bool replace = Prompts::current().ask(this, Prompts::Icon::Warning, tr("Publish podcast"), question,
                                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                         == QMessageBox::Yes;
    // Built on m_request, so a consent given earlier still counts. begin() stores the changed
    // request, and with replaceOthers set finished() does not ask a second time.
    PodcastPublishRequest request = m_request;
    request.replaceOthers = true;
    if (replace) {
        log(QString());
        // finished() disabled the button, and the new run needs it. It is enabled before begin()
        // and taken back below if no run was started.
        m_stop->setEnabled(true);
        if (begin(request))
            return;
        m_stop->setEnabled(false);
    }
    m_close->setEnabled(true);
    m_close->setDefault(true);
}

// Only asks the run to end and returns; the window learns of the actual end through finished(),
// which enables "Close".
void PodcastPublishWindow::stop()
{
    if (!m_publish->isRunning())
        return;
    log(tr("Stopping after the piece being sent…"));
    m_stop->setEnabled(false);
    m_publish->stop();
}

// Checks the server before any window is made; a name of blanks counts as none. begin() comes
// before exec(), so a refused or declined request never shows the window, and an accepted one is
// already started when the modal loop begins.
void PodcastPublishWindow::execPublish(QWidget *parent, const QString &document)
{
    SettingsStore settings;
    PodcastPublishRequest request;
    request.document = document;
    request.account = FtpAccount::read(settings, FtpAccountKeys::feed());
    request.checks = &PodcastPublish::feedRuleChecks;
    if (request.account.server.trimmed().isEmpty()) {
        Prompts::current().error(parent, tr("Publish podcast"),
                                 tr("There is no server to publish to: enter the feed upload's server in the "
                                    "Configuration window first."));
        return;
    }
    PodcastPublishWindow window(parent);
    if (window.begin(request))
        window.exec();
}
