/*
 * Puts the server identity that an FtpClient holds as untrusted to the user and remembers it on
 * Yes. Nothing is asked when the client holds none or is connected.
 */
#include "gui/common/PeerTrustPrompt.h"

#include "core/net/FtpClient.h"
#include "gui/common/Prompts.h"

bool PeerTrustPrompt::offer(QWidget *parent, const FtpClient &client)
{
    const FtpPeerIdentity peer = client.untrustedPeer();
    if (!peer.isSet() || client.isConnected())
        return false;
    const QString question = peer.question();
    const QString text = client.lastErrorText() + QStringLiteral("\n\n") + question;
    const QMessageBox::StandardButton answer =
        Prompts::current().ask(parent, peer.changed ? Prompts::Icon::Warning : Prompts::Icon::Question, question, text,
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    QString error;
    // A Yes that could not be remembered counts as a refusal, so the result stays false.
    if (!peer.trust(&error)) {
        Prompts::current().error(parent, question, error);
        return false;
    }
    return true;
}
