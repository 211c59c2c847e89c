#include "gui/channel/PodcastNamespaceFields.h"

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

QByteArray bytes(const QString &text)
{
    return text.trimmed().toUtf8();
}

QByteArray cell(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? bytes(item->text()) : QByteArray();
}

void setRow(QTableWidget *table, int row, const QList<QByteArray> &values)
{
    for (qsizetype column = 0; column < values.size(); ++column)
        table->setItem(row, int(column), new QTableWidgetItem(QString::fromUtf8(values.at(column))));
}

QTableWidget *makeTable(const QString &name, int columns, QWidget *parent)
{
    auto *table = new QTableWidget(0, columns, parent);
    table->setObjectName(name);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setMinimumHeight(90);
    table->setMaximumHeight(130);
    return table;
}

} // namespace

PodcastNamespaceFields::PodcastNamespaceFields(QWidget *page, QFormLayout *form) : QObject(page)
{
    setObjectName(QStringLiteral("podcastNamespace"));
    const auto field = [this, page](const char *name) {
        auto *edit = new QLineEdit(page);
        edit->setObjectName(QLatin1String(name));
        connect(edit, &QLineEdit::textEdited, this, &PodcastNamespaceFields::edited);
        return edit;
    };
    m_medium = new QComboBox(page);
    m_medium->setObjectName(QStringLiteral("showMedium"));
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
    m_funding = makeTable(QStringLiteral("showFunding"), 2, page);
    m_persons = makeTable(QStringLiteral("showPersons"), 5, page);
    m_funding->setColumnWidth(0, 260);
    const auto button = [page](const char *name) {
        auto *made = new QToolButton(page);
        made->setObjectName(QLatin1String(name));
        return made;
    };
    m_addFunding = button("showFundingAdd");
    m_removeFunding = button("showFundingRemove");
    m_addPerson = button("showPersonAdd");
    m_removePerson = button("showPersonRemove");
    m_texts.add([this] {
        m_funding->setHorizontalHeaderLabels({tr("Address"), tr("Text")});
        m_persons->setHorizontalHeaderLabels({tr("Name"), tr("Role"), tr("Group"), tr("Image"), tr("Address")});
        m_license->setPlaceholderText(tr("Name or identifier, e.g. cc-by-4.0"));
        m_licenseUrl->setPlaceholderText(tr("Address of the license"));
        m_location->setPlaceholderText(tr("Place name"));
        m_geo->setPlaceholderText(tr("geo:52.5,13.4"));
        m_osm->setPlaceholderText(tr("OpenStreetMap id, e.g. R62422"));
        m_trailerTitle->setPlaceholderText(tr("Title"));
        m_trailerUrl->setPlaceholderText(tr("Address of the trailer's media file"));
        m_trailerPubdate->setPlaceholderText(tr("Date, RFC 822"));
        for (QToolButton *add : {m_addFunding, m_addPerson})
            add->setText(tr("Add"));
        for (QToolButton *remove : {m_removeFunding, m_removePerson})
            remove->setText(tr("Remove"));
    });

    const auto label = [this, page](const char *source) {
        auto *text = new QLabel(page);
        m_texts.add([text, source] { text->setText(tr(source)); });
        return text;
    };
    const auto line = [](std::initializer_list<QWidget *> widgets) {
        auto *layout = new QHBoxLayout;
        for (QWidget *widget : widgets)
            layout->addWidget(widget, qobject_cast<QLineEdit *>(widget) ? 1 : 0);
        return layout;
    };
    auto *mediumLine = line({m_medium});
    mediumLine->addStretch(1);
    form->addRow(label(QT_TR_NOOP("Medium")), mediumLine);
    form->addRow(label(QT_TR_NOOP("License")), line({m_license, m_licenseUrl}));
    form->addRow(label(QT_TR_NOOP("Location")), line({m_location, m_geo, m_osm}));
    form->addRow(label(QT_TR_NOOP("Trailer")), line({m_trailerTitle, m_trailerUrl, m_trailerPubdate}));
    const auto tableRow = [&](const char *source, QTableWidget *table, QToolButton *add, QToolButton *remove) {
        auto *buttons = new QVBoxLayout;
        buttons->addWidget(add);
        buttons->addWidget(remove);
        buttons->addStretch(1);
        auto *layout = new QHBoxLayout;
        layout->addWidget(table, 1);
        layout->addLayout(buttons);
        form->addRow(label(source), layout);
    };
    tableRow(QT_TR_NOOP("Funding"), m_funding, m_addFunding, m_removeFunding);
    tableRow(QT_TR_NOOP("Persons"), m_persons, m_addPerson, m_removePerson);

    connect(m_medium, &QComboBox::activated, this, &PodcastNamespaceFields::edited);
    for (QTableWidget *table : {m_funding, m_persons})
        connect(table, &QTableWidget::itemChanged, this, &PodcastNamespaceFields::edited);
    const auto addTo = [this](QTableWidget *table) {
        const QSignalBlocker quiet(table);
        const int row = table->rowCount();
        table->insertRow(row);
        setRow(table, row, QList<QByteArray>(table->columnCount()));
        table->setCurrentCell(row, 0);
        table->editItem(table->item(row, 0));
    };
    const auto removeFrom = [this](QTableWidget *table) {
        if (table->currentRow() < 0)
            return;
        table->removeRow(table->currentRow());
        Q_EMIT edited();
    };
    connect(m_addFunding, &QToolButton::clicked, this, [this, addTo] { addTo(m_funding); });
    connect(m_addPerson, &QToolButton::clicked, this, [this, addTo] { addTo(m_persons); });
    connect(m_removeFunding, &QToolButton::clicked, this, [this, removeFrom] { removeFrom(m_funding); });
    connect(m_removePerson, &QToolButton::clicked, this, [this, removeFrom] { removeFrom(m_persons); });
}

void PodcastNamespaceFields::retranslate()
{
    m_texts.apply();
}

ShowNamespace PodcastNamespaceFields::fields() const
{
    ShowNamespace f;
    for (int row = 0; row < m_funding->rowCount(); ++row)
        f.funding.append({cell(m_funding, row, 0), cell(m_funding, row, 1)});
    for (int row = 0; row < m_persons->rowCount(); ++row)
        f.persons.append({cell(m_persons, row, 0), cell(m_persons, row, 1), cell(m_persons, row, 2),
                          cell(m_persons, row, 3), cell(m_persons, row, 4)});
    // Rows left empty are not elements.
    f.funding.removeIf([](const ShowNamespace::Funding &each) { return each == ShowNamespace::Funding(); });
    f.persons.removeIf([](const ShowNamespace::Person &each) { return each == ShowNamespace::Person(); });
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
    const QSignalBlocker quietFunding(m_funding);
    const QSignalBlocker quietPersons(m_persons);
    m_funding->setRowCount(int(f.funding.size()));
    for (qsizetype row = 0; row < f.funding.size(); ++row)
        setRow(m_funding, int(row), {f.funding.at(row).url, f.funding.at(row).text});
    m_persons->setRowCount(int(f.persons.size()));
    for (qsizetype row = 0; row < f.persons.size(); ++row) {
        const ShowNamespace::Person &person = f.persons.at(row);
        setRow(m_persons, int(row), {person.name, person.role, person.group, person.img, person.href});
    }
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
