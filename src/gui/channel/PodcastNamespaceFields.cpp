/*
 * Puts the show's podcast namespace values into rows of a form it is handed, and converts between
 * the controls' text and the UTF-8 bytes of ShowNamespace. setFields() fills the controls and
 * fields() reads them back, so both must use the same column order for the two tables. Changes by
 * the user go out as one edited() signal, while filling the controls from code stays silent. The
 * object is no widget and gets no change events, so its owner has to call retranslate() when the
 * language changes.
 */
#include "gui/channel/PodcastNamespaceFields.h"

#include "gui/channel/PersonRolesDelegate.h"
#include "gui/channel/RowsTable.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Trimming turns a field of nothing but spaces into an empty value: " cc-by-4.0 " gives
// "cc-by-4.0", and "   " gives an empty array.
QByteArray bytes(const QString &text)
{
    return text.trimmed().toUtf8();
}

// A table row as an element's values.
QList<QByteArray> values(const QStringList &row)
{
    // Empty cells keep their place in the list, because fields() picks the values by column
    // number.
    QList<QByteArray> found;
    for (const QString &text : row)
        found << bytes(text);
    return found;
}

QStringList texts(std::initializer_list<QByteArray> values)
{
    QStringList found;
    for (const QByteArray &value : values)
        found << QString::fromUtf8(value);
    return found;
}

} // namespace

PodcastNamespaceFields::PodcastNamespaceFields(QWidget *page, QFormLayout *form) : QObject(page)
{
    setObjectName(QStringLiteral("podcastNamespace"));
    // textEdited comes from typing, not from setText(), so setFields() can fill these without
    // reporting an edit.
    const auto field = [this, page](const char *name) {
        auto *edit = new QLineEdit(page);
        edit->setObjectName(QLatin1String(name));
        connect(edit, &QLineEdit::textEdited, this, &PodcastNamespaceFields::edited);
        return edit;
    };
    m_medium = new QComboBox(page);
    m_medium->setObjectName(QStringLiteral("showMedium"));
    // The blank first entry stands for a show without a medium; setFields() finds it for an empty
    // value and adds nothing.
    m_medium->addItems({QString(), QStringLiteral("podcast"), QStringLiteral("music"), QStringLiteral("video"),
                        QStringLiteral("film"), QStringLiteral("audiobook"), QStringLiteral("newsletter"),
                        QStringLiteral("blog")});
    m_license = field("showLicense");
    m_licenseUrl = field("showLicenseUrl");
    m_location = field("showLocation");
    m_geo = field("showLocationGeo");
    m_osm = field("showLocationOsm");
    m_trailerTitle = field("showTrailerTitle");
    m_trailerUrl = field("showTrailerUrl");
    m_trailerPubdate = field("showTrailerPubdate");
    // The column counts, 2 and 5, have to cover the highest index fields() reads from a row, 1 and
    // 4: at() must not be given an index past the end.
    m_funding = new RowsTable(QStringLiteral("showFunding"), QStringLiteral("showFunding"), 2, page);
    m_persons = new RowsTable(QStringLiteral("showPersons"), QStringLiteral("showPerson"), 5, page);
    m_funding->table()->setColumnWidth(0, 260);
    m_funding->setHeaders([] { return QStringList{tr("Address"), tr("Text")}; });
    // Role and Group must stay at columns 1 and 2, where PersonRolesDelegate has its kRoleColumn
    // and kGroupColumn.
    m_persons->setHeaders([] { return QStringList{tr("Name"), tr("Role"), tr("Group"), tr("Image"), tr("Address")}; });
    PersonRolesDelegate::install(m_persons->table());
    m_texts.add([this] {
        m_license->setPlaceholderText(tr("Name or identifier, e.g. cc-by-4.0"));
        m_licenseUrl->setPlaceholderText(tr("Address of the license"));
        m_location->setPlaceholderText(tr("Place name"));
        m_geo->setPlaceholderText(tr("geo:52.5,13.4"));
        m_osm->setPlaceholderText(tr("OpenStreetMap id, e.g. R62422"));
        m_trailerTitle->setPlaceholderText(tr("Title"));
        m_trailerUrl->setPlaceholderText(tr("Address of the trailer's media file"));
        m_trailerPubdate->setPlaceholderText(tr("Date, RFC 822"));
    });

    const auto label = [this, page](const char *source) {
        auto *text = new QLabel(page);
        // The function keeps the bare pointer and translates from it again later, so `source` has
        // to be a string literal or otherwise outlive this object.
        m_texts.add([text, source] { text->setText(tr(source)); });
        return text;
    };
    const auto line = [](std::initializer_list<QWidget *> widgets) {
        auto *layout = new QHBoxLayout;
        for (QWidget *widget : widgets)
            layout->addWidget(widget, qobject_cast<QLineEdit *>(widget) ? 1 : 0);
        return layout;
    };
    // A combo box gets no stretch from line(), so the free space goes to the end of the row
    // instead of widening the box.
    auto *mediumLine = line({m_medium});
    mediumLine->addStretch(1);
    form->addRow(label(QT_TR_NOOP("Medium")), mediumLine);
    form->addRow(label(QT_TR_NOOP("License")), line({m_license, m_licenseUrl}));
    form->addRow(label(QT_TR_NOOP("Location")), line({m_location, m_geo, m_osm}));
    form->addRow(label(QT_TR_NOOP("Trailer")), line({m_trailerTitle, m_trailerUrl, m_trailerPubdate}));
    // The tables take the whole width under their names, as on the episode's page: five columns
    // of names and addresses do not fit beside the labels.
    form->addRow(label(QT_TR_NOOP("Funding")));
    form->addRow(m_funding);
    form->addRow(label(QT_TR_NOOP("Persons")));
    form->addRow(m_persons);

    // activated comes when the user picks an entry; setCurrentText() does not send it.
    connect(m_medium, &QComboBox::activated, this, &PodcastNamespaceFields::edited);
    for (RowsTable *table : {m_funding, m_persons})
        connect(table, &RowsTable::edited, this, &PodcastNamespaceFields::edited);
}

