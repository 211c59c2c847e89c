#include "Tmain.h"

#include "common/Product.h"

#include <QMdiArea>

Tmain::Tmain(QWidget *parent) : QMainWindow(parent), m_mdiArea(new QMdiArea(this))
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QLatin1String(Product::kVersionText));
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdiArea);
    resize(1000, 700);
}
