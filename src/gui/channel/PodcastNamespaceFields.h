#pragma once

#include "core/podcast/ShowNamespace.h"
#include "gui/common/TranslatedTexts.h"

#include <QObject>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QTableWidget;
class RowsTable;

// The Podcast page's fields for the show's podcast namespace elements: medium, license,
// location, trailer, and the funding links and persons (tables: several of each). Its controls
// are the page's, in rows of the page's own form, so that they line up with the rest.
class PodcastNamespaceFields : public QObject
{
    Q_OBJECT

public:
    // Adds the rows to `form`, a layout of `page`.
    PodcastNamespaceFields(QWidget *page, QFormLayout *form);

    ShowNamespace fields() const;
    void setFields(const ShowNamespace &fields);

    QTableWidget *fundingTable() const;
    QTableWidget *personTable() const;

    // After a change of language.
    void retranslate();

Q_SIGNALS:
    void edited();

private:
    QComboBox *m_medium;
    QLineEdit *m_license, *m_licenseUrl, *m_location, *m_geo, *m_osm, *m_trailerTitle, *m_trailerUrl, *m_trailerPubdate;
    RowsTable *m_funding, *m_persons;
    TranslatedTexts m_texts;
};
