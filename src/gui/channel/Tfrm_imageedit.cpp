/*
 * Lays out four text lines and two bounded number boxes beside a side picture, and converts
 * between them and an ImageFields value. setFields pushes the given values into the widgets and
 * fields reads them back, so the widgets are the only storage and the caller's data is not touched
 * from here. Text crosses the border as UTF-8 bytes, numbers as decimal digits.
 */
#include "gui/channel/Tfrm_imageedit.h"

#include "gui/common/DialogPlacement.h"
#include "gui/common/ShellArt.h"

#include <QLabel>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QLineEdit *createEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(280);
    return edit;
}

QSpinBox *createNumber(const char *name, int maximum, int initial, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, maximum);
    box->setValue(initial);
    return box;
}

// Text that is not a whole number, such as "88px", leaves the box as it was, while surrounding
// blanks are tolerated. In the width box " 100 " gives 100, "500" gives 144 and "-5" gives 0.
void setNumber(QSpinBox *box, const std::optional<QByteArray> &value)
{
    if (!value)
        return;
    bool ok = false;
    const int number = value->trimmed().toInt(&ok);
    if (ok)
        box->setValue(number); // clamped to the field's range
}

} // namespace

Tfrm_imageedit::Tfrm_imageedit(QWidget *parent)
    : QDialog(parent), m_title(createEdit("title", this)), m_link(createEdit("link", this)),
      m_url(createEdit("url", this)), m_description(createEdit("description", this)),
      m_height(createNumber("height", 400, 31, this)), m_width(createNumber("width", 144, 88, this))
{
    setObjectName(QStringLiteral("frm_imageedit"));
    setWindowTitle(tr("Image Properties"));

    auto *form = new QFormLayout;
    form->addRow(tr("Title"), m_title);
    form->addRow(tr("Link (link to website)"), m_link);
    form->addRow(tr("Url (url link to image)"), m_url);
    form->addRow(tr("Description"), m_description);
    form->addRow(tr("Height"), m_height);
    form->addRow(tr("Width"), m_width);

    auto *ok = new QPushButton(tr("&Ok"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);

    auto *right = new QVBoxLayout;
    right->addLayout(form);
    right->addStretch();
    right->addLayout(buttons);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(ShellArt::sidePictureLabel(this));
    layout->addLayout(right);
    // The window takes its size from the layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    DialogPlacement::besideMainWindow(this, parent);
}

void Tfrm_imageedit::setFields(const ImageFields &fields)
{
    const auto setText = [](QLineEdit *edit, const std::optional<QByteArray> &value) {
        if (value)
            edit->setText(QString::fromUtf8(*value));
    };
    setText(m_title, fields.title);
    setText(m_link, fields.link);
    setText(m_url, fields.url);
    setText(m_description, fields.description);
    setNumber(m_height, fields.height);
    setNumber(m_width, fields.width);
}

// An emptied line comes back as a set but empty value, not as an unset one, so a round trip
// through setFields turns unset fields into set ones.
ImageFields Tfrm_imageedit::fields() const
{
    ImageFields fields;
    fields.title = m_title->text().toUtf8();
    fields.link = m_link->text().toUtf8();
    fields.url = m_url->text().toUtf8();
    fields.description = m_description->text().toUtf8();
    fields.height = QByteArray::number(m_height->value());
    fields.width = QByteArray::number(m_width->value());
    return fields;
}
