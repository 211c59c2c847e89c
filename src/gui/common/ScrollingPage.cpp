#include "gui/common/ScrollingPage.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Asks for room to show the whole content (the window opens as large as before); only its
// minimum is small, so that a smaller window scrolls.
class PageArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }
};

} // namespace

QWidget *ScrollingPage::content(QWidget *page)
{
    auto *area = new PageArea(page);
    area->setObjectName(page->objectName().isEmpty() ? QStringLiteral("pageScroll")
                                                     : page->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus); // Tab goes from control to control, never to the area
    area->setWidgetResizable(true);
    // The page's own background shows through, as it did without the scroll area.
    area->viewport()->setAutoFillBackground(false);
    auto *inner = new QWidget(area);
    inner->setAutoFillBackground(false);
    area->setWidget(inner);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    return inner;
}
