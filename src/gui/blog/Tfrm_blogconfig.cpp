/*
 * Lets the user view and change the single blog information record through a small modal dialog.
 * showModal builds the window, has loadRecord fill the three fields and runs the dialog if that
 * succeeded. Pressing the change button leads to changeData, which writes the texts back and
 * closes the window. The two database methods each open their own connection, so what links them
 * is m_recordId, set by loadRecord: it decides between adding a record and updating one, so
 * loadRecord has to run first.
 */
#include "gui/blog/Tfrm_blogconfig.h"

#include "core/blog/TBlogDatabase.h"
#include "core/common/Product.h"
#include "gui/common/DialogPlacement.h"
#include "gui/common/Prompts.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The banner at the top of the window: the product name on the program's blue.
QPixmap logoPixmap()
{
    QPixmap pixmap(360, 64);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 360, 0);
    gradient.setColorAt(0, QColor(0x2b, 0x4c, 0x7e));
    gradient.setColorAt(1, QColor(0x6f, 0x9c, 0xd6));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(pixmap.rect().adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     QLatin1String(Product::kVersionText));
    return pixmap;
}

} // namespace

void Tfrm_blogconfig::showModal(QWidget *parent)
{
    Tfrm_blogconfig window(parent);
    if (window.loadRecord())
        window.exec();
}

Tfrm_blogconfig::Tfrm_blogconfig(QWidget *parent)
    : QDialog(parent), m_image(new QLabel(this)), m_name(new QLineEdit(this)), m_owner(new QLineEdit(this)),
      m_email(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frm_blogconfig"));
    setWindowTitle(tr("Blog Configuration"));
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setPixmap(logoPixmap());
    // The banner is painted 360 pixels wide, and the label stretches it to the width the layout
    // gives. The fixed height equals the pixmap's 64 pixels, so it is not scaled vertically.
    m_image->setScaledContents(true);
    m_image->setFixedHeight(64);
    m_name->setObjectName(QStringLiteral("blogname"));
    m_owner->setObjectName(QStringLiteral("blogowner"));
    m_email->setObjectName(QStringLiteral("emailaddress"));

    auto *change = new QPushButton(tr("&Change data"), this);
    change->setObjectName(QStringLiteral("Button1"));
    change->setDefault(true);
    auto *cancel = new QPushButton(tr("C&ancel"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    connect(change, &QPushButton::clicked, this, &Tfrm_blogconfig::changeData);
    connect(cancel, &QPushButton::clicked, this, &Tfrm_blogconfig::reject);

    auto *form = new QFormLayout;
    form->addRow(tr("Blogname"), m_name);
    form->addRow(tr("Name of blog owner"), m_owner);
    form->addRow(tr("Email Address"), m_email);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(change);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_image);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(380);
    DialogPlacement::besideMainWindow(this, parent);
}

bool Tfrm_blogconfig::loadRecord()
{
    // Tested before connecting, so that a missing file gets its own message instead of a database
    // error.
    if (!QFileInfo::exists(TBlogDatabase::defaultPath())) {
        Prompts::current().error(this, tr("Error"),
                                 tr("Blog database does not exist, please reinstall this program to ") + "\r\n"
                                     + tr("ensure that it's in the right location"));
        return false;
    }
    TBlogDatabase database;
    std::optional<TBlogInformation> information;
    if (database.connect(TBlogDatabase::defaultPath()))
        information = database.read_blog_information();
    // An empty optional alone cannot tell an empty table from a failed connect or read, so the
    // error text decides. It must be tested before the fields are filled.
    if (!database.lastError().isEmpty()) {
        Prompts::current().error(this, tr("Blog Configuration"), database.lastError());
        return false;
    }
    // An empty table is no error: the record is created by "&Change data".
    m_recordId = information ? information->id : 0;
    m_name->setText(information ? information->blogname : QString());
    m_owner->setText(information ? information->blogowner : QString());
    m_email->setText(information ? information->blogemail : QString());
    return true;
}

void Tfrm_blogconfig::changeData()
{
    TBlogDatabase database;
    bool ok = database.connect(TBlogDatabase::defaultPath());
    // An id of 0 means that loadRecord found no record, so one is added and its new id kept; an id
    // of 3, say, updates record 3. Both branches test ok, so a failed connect skips them and ends
    // at the error message below.
    if (ok && m_recordId == 0) {
        const auto id = database.add_blog_information(m_name->text(), m_owner->text(), m_email->text());
        ok = id.has_value();
        if (ok)
            m_recordId = *id;
    } else if (ok) {
        const auto result =
            database.write_blog_information(m_recordId, m_name->text(), m_owner->text(), m_email->text());
        // The record vanished after loadRecord read it. This case has its own message, and the
        // window stays open with the typed texts.
        if (result == TBlogDatabase::Result::NoSuchEntry) {
            Prompts::current().error(this, tr("Blog Configuration"),
                                     tr("The blog information was removed from the blog database in the meantime."));
            return;
        }
        ok = result == TBlogDatabase::Result::Done;
    }
    if (!ok) {
        Prompts::current().error(this, tr("Blog Configuration"), database.lastError());
        return;
    }
    // Reached after a successful write; the connection is closed before accept ends the dialog.
    database.disconnect();
    accept();
}
