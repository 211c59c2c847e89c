#pragma once

#include "core/podcast/EpisodeFields.h"
#include "core/podcast/RemoteMediaCheck.h"
#include "gui/common/TranslatedTexts.h"

#include <QGroupBox>

#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class RowsTable;

// The episode fields of an item page: enclosure (address, length, type) with "From file…" and
// "Check", duration, episode number, season, episode type, explicit flag, episode image, and the
// episode's persons and soundbites (tables: several of each).
// Both item pages hold one; their controls' names start with the page's prefix ("n_", "u_").
class EpisodeFieldsWidget : public QGroupBox
{
    Q_OBJECT

public:
    // `mediaAddress` answers the channel's media address when a file is chosen.
    EpisodeFieldsWidget(const QString &prefix, std::function<QString()> mediaAddress, QWidget *parent = nullptr);

    EpisodeFields fields() const;
    void setFields(const EpisodeFields &fields);
    void clear() { setFields({}); }

    // "From file…": fills the enclosure and duration from a chosen local media file.
    void fromFile();
    // "Check": asks the server at the enclosure address and returns at once; when the answer is
    // in, fills an empty length and type and says what differs from those given. A newer check,
    // other fields or another address drop an answer still to come.
    void check();

    // The width of the labels before the fields, so that the page can line its own up with them.
    int labelWidth() const;
    void setLabelWidth(int width);

    // Where the keyboard enters and leaves the fields, for the page's tab order.
    QWidget *firstInTabOrder() const;
    QWidget *lastInTabOrder() const;

    // What the last "From file…" or "Check" found, as shown below the fields.
    QString resultText() const;

    RowsTable *personsTable() const { return m_persons; }
    RowsTable *soundbitesTable() const { return m_soundbites; }

    // The episode's chapters and transcripts as one line; empty while the page has no item of
    // the tree (the buttons are off then).
    void setCompanions(const QString &text);

Q_SIGNALS:
    // "Chapters…" and the transcript's "Attach…".
    void chaptersRequested();
    void transcriptRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showResult(const QString &text);
    void showCheckAnswer(const QString &address, const RemoteMediaCheck::Answer &answer);
    void buildTables(const QString &prefix);
    // A typed soundbite time in the namespace's spelling (seconds), where it can be read.
    void spellSoundbiteTime(int row, int column);

    QLineEdit *m_url, *m_length, *m_type, *m_duration, *m_episode, *m_season, *m_image, *m_seasonName,
        *m_episodeDisplay;
    QComboBox *m_episodeType, *m_explicit;
    QToolButton *m_fromFile, *m_check, *m_chapters, *m_attach;
    QLabel *m_result, *m_companions;
    RowsTable *m_persons = nullptr, *m_soundbites = nullptr;
    QGridLayout *m_grid;
    std::function<QString()> m_mediaAddress;
    QByteArray m_mediaFile;    // the local file "From file…" read, kept with the episode
    int m_checkGeneration = 0; // counts checks and new fields; an answer whose number is passed is dropped
    TranslatedTexts m_texts;
};
