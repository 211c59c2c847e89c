/*
 * Shows an episode's chapters in a table and hands them back as a checked list. setChapters()
 * fills the rows through insertRow(), the buttons change them in place, and chapters() reads the
 * cells again, so the table itself holds the chapters while the dialog is open. accept() closes
 * the dialog only when that reading succeeds, and first writes the result back into the table,
 * where the caller fetches it with chapters().
 */
#include "gui/channel/ChaptersEditor.h"

#include "gui/common/Prompts.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A cell without an item reads as an empty text, just as one holding spaces does, so callers need
// no null check.
QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text().trimmed() : QString();
}

} // namespace

ChaptersEditor::ChaptersEditor(const QList<Chapter> &chapters, std::optional<double> durationSeconds, QWidget *parent)
    : QDialog(parent), m_duration(durationSeconds)
{
    setObjectName(QStringLiteral("ChaptersEditor"));
    m_table = new QTableWidget(0, 5, this);
    m_table->setObjectName(QStringLiteral("chaptersTable"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(Title, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(Start, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(Toc, QHeaderView::ResizeToContents);
    m_table->setColumnWidth(Link, 160);
    m_table->setColumnWidth(Image, 160);
    // One line a chapter: long titles and addresses are cut off at the end, not wrapped.
    m_table->setWordWrap(false);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    const auto button = [this](const char *name) {
        auto *made = new QPushButton(this);
        made->setObjectName(QLatin1String(name));
        // In a dialog a push button is an auto default button unless told otherwise, and Enter
        // could then press one of these instead of OK.
        made->setAutoDefault(false);
        return made;
    };
    m_add = button("chaptersAdd");
    m_remove = button("chaptersRemove");
    m_up = button("chaptersUp");
    m_down = button("chaptersDown");
    m_import = button("chaptersImport");
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("chaptersNote"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("chaptersButtons"));

    // The texts are set in a function that m_texts keeps, so changeEvent() can run it again for
    // another language.
    m_texts.add([this] {
        setWindowTitle(tr("Chapters"));
        m_table->setHorizontalHeaderLabels({tr("Start"), tr("Title"), tr("Link"), tr("Image"), tr("In contents")});
        m_add->setText(tr("Add"));
        m_remove->setText(tr("Remove"));
        m_up->setText(tr("Up"));
        m_down->setText(tr("Down"));
        m_import->setText(tr("Import…"));
        m_import->setToolTip(tr("Read the chapters of a chapters file, Audacity labels or an MP3 file"));
        m_note->setText(
            m_duration ? tr("Start as HH:MM:SS or seconds; the episode plays %1.").arg(Chapters::timeText(*m_duration))
                       : tr("Start as HH:MM:SS or seconds."));
    });

    auto *side = new QVBoxLayout;
    for (QPushButton *each : {m_add, m_remove, m_up, m_down, m_import})
        side->addWidget(each);
    side->addStretch(1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_table, 1);
    middle->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addWidget(m_note);
    layout->addWidget(buttons);

    connect(m_add, &QPushButton::clicked, this, &ChaptersEditor::addRow);
    connect(m_remove, &QPushButton::clicked, this, &ChaptersEditor::removeRow);
    connect(m_up, &QPushButton::clicked, this, [this] { moveRow(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveRow(1); });
    connect(m_import, &QPushButton::clicked, this, &ChaptersEditor::importFile);
    connect(buttons, &QDialogButtonBox::accepted, this, &ChaptersEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ChaptersEditor::reject);
    setChapters(chapters);
    resize(900, 440);
}

void ChaptersEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_texts.apply();
    QDialog::changeEvent(event);
}

void ChaptersEditor::insertRow(int row, const Chapter &chapter)
{
    m_table->insertRow(row);
    m_table->setItem(row, Start, new QTableWidgetItem(Chapters::timeText(chapter.start)));
    m_table->setItem(row, Title, new QTableWidgetItem(chapter.title));
    m_table->setItem(row, Link, new QTableWidgetItem(chapter.url));
    m_table->setItem(row, Image, new QTableWidgetItem(chapter.img));
    auto *toc = new QTableWidgetItem;
    // Without the editable flag the cell takes a tick but no typed text.
    toc->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    toc->setCheckState(chapter.toc ? Qt::Checked : Qt::Unchecked);
    m_table->setItem(row, Toc, toc);
}

void ChaptersEditor::setChapters(const QList<Chapter> &chapters)
{
    // Going down to zero rows deletes the old items; each chapter is then appended at the current
    // row count.
    m_table->setRowCount(0);
    for (const Chapter &chapter : chapters)
        insertRow(m_table->rowCount(), chapter);
}

// Reads row by row and stops at the first start that does not parse, then has Chapters::check()
// judge the whole list against the duration. `error` is written without a null check, so callers
// must pass a string. Rows are named from 1: a bad start in table row 0 is reported as row 1.
std::optional<QList<Chapter>> ChaptersEditor::chapters(QString *error) const
{
    QList<Chapter> list;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const std::optional<double> start = Chapters::parseTime(cellText(m_table, row, Start));
        if (!start) {
            *error = tr("Row %1: \"%2\" is not a start time (HH:MM:SS or seconds).")
                         .arg(row + 1)
                         .arg(cellText(m_table, row, Start));
            return std::nullopt;
        }
        Chapter chapter;
        chapter.start = *start;
        chapter.title = cellText(m_table, row, Title);
        chapter.url = cellText(m_table, row, Link);
        chapter.img = cellText(m_table, row, Image);
        const QTableWidgetItem *toc = m_table->item(row, Toc);
        // A missing tick cell counts as being in the contents; one that is there must be ticked.
        chapter.toc = !toc || toc->checkState() == Qt::Checked;
        list.append(chapter);
    }
    if (!Chapters::check(list, m_duration, error))
        return std::nullopt;
    return list;
}

void ChaptersEditor::addRow()
{
    // After the selected row, starting where it starts; at the end otherwise.
    const int current = m_table->currentRow();
    // With row 1 selected the new row becomes 2; with nothing selected in a table of four rows it
    // becomes 4, the end.
    const int row = current >= 0 ? current + 1 : m_table->rowCount();
    Chapter chapter;
    // A start that does not parse gives 0 here, and the new row is added all the same.
    if (current >= 0)
        chapter.start = Chapters::parseTime(cellText(m_table, current, Start)).value_or(0);
    insertRow(row, chapter);
    m_table->setCurrentCell(row, Title);
    m_table->editItem(m_table->item(row, Title));
}

void ChaptersEditor::removeRow()
{
    const int row = m_table->currentRow();
    if (row >= 0)
        m_table->removeRow(row);
}

// Swaps the row with its neighbour cell by cell, `by` being -1 for up and 1 for down. At the edges
// nothing happens: row 0 moved up would go to -1.
void ChaptersEditor::moveRow(int by)
{
    const int row = m_table->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= m_table->rowCount())
        return;
    for (int column = 0; column < m_table->columnCount(); ++column) {
        // takeItem() ends the table's ownership of both items before they change places; setItem()
        // on a cell still occupied would delete the item there.
        QTableWidgetItem *here = m_table->takeItem(row, column);
        QTableWidgetItem *there = m_table->takeItem(to, column);
        m_table->setItem(row, column, there);
        m_table->setItem(to, column, here);
    }
    // The selection goes along, so pressing the button again moves the same chapter on.
    m_table->setCurrentCell(to, m_table->currentColumn());
}

void ChaptersEditor::importFile()
{
    const QString path = Prompts::current().openFileName(
        this, tr("Import chapters"), m_importFolder,
        tr("Chapters (*.json *.txt *.mp3 *.m4a *.m4b *.mp4 *.m4v *.mov);;All files (*)"));
    if (path.isEmpty())
        return;
    QString error;
    const std::optional<QList<Chapter>> read = Chapters::readFile(path, &error);
    // A file that does not read leaves the table as it was.
    if (!read) {
        Prompts::current().error(this, tr("Chapters"), error);
        return;
    }
    setChapters(*read);
}

void ChaptersEditor::accept()
{
    QString error;
    const std::optional<QList<Chapter>> list = chapters(&error);
    // Returning before QDialog::accept() keeps the dialog open with the rows as typed, ready to be
    // corrected.
    if (!list) {
        Prompts::current().warning(this, tr("Chapters"), error);
        return;
    }
    setChapters(*list); // as they will be kept: sorted
    QDialog::accept();
}
