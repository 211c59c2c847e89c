#pragma once

#include "gui/common/TranslatedTexts.h"

#include <QToolBar>

// The channel window's commands at its foot: save, save as, close without saving, export to
// the blog.
class ChannelToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit ChannelToolBar(QWidget *parent = nullptr);

Q_SIGNALS:
    void saveRequested();
    void saveAsRequested();
    void closeWithoutSavingRequested();
    void exportToBlogRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    TranslatedTexts m_texts;
};