void PodcastNamespaceFields::retranslate()
{
    m_texts.apply();
}

ShowNamespace PodcastNamespaceFields::fields() const
{
    ShowNamespace f;
    // Rows left empty are not elements.
    for (const QStringList &row : m_funding->rows()) {
        const QList<QByteArray> value = values(row);
        f.funding.append({value.at(0), value.at(1)});
    }
    for (const QStringList &row : m_persons->rows()) {
        const QList<QByteArray> value = values(row);
        f.persons.append({value.at(0), value.at(1), value.at(2), value.at(3), value.at(4)});
    }
    f.medium = bytes(m_medium->currentText());
    f.license = bytes(m_license->text());
    f.licenseUrl = bytes(m_licenseUrl->text());
    f.locationName = bytes(m_location->text());
    f.locationGeo = bytes(m_geo->text());
    f.locationOsm = bytes(m_osm->text());
    f.trailerTitle = bytes(m_trailerTitle->text());
    f.trailerUrl = bytes(m_trailerUrl->text());
    f.trailerPubdate = bytes(m_trailerPubdate->text());
    return f;
}

void PodcastNamespaceFields::setFields(const ShowNamespace &f)
{
    const auto text = [](const QByteArray &value) { return QString::fromUtf8(value); };
    QList<QStringList> funding;
    for (const ShowNamespace::Funding &each : f.funding)
        funding << texts({each.url, each.text});
    // RowsTable blocks its table's signals while it fills it, so no edited() follows.
    m_funding->setRows(funding);
    QList<QStringList> persons;
    for (const ShowNamespace::Person &each : f.persons)
        persons << texts({each.name, each.role, each.group, each.img, each.href});
    m_persons->setRows(persons);
    // The match is exact and minds letter case, so "Music" becomes an entry of its own beside
    // "music". It has to be added before setCurrentText(), which changes nothing in a box that is
    // not editable when the text is not listed. Added entries remain for later calls.
    if (m_medium->findText(text(f.medium)) < 0)
        m_medium->addItem(text(f.medium)); // a value of the feed's own stays as it is
    m_medium->setCurrentText(text(f.medium));
    m_license->setText(text(f.license));
    m_licenseUrl->setText(text(f.licenseUrl));
    m_location->setText(text(f.locationName));
    m_geo->setText(text(f.locationGeo));
    m_osm->setText(text(f.locationOsm));
    m_trailerTitle->setText(text(f.trailerTitle));
    m_trailerUrl->setText(text(f.trailerUrl));
    m_trailerPubdate->setText(text(f.trailerPubdate));
}

QTableWidget *PodcastNamespaceFields::fundingTable() const
{
    return m_funding->table();
}

QTableWidget *PodcastNamespaceFields::personTable() const
{
    return m_persons->table();
}
