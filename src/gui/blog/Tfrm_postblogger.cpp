/*
 * Lays out a text box above a right-aligned button and stores the endpoint address at
 * construction, for endpoint() to hand out; DialogPlacement is called last, once the layout with
 * both controls is in place.
 */
#include "gui/blog/Tfrm_postblogger.h"

#include "gui/common/DialogPlacement.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_postblogger::Tfrm_postblogger(QWidget *parent)
    : QDialog(parent), m_endpoint(QStringLiteral("http://plant.blogger.com/api/RPC2"))
{
    setObjectName(QStringLiteral("frm_postblogger"));
    setWindowTitle(QStringLiteral("http://www.blogger.com"));
    auto *memo = new QPlainTextEdit(QStringLiteral("Memo1"), this);
    memo->setObjectName(QStringLiteral("Memo1"));
    auto *button = new QPushButton(QStringLiteral("Button1"), this);
    button->setObjectName(QStringLiteral("Button1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memo);
    layout->addWidget(button, 0, Qt::AlignRight);
    DialogPlacement::besideMainWindow(this, parent);
}
