/*
 * Lets the user pick a link from the browser history, shown as a two-column list of titles and
 * addresses. Showing the dialog and pressing the refresh button both run the same reading step.
 * The OK button and a double click each store the address in m_chosenLink and then accept the
 * dialog, so the caller should look at the link only after acceptance.
 */
#include "gui/common/Tfrm_iehistory.h"

#include "gui/common/DialogPlacement.h"
#include "gui/common/ShellArt.h"

#include "core/import/BrowserHistory.h"
#include <QLabel>

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

Tfrm_iehistory::Tfrm_iehistory(QWidget *parent) : QDialog(parent), m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("frm_iehistory"));
    setWindowTitle(tr("Insert link from Internet Explorer cache"));

    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({tr("Title"), tr("URL")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setColumnWidth(0, 200);
    m_list->setColumnWidth(1, 265);
    m_list->setMinimumSize(490, 300);
    // The signal also passes the column, which is dropped: a double click anywhere in a row
    // chooses that row's address.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) { ListView1DblClick(item); });

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->addWidget(m_list);

    auto *refresh = new QPushButton(tr("&Refresh"), this);
    refresh->setObjectName(QStringLiteral("Button1"));
    // Without this the button would become the default one when focused, and Enter would refresh
    // instead of confirming.
    refresh->setAutoDefault(false);
    connect(refresh, &QPushButton::clicked, this, &Tfrm_iehistory::Button1Click);
    auto *ok = new QPushButton(tr("&OK"), this);
    ok->setObjectName(QStringLiteral("Button2"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &Tfrm_iehistory::Button2Click);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(refresh);
    buttons->addStretch();
    buttons->addWidget(ok);

    auto *right = new QVBoxLayout;
    right->addWidget(panel);
    right->addLayout(buttons);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(ShellArt::sidePictureLabel(this));
    layout->addLayout(right);
    // The dialog takes its size from the layout and cannot be resized, so the list's minimum size
    // of 490 x 300 largely decides how big it is.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    DialogPlacement::besideMainWindow(this, parent);
}

void Tfrm_iehistory::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for instance when a minimised window
    // is restored; the history is not read again then.
    if (!event->spontaneous())
        Button1Click();
}

void Tfrm_iehistory::Button1Click()
{
    QList<QTreeWidgetItem *> rows;
    for (const BrowserHistory::Entry &entry : BrowserHistory::readAll()) {
        // Filtered entries get no row. An entry without a title is kept, with a substitute text,
        // as its address is still usable.
        if (BrowserHistory::isSkipped(entry.url))
            continue;
        const QString title = entry.title.isEmpty() ? tr("No title found") : entry.title;
        rows.append(new QTreeWidgetItem(QStringList{title, entry.url}));
    }
    // The rows are handed over in one call, and the tree widget owns them from then on.
    m_list->addTopLevelItems(rows);
}

void Tfrm_iehistory::Button2Click()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    // Column 1 holds the address. With nothing selected the dialog is still accepted but the link
    // is empty, so callers must check for that. The link is set before accept(), which ends the
    // dialog.
    m_chosenLink = selected.isEmpty() ? QString() : selected.first()->text(1);
    accept();
}

void Tfrm_iehistory::ListView1DblClick(QTreeWidgetItem *item)
{
    m_chosenLink = item ? item->text(1) : QString();
    accept();
}
