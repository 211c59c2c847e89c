#pragma once

#include <QMainWindow>

class QMdiArea;

// The main window: a multiple-document frame holding the channel windows and blog tools.
class Tmain : public QMainWindow
{
    Q_OBJECT

public:
    explicit Tmain(QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return m_mdiArea; }

private:
    QMdiArea *m_mdiArea;
};
