#pragma once

#include "gui/common/TranslatedTexts.h"

#include <QWidget>

struct ChannelBoxValues;
class QComboBox;
class QLineEdit;

// The channel window's "Channel information" page: the boxes of the channel's own elements,
// its language and its time to live. The window writes what is typed into the tree.
class ChannelPage : public QWidget
{
    Q_OBJECT

public:
    explicit ChannelPage(QWidget *parent = nullptr);

    QLineEdit *title() const { return m_title; }
    QLineEdit *link() const { return m_link; }
    QLineEdit *description() const { return m_description; }
    QLineEdit *managingEditor() const { return m_managingeditor; }
    QLineEdit *webmaster() const { return m_webmaster; }
    QLineEdit *copyright() const { return m_copyright; }
    QLineEdit *publishingDate() const { return m_pdate; }
    QComboBox *languages() const { return m_langualist; }
    QComboBox *timeToLive() const { return m_ttl; }

    // Every box that writes an element when it is left.
    QList<QLineEdit *> elementBoxes() const;
    // The channel element that `box` writes; empty for a control of another page.
    QByteArray elementOf(const QLineEdit *box) const;
    // The values of an opened document; a box without one keeps what it shows.
    void fill(const ChannelBoxValues &values);
    // Picks the language entry for a language value ("de"), keeping the current one when none fits.
    void showLanguage(const QString &value);

Q_SIGNALS:
    // "Now" beside the publishing date.
    void nowRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    TranslatedTexts m_texts;
    QLineEdit *m_title, *m_link, *m_description, *m_managingeditor, *m_webmaster, *m_copyright, *m_pdate;
    QComboBox *m_langualist, *m_ttl;
};
