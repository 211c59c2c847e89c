/*
 * Collects a file name, a table name and a format, and passes them with the window's own channel
 * copy to DatabaseExporter. execExport copies the tree and sets the folder before it runs the
 * window; Button1Click then works out the target path and turns the exporter's outcome into a
 * message. m_folder and the file name field move together: setOutputFolder and SpeedButton1Click
 * both change the folder and rewrite the field with it. After a finished export the window closes
 * by itself; the other outcomes leave it open.
 */
#include "gui/feedtools/Tfrm_exportdb.h"

#include "core/feedtools/DatabaseExporter.h"
#include "gui/common/DialogPlacement.h"
#include "gui/common/Prompts.h"
#include "gui/common/ShellArt.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A label and its field share one hint.
QLabel *hintedLabel(QWidget *parent, const QString &text, const QString &hint, QWidget *field)
{
    auto *label = new QLabel(text, parent);
    label->setToolTip(hint);
    // With a buddy, QLabel reads "&" as a mnemonic mark, so a literal ampersand in `text` has to
    // be written "&&".
    label->setBuddy(field);
    field->setToolTip(hint);
    return label;
}

} // namespace

Tfrm_exportdb::Tfrm_exportdb(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_exportdb"));
    setWindowTitle(tr("Export to Database"));

    // Starts as a bare file name; the setOutputFolder() call at the end of the constructor puts
    // the folder in front of it, so the field must exist by then.
    m_fname = new QLineEdit(QString::fromLatin1(DatabaseExporter::kDefaultFileName), this);
    m_fname->setObjectName(QStringLiteral("fname"));
    auto *fileLabel =
        hintedLabel(this, tr("Output path && filename"),
                    tr("Output path and filename, this is where the database will be created.") + QLatin1Char('\n')
                        + tr("The file is a SQLite database, whatever its extension."),
                    m_fname);
    m_folderButton = new QToolButton(this);
    m_folderButton->setObjectName(QStringLiteral("SpeedButton1"));
    m_folderButton->setAutoRaise(true);
    m_folderButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_folderButton->setToolTip(tr("Select output directory"));

    m_tablename = new QLineEdit(QString::fromLatin1(DatabaseExporter::kDefaultTableName), this);
    m_tablename->setObjectName(QStringLiteral("tablename"));
    auto *tableLabel =
        hintedLabel(this, tr("Table name in database"),
                    tr("There will be two tables in the database, the first one is hardcoded and set to "
                       "ChannelInformation, the second one will hold the feeditem information, you can name this "
                       "table whatever you want."),
                    m_tablename);

    m_vsbox = new QComboBox(this);
    m_vsbox->setObjectName(QStringLiteral("vsbox"));
    // The order matters: Button1Click takes index 0 as Access97 and any other index as Access2000.
    m_vsbox->addItems({tr("Microsoft Access 97 format"), tr("Microsoft Access 2000 format")});
    m_vsbox->setCurrentIndex(1);
    auto *versionLabel =
        hintedLabel(this, tr("Database version"),
                    tr("Select the version you want this database to be compatible with") + QLatin1Char('\n')
                        + tr("The database is written as a SQLite file that records the choice."),
                    m_vsbox);

    m_export = new QPushButton(tr("Export"), this);
    m_export->setObjectName(QStringLiteral("Button1"));
    // Enter in one of the text fields presses this button.
    m_export->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("Button2"));

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);

    auto *fields = new QGridLayout;
    fields->addWidget(fileLabel, 0, 0, 1, 2);
    fields->addWidget(m_fname, 1, 0);
    fields->addWidget(m_folderButton, 1, 1);
    fields->addWidget(tableLabel, 2, 0, 1, 2);
    fields->addWidget(m_tablename, 3, 0);
    fields->addWidget(versionLabel, 4, 0, 1, 2);
    fields->addWidget(m_vsbox, 5, 0);
    fields->setRowStretch(6, 1);
    fields->setColumnMinimumWidth(0, 300);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_export);
    buttons->addWidget(m_cancel);
    fields->addLayout(buttons, 7, 0, 1, 2);

    auto *body = new QHBoxLayout;
    body->addWidget(ShellArt::sidePictureLabel(this));
    body->addLayout(fields, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(m_statusBar);
    // The window keeps the size its layout asks for and cannot be resized, so the status bar needs
    // no size grip.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_folderButton, &QToolButton::clicked, this, &Tfrm_exportdb::SpeedButton1Click);
    connect(m_export, &QPushButton::clicked, this, &Tfrm_exportdb::Button1Click);
    connect(m_cancel, &QPushButton::clicked, this, &Tfrm_exportdb::Button2Click);

    // Never the working directory, which the user neither chose nor sees.
    setOutputFolder(QString());
    DialogPlacement::besideMainWindow(this, parent);
}

