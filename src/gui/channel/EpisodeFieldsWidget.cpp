/*
 * Lets one episode's podcast fields be edited as a form, with EpisodeFields as the value going in
 * by setFields() and out by fields(). The texts live in the widgets; m_mediaFile has no field of
 * its own and is carried along between the two calls. fromFile() takes the form through that round
 * trip with a local media file's values filled in. check() asks a server instead, and its answer
 * arrives later, so m_checkGeneration decides whether it still belongs to what is shown. Chapters
 * and transcripts are passed on as signals, and setCompanions() shows their summary.
 */
#include "gui/channel/EpisodeFieldsWidget.h"

#include "core/podcast/EpisodeDraft.h"
#include "core/podcast/RemoteMediaCheck.h"
#include "core/podcast/Soundbites.h"
#include "gui/channel/PersonRolesDelegate.h"
#include "gui/channel/RowsTable.h"
#include "gui/common/Prompts.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>

namespace {

QLineEdit *field(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// The empty first entry is the one a new box shows, so an untouched choice reads back as an empty
// value.
QComboBox *choice(const QString &name, const QStringList &values, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItem(QString()); // not set
    box->addItems(values);
    return box;
}

// Spaces around a text are dropped, so a field holding nothing else counts as empty.
QByteArray bytes(const QString &text)
{
    return text.trimmed().toUtf8();
}

QStringList texts(std::initializer_list<QByteArray> values)
{
    QStringList found;
    for (const QByteArray &value : values)
        found << QString::fromUtf8(value);
    return found;
}

} // namespace

EpisodeFieldsWidget::EpisodeFieldsWidget(const QString &prefix, std::function<QString()> mediaAddress, QWidget *parent)
    : QGroupBox(parent), m_mediaAddress(std::move(mediaAddress))
{
    setObjectName(prefix + QStringLiteral("episode"));
    m_url = field(prefix + QStringLiteral("enclosureUrl"), this);
    m_length = field(prefix + QStringLiteral("enclosureLength"), this);
    // At most 15 digits can be typed, well inside the 64 bits showCheckAnswer() reads them into:
    // 999999999999999 still fits. An empty field is allowed.
    m_length->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,15}")), m_length));
    m_type = field(prefix + QStringLiteral("enclosureType"), this);
    m_duration = field(prefix + QStringLiteral("duration"), this);
    m_episode = field(prefix + QStringLiteral("episodeNumber"), this);
    // Validators hold back typing but not setText(), so a number outside the range that
    // setFields() brings in is shown as it is.
    m_episode->setValidator(new QIntValidator(1, EpisodeDraft::kMaxEpisode, m_episode));
    m_season = field(prefix + QStringLiteral("season"), this);
    m_season->setValidator(new QIntValidator(1, EpisodeDraft::kMaxSeason, m_season));
    m_image = field(prefix + QStringLiteral("episodeImage"), this);
    m_seasonName = field(prefix + QStringLiteral("seasonName"), this);
    m_episodeDisplay = field(prefix + QStringLiteral("episodeDisplay"), this);
    m_episodeType = choice(prefix + QStringLiteral("episodeType"),
                           {QStringLiteral("full"), QStringLiteral("trailer"), QStringLiteral("bonus")}, this);
    m_explicit = choice(prefix + QStringLiteral("explicit"), {QStringLiteral("true"), QStringLiteral("false")}, this);
    m_episodeType->setMinimumContentsLength(8);
    m_explicit->setMinimumContentsLength(8);
    m_fromFile = new QToolButton(this);
    m_fromFile->setObjectName(prefix + QStringLiteral("enclosureFromFile"));
    m_check = new QToolButton(this);
    m_check->setObjectName(prefix + QStringLiteral("enclosureCheck"));
    m_chapters = new QToolButton(this);
    m_chapters->setObjectName(prefix + QStringLiteral("chapters"));
    m_attach = new QToolButton(this);
    m_attach->setObjectName(prefix + QStringLiteral("transcriptAttach"));
    m_companions = new QLabel(this);
    m_companions->setObjectName(prefix + QStringLiteral("companions"));
    // Plain text, because names of transcript files end up here and must not be read as markup.
    m_companions->setTextFormat(Qt::PlainText);
    m_texts.add([this] {
        setTitle(tr("Episode"));
        m_url->setToolTip(tr("Address of the episode's media file"));
        m_length->setToolTip(tr("Size of the media file in bytes"));
        m_type->setToolTip(tr("Media type, for example audio/mpeg"));
        m_duration->setToolTip(tr("Playing time, HH:MM:SS"));
        m_episode->setToolTip(tr("Episode number"));
        m_season->setToolTip(tr("Season number"));
        m_image->setToolTip(tr("Address of the episode's own artwork"));
        m_seasonName->setToolTip(tr("The season's name (podcast:season name)"));
        m_episodeDisplay->setToolTip(tr("The episode's number as apps show it, e.g. \"1a\" (podcast:episode display)"));
        m_fromFile->setText(tr("From file…"));
        m_fromFile->setToolTip(tr("Fill address, length, type and duration from a local media file"));
        m_check->setText(tr("Check"));
        m_check->setToolTip(tr("Ask the server for the file's length and type"));
        m_chapters->setText(tr("Chapters…"));
        m_chapters->setToolTip(tr("Edit the episode's chapters, kept beside its media file"));
        m_attach->setText(tr("Attach…"));
        m_attach->setToolTip(tr("Attach a transcript (SubRip, WebVTT, JSON or HTML), kept beside the media file"));
    });
    m_result = new QLabel(this);
    m_result->setObjectName(prefix + QStringLiteral("enclosureResult"));
    m_result->setWordWrap(true);
    m_result->setTextFormat(Qt::PlainText);

