#pragma once

#include "core/podcast/Chapters.h"
#include "gui/common/TranslatedTexts.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

// The chapters of one episode as a table: start (HH:MM:SS or seconds, with fractions), title,
// link, image and whether the chapter is in the table of contents. Rows are added, removed,
// moved, or read from a chapters file, Audacity labels or an MP3; OK sorts them by start and
// refuses what players cannot use (a start after the episode's end among them), saying which
// row and why.
class ChaptersEditor : public QDialog
{
    Q_OBJECT

public:
    enum Column { Start, Title, Link, Image, Toc };

    ChaptersEditor(const QList<Chapter> &chapters, std::optional<double> durationSeconds, QWidget *parent = nullptr);

    // The table as chapters, sorted; unset with `error` (naming the row) when a row does not read.
    std::optional<QList<Chapter>> chapters(QString *error) const;
    void setChapters(const QList<Chapter> &chapters);

    void addRow();
    void removeRow();
    void moveRow(int by);
    // "Import…": replaces the table with the chapters of a chosen file.
    void importFile();
    // Where "Import…" starts looking: the episode's media folder, where label files usually are.
    void setImportFolder(const QString &folder) { m_importFolder = folder; }
    void accept() override;

    QTableWidget *table() const { return m_table; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void insertRow(int row, const Chapter &chapter);

    QTableWidget *m_table;
    QPushButton *m_add, *m_remove, *m_up, *m_down, *m_import;
    QLabel *m_note;
    std::optional<double> m_duration;
    QString m_importFolder;
    TranslatedTexts m_texts;
};
