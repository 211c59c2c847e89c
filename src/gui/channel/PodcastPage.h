#pragma once

#include "core/podcast/PodcastCategories.h"
#include "core/podcast/ShowFields.h"
#include "gui/common/TranslatedTexts.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PodcastNamespaceFields;
class QToolButton;

// The "Podcast" page of the channel window: the show's podcast fields and the document's own
// settings for publishing (media address, media and feed folders, the artwork's local file). Reads and gives
// ShowFields; the window writes them into the tree.
class PodcastPage : public QWidget
{
    Q_OBJECT

public:
    explicit PodcastPage(QWidget *parent = nullptr);

    ShowFields fields() const;
    void setFields(const ShowFields &fields);

    // "Choose…" beside the artwork: checks a local picture and, with a media address, fills the
    // artwork address with where the picture will be published.
    void chooseArtwork();
    // Makes podcast:guid from the feed's public address.
    void makeGuid();

    QString artworkResult() const;
    // Says below the fields why they were not taken (a value a feed cannot carry).
    void showProblem(const QString &text);

Q_SIGNALS:
    // Any field was changed by the user.
    void edited();
    // "Publish podcast" was pressed.
    void publishRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void fillSubcategories(const QString &category);

    PodcastCategories m_categories;
    QLineEdit *m_author, *m_ownerName, *m_ownerEmail, *m_image, *m_selfLink, *m_guid, *m_language, *m_mediaAddress;
    QLineEdit *m_artworkFile, *m_mediaFolder, *m_feedFolder;
    QComboBox *m_category, *m_subcategory, *m_explicit, *m_type;
    QCheckBox *m_locked;
    QToolButton *m_chooseImage, *m_makeGuid;
    QPushButton *m_publish;
    QLabel *m_imageResult;
    PodcastNamespaceFields *m_namespace;
    TranslatedTexts m_texts;
};
