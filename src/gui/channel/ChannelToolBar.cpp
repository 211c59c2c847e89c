/*
 * Builds a fixed row of command buttons, each of which does nothing but emit one of the toolbar's
 * signals; carrying out the command is left to the receiver. The button texts live as callbacks in
 * m_texts, which a language change runs again.
 */
#include "gui/channel/ChannelToolBar.h"

#include "gui/channel/ChannelFormWidgets.h"

#include <QEvent>
#include <QStyle>
#include <QToolButton>

ChannelToolBar::ChannelToolBar(QWidget *parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("ToolBar1"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setMovable(false);

    // Makes one button and ties its click to the given signal. The text callback keeps the bare
    // text and hint pointers, so both must stay valid as long as the toolbar; string literals do.
    auto addButton = [this](const char *name, const char *text, const char *hint, QStyle::StandardPixmap icon,
                            void (ChannelToolBar::*command)()) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        m_texts.add([button, text, hint] {
            button->setText(ChannelFormWidgets::translated(text));
            button->setToolTip(ChannelFormWidgets::translated(hint));
        });
        button->setIcon(style()->standardIcon(icon));
        // Set on each button because a toolbar doesn't pass its own button style to tool buttons
        // added through addWidget().
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        addWidget(button);
        connect(button, &QToolButton::clicked, this, command);
    };
    addButton("ToolButton2", QT_TRANSLATE_NOOP("Tchannelchild", "&Save feed"),
              QT_TRANSLATE_NOOP("Tchannelchild", "Process, export,  & save feed information"),
              QStyle::SP_DialogSaveButton, &ChannelToolBar::saveRequested);
    addButton("ToolButton4", QT_TRANSLATE_NOOP("Tchannelchild", "Save feed as"),
              QT_TRANSLATE_NOOP("Tchannelchild", "Save as"), QStyle::SP_DriveFDIcon, &ChannelToolBar::saveAsRequested);
    addButton("ToolButton3", QT_TRANSLATE_NOOP("Tchannelchild", "Close without saving"),
              QT_TRANSLATE_NOOP("Tchannelchild", "Close file without saving"), QStyle::SP_DialogCloseButton,
              &ChannelToolBar::closeWithoutSavingRequested);
    addSeparator();
    addButton("ToolButton5", QT_TRANSLATE_NOOP("Tchannelchild", "Export to Blog"),
              QT_TRANSLATE_NOOP("Tchannelchild", "Exports this feed to your blog"), QStyle::SP_ArrowForward,
              &ChannelToolBar::exportToBlogRequested);
}

void ChannelToolBar::changeEvent(QEvent *event)
{
    // Only the texts are renewed; icons and connections stay as they were built.
    if (event->type() == QEvent::LanguageChange)
        m_texts.apply();
    QToolBar::changeEvent(event);
}