    // A flat box: a titled section whose labels and fields line up with the page's own.
    setFlat(true);
    auto *grid = new QGridLayout(this);
    m_grid = grid;
    const QMargins margins = grid->contentsMargins();
    grid->setContentsMargins(0, margins.top(), 0, 0);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    auto *urlRow = new QHBoxLayout;
    urlRow->addWidget(m_url, 1);
    urlRow->addWidget(m_fromFile);
    urlRow->addWidget(m_check);
    // Makes a label that follows the language. `source` points to a string literal marked by
    // QT_TR_NOOP, so the kept function can hold the bare pointer and translate it anew each time
    // it runs.
    const auto label = [this](const char *source) {
        auto *text = new QLabel(this);
        m_texts.add([text, source] { text->setText(tr(source)); });
        return text;
    };
    grid->addWidget(label(QT_TR_NOOP("Media file address")), 0, 0);
    grid->addLayout(urlRow, 0, 1, 1, 5);
    // Puts a label and its widget side by side: pair(2, 4, …) places the label in column 4 and the
    // box in column 5 of row 2. The grid thus has six columns, three pairs to a row.
    const auto pair = [&](int row, int column, const char *source, QWidget *widget) {
        grid->addWidget(label(source), row, column);
        // A choice keeps its own width; text fields share the line.
        const bool choice = qobject_cast<QComboBox *>(widget) != nullptr;
        grid->addWidget(widget, row, column + 1, choice ? Qt::AlignLeft : Qt::Alignment());
    };
    pair(1, 0, QT_TR_NOOP("Length (bytes)"), m_length);
    pair(1, 2, QT_TR_NOOP("Media type"), m_type);
    pair(1, 4, QT_TR_NOOP("Duration"), m_duration);
    pair(2, 0, QT_TR_NOOP("Episode"), m_episode);
    pair(2, 2, QT_TR_NOOP("Season"), m_season);
    pair(2, 4, QT_TR_NOOP("Episode type"), m_episodeType);
    pair(3, 0, QT_TR_NOOP("Explicit"), m_explicit);
    grid->addWidget(label(QT_TR_NOOP("Episode image")), 3, 2);
    grid->addWidget(m_image, 3, 3, 1, 3);
    auto *companionRow = new QHBoxLayout;
    companionRow->addWidget(m_companions, 1);
    companionRow->addWidget(m_chapters);
    companionRow->addWidget(m_attach);
    pair(4, 0, QT_TR_NOOP("Season name"), m_seasonName);
    pair(4, 2, QT_TR_NOOP("Episode shown as"), m_episodeDisplay);
    grid->addWidget(label(QT_TR_NOOP("Chapters, transcripts")), 5, 0);
    grid->addLayout(companionRow, 5, 1, 1, 5);
    // The tables must exist before the grid and the tab order below use them.
    buildTables(prefix);
    // The tables take the whole width under their names: five columns of names and addresses do
    // not fit beside the labels of a longer language.
    grid->addWidget(label(QT_TR_NOOP("Persons")), 6, 0);
    grid->addWidget(m_persons, 7, 0, 1, 6);
    grid->addWidget(label(QT_TR_NOOP("Soundbites")), 8, 0);
    grid->addWidget(m_soundbites, 9, 0, 1, 6);
    grid->addWidget(m_result, 10, 0, 1, 6);
    setCompanions(QString());
    m_result->hide(); // shown once there is something to say

