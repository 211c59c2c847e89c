/*
 * Makes the labels, fields, buttons and boxes of a form, and registers their texts with the
 * caller's TranslatedTexts. What is registered is a closure holding the widget and the bare
 * pointer to the source text, so callers must pass strings that last, such as literals.
 * descriptionBox() also limits its own length each time its text changes.
 */
#include "gui/channel/ChannelFormWidgets.h"

#include "gui/common/TranslatedTexts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include <algorithm>

namespace ChannelFormWidgets {

namespace {

constexpr int kDescriptionMaxLength = 500;

} // namespace

QString translated(const char *source)
{
    // The texts were written for the channel window and are translated in its context.
    return source ? QCoreApplication::translate("Tchannelchild", source) : QString();
}

void followLanguage(TranslatedTexts &texts, QWidget *widget, const char *hint)
{
    // A null hint registers nothing, so the widget's tooltip is left alone.
    if (hint)
        texts.add([widget, hint] { widget->setToolTip(translated(hint)); });
}

QLabel *fieldLabel(TranslatedTexts &texts, const char *text, const char *hint, QWidget *parent)
{
    auto *label = new QLabel(parent);
    texts.add([label, text, hint] {
        label->setText(translated(text));
        // A null hint is fine here, since translated() turns it into an empty text, which means no
        // tooltip.
        label->setToolTip(translated(hint));
    });
    return label;
}

QLabel *pageHeading(TranslatedTexts &texts, const char *text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    texts.add([label, text] { label->setText(translated(text)); });
    QFont font = label->font();
    font.setBold(true);
    // Scales the default size: 10 points become 11.5.
    font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    return label;
}

QLineEdit *lineEdit(TranslatedTexts &texts, const char *name, const char *hint, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    followLanguage(texts, edit, hint);
    return edit;
}

QToolButton *speedButton(TranslatedTexts &texts, const char *name, const char *text, const char *hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    if (text)
        texts.add([button, text] { button->setText(translated(text)); });
    followLanguage(texts, button, hint);
    button->setAutoRaise(false);
    return button;
}

QComboBox *categoryBox(TranslatedTexts &texts, const char *name, const char *hint, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    // Text typed by the user stays in the field but is not added to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    followLanguage(texts, box, hint);
    return box;
}

QPlainTextEdit *descriptionBox(TranslatedTexts &texts, const char *name, const char *hint, QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1String(name));
    followLanguage(texts, box, hint);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    // Room for five lines plus 12 pixels: with a line spacing of 16, the height is 92.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 5 + 12);
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] {
        const QString text = box->toPlainText();
        // A value that came longer (an imported item's description) is never cut.
        const int limit = std::max(kDescriptionMaxLength, box->property(kLoadedLengthProperty).toInt());
        // Without the loaded length property toInt() gives 0 and the limit is 500; an item that
        // came with 800 characters may keep 800.
        if (text.size() <= limit)
            return;
        QTextCursor cursor = box->textCursor();
        // setPlainText() sends the cursor to the start, so its place is noted first and put back
        // afterwards. It is capped at the limit: after a paste ending at 520 with a limit of 500,
        // it lands at 500.
        const int position = std::min(cursor.position(), limit);
        // This emits textChanged again. The nested call finds the text within the limit and
        // returns at once, which ends the recursion.
        box->setPlainText(text.left(limit));
        cursor = box->textCursor();
        cursor.setPosition(position);
        box->setTextCursor(cursor);
    });
    return box;
}

} // namespace ChannelFormWidgets