Tfrm_exportdb::~Tfrm_exportdb() = default;

// The tree is copied before exec(), so the window never works on the caller's channel. A null
// source skips the copy and leaves the window's tree as constructed.
void Tfrm_exportdb::execExport(QWidget *parent, const ChannelTree *treeCopySource, const QString &folder)
{
    Tfrm_exportdb window(parent);
    if (treeCopySource)
        window.copyTree(*treeCopySource);
    if (!folder.isEmpty())
        window.setOutputFolder(folder);
    window.exec();
}

// Tries `folder`, then the documents folder, then the home folder, moving on when one is not an
// existing directory. The file name in the field survives the change: "/tmp/news.db" with the
// folder "/home/u/feeds" becomes "/home/u/feeds/news.db".
void Tfrm_exportdb::setOutputFolder(const QString &folder)
{
    m_folder = folder;
    if (m_folder.isEmpty() || !QFileInfo(m_folder).isDir()) {
        m_folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(m_folder).isDir())
            m_folder = QDir::homePath();
    }
    // fileName() drops the old folder from the field; without that step the old path would be
    // joined to the new folder.
    const QString name = m_fname->text().isEmpty() ? QString::fromLatin1(DatabaseExporter::kDefaultFileName)
                                                   : QFileInfo(m_fname->text()).fileName();
    m_fname->setText(QDir::toNativeSeparators(QDir(m_folder).filePath(name)));
}

void Tfrm_exportdb::SpeedButton1Click()
{
    const QString folder = Prompts::current().existingDirectory(this, tr("Select output directory"), m_folder);
    if (folder.isEmpty())
        return;
    // Button1Click resolves relative names against m_folder, and the next folder dialog starts
    // there, so it has to follow the choice.
    m_folder = folder;
    QString path = QDir::toNativeSeparators(folder);
    // A root such as "C:\" already ends with the separator, and another one would double it.
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    m_fname->setText(path + QFileInfo(m_fname->text()).fileName());
}

// An absolute path is used as typed. A relative one may hold folders too: "sub/news.db" with
// m_folder "/home/u/feeds" gives "/home/u/feeds/sub/news.db".
void Tfrm_exportdb::Button1Click()
{
    DatabaseExporter exporter;
    exporter.status = [this](const QString &text) { statusmsg(text); };
    const auto format =
        m_vsbox->currentIndex() == 0 ? DatabaseExporter::Format::Access97 : DatabaseExporter::Format::Access2000;
    // A bare name goes into the output folder, not into the working directory.
    QString target = QDir::fromNativeSeparators(m_fname->text().trimmed());
    if (QFileInfo(target).isRelative())
        target = QDir(m_folder).filePath(target);
    const DatabaseExporter::Result result = exporter.exportTree(m_tree, target, m_tablename->text(), format);
    switch (result.outcome) {
    case DatabaseExporter::Outcome::Done:
        // The export consumes m_tree, so a second press must not be possible while the message is
        // open or the closing timer runs.
        m_export->setEnabled(false);
        Prompts::current().information(
            this, windowTitle(),
            tr("The database was written to %1.").arg(QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath())));
        // The timer is tied to this window and is dropped if the window is destroyed first.
        QTimer::singleShot(250, this, &QDialog::accept);
        return;
    case DatabaseExporter::Outcome::NothingToExport:
        Prompts::current().information(this, windowTitle(), result.message);
        return;
    case DatabaseExporter::Outcome::BadTableName:
    case DatabaseExporter::Outcome::DataFileMissing:
        Prompts::current().warning(this, windowTitle(), result.message);
        return;
    case DatabaseExporter::Outcome::CreateFailed:
    case DatabaseExporter::Outcome::UnknownColumn:
    case DatabaseExporter::Outcome::DatabaseError:
        Prompts::current().error(this, windowTitle(), result.message);
        return;
    }
}

void Tfrm_exportdb::Button2Click()
{
    reject();
}

void Tfrm_exportdb::statusmsg(const QString &text)
{
    m_statusBar->showMessage(text);
    // showMessage() only schedules a paint. repaint() draws the text at once, so it is seen while
    // exportTree() is still at work and the event loop has not been reached again.
    m_statusBar->repaint();
}