    // The keyboard goes through the fields as they are laid out.
    QList<QWidget *> order = {m_url,      m_fromFile,   m_check,          m_length,      m_type,
                              m_duration, m_episode,    m_season,         m_episodeType, m_explicit,
                              m_image,    m_seasonName, m_episodeDisplay, m_chapters,    m_attach};
    for (RowsTable *table : {m_persons, m_soundbites})
        order << table->table() << table->addButton() << table->removeButton();
    // Each call links a widget to the one before it, hence the start at 1. The chain runs from
    // m_url to the remove button of the soundbites, the two ends that firstInTabOrder() and
    // lastInTabOrder() report.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));

    connect(m_fromFile, &QToolButton::clicked, this, &EpisodeFieldsWidget::fromFile);
    connect(m_check, &QToolButton::clicked, this, &EpisodeFieldsWidget::check);
    connect(m_chapters, &QToolButton::clicked, this, &EpisodeFieldsWidget::chaptersRequested);
    connect(m_attach, &QToolButton::clicked, this, &EpisodeFieldsWidget::transcriptRequested);
}

// The column order is shared: fields() reads the rows by index and setFields() writes them in the
// same order, so moving a header means changing both.
void EpisodeFieldsWidget::buildTables(const QString &prefix)
{
    m_persons = new RowsTable(prefix + QStringLiteral("persons"), prefix + QStringLiteral("person"), 5, this);
    m_persons->setHeaders([] { return QStringList{tr("Name"), tr("Role"), tr("Group"), tr("Image"), tr("Address")}; });
    PersonRolesDelegate::install(m_persons->table());
    m_soundbites = new RowsTable(prefix + QStringLiteral("soundbites"), prefix + QStringLiteral("soundbite"), 3, this);
    m_soundbites->setHeaders([] { return QStringList{tr("Start (seconds)"), tr("Duration (seconds)"), tr("Title")}; });
    m_texts.add([this] {
        m_persons->setToolTip(tr("The episode's persons; when there are any, apps show them instead of the show's"));
        m_soundbites->setToolTip(
            tr("Parts of the episode apps may play as a preview: start and duration in seconds (e.g. 73.5)"));
    });
    QTableWidget *soundbites = m_soundbites->table();
    for (int column : {0, 1})
        soundbites->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    connect(soundbites, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem *item) { spellSoundbiteTime(item->row(), item->column()); });
}

// Writes a soundbite's start or duration in the form Soundbites::secondsText() gives. Columns 0
// and 1 are times; column 2 is the title and is left alone. A text for which no seconds come back
// stays as typed.
void EpisodeFieldsWidget::spellSoundbiteTime(int row, int column)
{
    QTableWidgetItem *item = m_soundbites->table()->item(row, column);
    if (!item || column > 1)
        return;
    const std::optional<QByteArray> seconds = Soundbites::secondsText(item->text());
    if (seconds && QString::fromUtf8(*seconds) != item->text()) {
        // Setting the text would emit itemChanged and enter this function again; the blocker stops
        // that until the end of the block.
        const QSignalBlocker quiet(m_soundbites->table());
        item->setText(QString::fromUtf8(*seconds));
    }
}

void EpisodeFieldsWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_texts.apply();
    QGroupBox::changeEvent(event);
}

// Finds the widest label in the first column, in the current language. The check for a QLabel is
// needed because the persons and soundbites tables start in that column too, and their width must
// not count. Together with setLabelWidth() it lets a page line up its own labels with these.
int EpisodeFieldsWidget::labelWidth() const
{
    int width = 0;
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        if (QLayoutItem *item = m_grid->itemAtPosition(row, 0); item && qobject_cast<QLabel *>(item->widget()))
            width = std::max(width, item->sizeHint().width());
    }
    return width;
}

void EpisodeFieldsWidget::setLabelWidth(int width)
{
    m_grid->setColumnMinimumWidth(0, width);
}

QWidget *EpisodeFieldsWidget::firstInTabOrder() const
{
    return m_url;
}

QWidget *EpisodeFieldsWidget::lastInTabOrder() const
{
    return m_soundbites->removeButton();
}

// An empty text stands for no episode and disables both buttons. An episode without chapters must
// therefore come with some text, such as "No chapters", to keep them usable.
void EpisodeFieldsWidget::setCompanions(const QString &text)
{
    m_companions->setText(text);
    m_chapters->setEnabled(!text.isEmpty());
    m_attach->setEnabled(!text.isEmpty());
}

// Gathers the form into a separate value, trimmed and as UTF-8. Number ranges are not checked
// here, and the file path comes from m_mediaFile since the form does not show it.
EpisodeFields EpisodeFieldsWidget::fields() const
{
    EpisodeFields f;
    f.enclosureUrl = bytes(m_url->text());
    f.enclosureLength = bytes(m_length->text());
    f.enclosureType = bytes(m_type->text());
    f.duration = bytes(m_duration->text());
    f.episode = bytes(m_episode->text());
    f.season = bytes(m_season->text());
    f.episodeType = bytes(m_episodeType->currentText());
    // The flag goes through explicitValue() here and in setFields(), so both directions use the
    // same spelling.
    f.explicitFlag = EpisodeMedia::explicitValue(bytes(m_explicit->currentText()));
    f.image = bytes(m_image->text());
    f.seasonName = bytes(m_seasonName->text());
    f.episodeDisplay = bytes(m_episodeDisplay->text());
    f.mediaFile = m_mediaFile;
    for (const QStringList &row : m_persons->rows())
        f.persons.append({bytes(row.at(0)), bytes(row.at(1)), bytes(row.at(2)), bytes(row.at(3)), bytes(row.at(4))});
    for (const QStringList &row : m_soundbites->rows())
        f.soundbites.append({bytes(row.at(0)), bytes(row.at(1)), bytes(row.at(2))});
    return f;
}

// Replaces everything the form shows, m_mediaFile included, so a field empty in `f` clears what
// was there. It also drops a running check and hides the last result: a message must be shown
// after this call, as fromFile() does.
void EpisodeFieldsWidget::setFields(const EpisodeFields &f)
{
    const auto text = [](const QByteArray &value) { return QString::fromUtf8(value); };
    m_url->setText(text(f.enclosureUrl));
    m_length->setText(text(f.enclosureLength));
    m_type->setText(text(f.enclosureType));
    m_duration->setText(text(f.duration));
    m_episode->setText(text(f.episode));
    m_season->setText(text(f.season));
    m_image->setText(text(f.image));
    m_seasonName->setText(text(f.seasonName));
    m_episodeDisplay->setText(text(f.episodeDisplay));
    m_mediaFile = f.mediaFile;
    QList<QStringList> persons;
    for (const PodcastPerson &each : f.persons)
        persons << texts({each.name, each.role, each.group, each.img, each.href});
    m_persons->setRows(persons);
    QList<QStringList> soundbites;
    for (const Soundbite &each : f.soundbites)
        soundbites << texts({each.startTime, each.duration, each.title});
    m_soundbites->setRows(soundbites);
    for (QComboBox *box : {m_episodeType, m_explicit}) {
        const QString value = text(box == m_explicit ? EpisodeMedia::explicitValue(f.explicitFlag) : f.episodeType);
        // "full" is found and selected, while "Full" differs in case and gets an entry of its own.
        // Without that entry setCurrentText() would leave the old choice selected, and fields()
        // would return it for this episode. An empty value finds the first entry.
        if (box->findText(value) < 0)
            box->addItem(value); // a value of the feed's own stays as it is
        box->setCurrentText(value);
    }
    // A check still asking was about the episode shown before.
    ++m_checkGeneration;
    // The dropped answer will not reach showCheckAnswer(), so the busy cursor has to be taken back
    // here.
    unsetCursor();
    showResult(QString());
}

