#pragma once

#include "core/channel/ChannelItems.h"

#include <QDialog>

class QLineEdit;
class QSpinBox;

// "Image Properties": edits the sub-elements of the channel's image. The caller fills the
// fields, runs the window and writes the fields back only when it ends with Accepted.
class Tfrm_imageedit : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_imageedit(QWidget *parent = nullptr);

    // Fields left unset keep their initial state (height 31, width 88, texts empty).
    void setFields(const ImageFields &fields);
    // Every field, set.
    ImageFields fields() const;

private:
    QLineEdit *m_title;
    QLineEdit *m_link;
    QLineEdit *m_url;
    QLineEdit *m_description;
    QSpinBox *m_height;
    QSpinBox *m_width;
};
