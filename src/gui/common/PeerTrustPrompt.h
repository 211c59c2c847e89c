#pragma once

#include <QCoreApplication>
#include <QString>

class FtpClient;
class QWidget;

// After a login the client refused for a certificate or host key not trusted yet: shows it
// (subject, issuer, validity and fingerprint, or key type and fingerprint) and asks "Trust
// this certificate for SERVER?" through the prompts seam; a changed one with a warning and
// "No" as the default. True when the user trusted it and it was remembered: the caller logs
// in again.
class PeerTrustPrompt
{
    Q_DECLARE_TR_FUNCTIONS(PeerTrustPrompt)

public:
    static bool offer(QWidget *parent, const FtpClient &client);
};
