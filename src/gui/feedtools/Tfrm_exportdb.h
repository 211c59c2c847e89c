#pragma once

#include "core/channel/ChannelTree.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

// "Export to Database": writes the channel handed over into a new database file with the
// channel's values and one row per item. The window works on its own copy of the tree and
// consumes it, so it serves one export.
class Tfrm_exportdb : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_exportdb(QWidget *parent = nullptr);
    ~Tfrm_exportdb() override;

    // Runs the window modally over a copy of `treeCopySource`; nullptr (an untitled channel,
    // or no channel at all) opens the window with nothing to export. The database goes into
    // `folder` (the channel document's folder) unless the user picks another.
    static void execExport(QWidget *parent, const ChannelTree *treeCopySource, const QString &folder = QString());

    // The folder the database goes into and the file name shown for it; an empty folder is
    // the user's documents folder (or home folder).
    void setOutputFolder(const QString &folder);

    void copyTree(const ChannelTree &source) { m_tree.copyFrom(source); }
    const ChannelTree &treeCopy() const { return m_tree; }

    // The window's handlers.
    void SpeedButton1Click();
    void Button1Click();
    void Button2Click();

private:
    void statusmsg(const QString &text);

    ChannelTree m_tree; // the copy handed over, consumed by the export
    QString m_folder;   // the output folder: the document's, the user's, or the one last chosen

    QLineEdit *m_fname;
    QToolButton *m_folderButton;
    QLineEdit *m_tablename;
    QComboBox *m_vsbox;
    QPushButton *m_export;
    QPushButton *m_cancel;
    QStatusBar *m_statusBar;
};
