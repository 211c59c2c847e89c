#pragma once

#include <QDialog>
#include <QUrl>

// A posting window for the Blogger service that sends nothing: its controls are placed, and
// the address of the service's XML-RPC endpoint is kept, but no request is ever made.
class Tfrm_postblogger : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_postblogger(QWidget *parent = nullptr);

    QUrl endpoint() const { return m_endpoint; }

private:
    QUrl m_endpoint;
};