void EpisodeFieldsWidget::showResult(const QString &text)
{
    m_result->setText(text);
    m_result->setVisible(!text.isEmpty());
}

QString EpisodeFieldsWidget::resultText() const
{
    return m_result->text();
}

// Works on a copy of the current form, so what fromMediaFile() does not set is kept. On failure
// the copy is thrown away and the form keeps its values; the error appears in the result line and
// in a message.
void EpisodeFieldsWidget::fromFile()
{
    const QString path = Prompts::current().openFileName(
        this, tr("Episode media file"), QString(),
        tr("Media files (*.mp3 *.m4a *.mp4 *.m4v *.aac *.ogg *.oga *.opus *.flac *.wav *.mov);;All files (*)"));
    if (path.isEmpty())
        return;
    EpisodeFields f = fields();
    QString error;
    // The address source may be an empty function, and calling that would throw; an empty text is
    // passed instead.
    if (!EpisodeMedia::fromMediaFile(path, m_mediaAddress ? m_mediaAddress() : QString(), &f, &error)) {
        showResult(error);
        Prompts::current().error(this, tr("Episode"), error);
        return;
    }
    setFields(f);
    showResult(f.duration.isEmpty() ? tr("The file's playing time could not be read.") : QString());
}

void EpisodeFieldsWidget::check()
{
    const QString address = m_url->text().trimmed();
    // Every press takes a new number, even one with no address, so the answer to an earlier
    // request no longer matches. If two presses got 4 and 5, the answer for 4 finds the counter at
    // 5 and is dropped.
    const int generation = ++m_checkGeneration;
    if (address.isEmpty()) {
        // A request just overtaken may have left the busy cursor on.
        unsetCursor();
        showResult(tr("There is no media file address to check."));
        return;
    }
    showResult(tr("Asking %1 …").arg(address));
    // The fields stay usable meanwhile; the answer comes to this widget or not at all.
    setCursor(Qt::BusyCursor);
    // The number and the address are captured by value, as they were when asked, to be compared
    // with the form's state when the answer comes.
    RemoteMediaCheck::askLater(address, RemoteMediaCheck::kDefaultTimeoutMs, this,
                               [this, generation, address](const RemoteMediaCheck::Answer &answer) {
                                   if (generation == m_checkGeneration)
                                       showCheckAnswer(address, answer);
                               });
}

void EpisodeFieldsWidget::showCheckAnswer(const QString &address, const RemoteMediaCheck::Answer &answer)
{
    unsetCursor();
    // An answer about an address no longer given would fill the wrong enclosure.
    if (m_url->text().trimmed() != address) {
        showResult(QString());
        return;
    }
    // Compared before the empty fields are filled below, so the differences speak of what the form
    // held. An empty length is passed as 0.
    const QStringList differences =
        RemoteMediaCheck::differences(answer, m_length->text().toLongLong(), m_type->text().trimmed());
    if (answer.reached) {
        // Only empty fields are filled, so a value already given is kept. With an empty length, an
        // answer of 5000 bytes is written as "5000"; a negative length writes nothing.
        if (m_length->text().trimmed().isEmpty() && answer.length >= 0)
            m_length->setText(QString::number(answer.length));
        if (m_type->text().trimmed().isEmpty())
            m_type->setText(answer.mediaType);
    }
    showResult(differences.isEmpty()
                   ? tr("The server's file matches: %1 bytes, %2.").arg(answer.length).arg(answer.mediaType)
                   : differences.join(QLatin1Char('\n')));
}
