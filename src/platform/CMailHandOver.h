#pragma once

#include <QString>
#include <QStringList>

// Hands a new message with one attachment to the desktop mail program through xdg-email, run
// without a shell. xdg-email runs some mail programs in the foreground and ends only when they
// close, so it is never waited for beyond a short grace period, during which events keep flowing:
// a program that cannot start or ends with a failure within it has failed; one that ends well or
// is still running has the message.
class CMailHandOver
{
public:
    static bool send(const QString& to, const QString& subject, const QString& body,
                     const QString& attachmentPath, QString* error = nullptr);
    // Empty when the message cannot be handed over safely (a recipient that reads as an option or
    // as a whole mailto address).
    static QStringList arguments(const QString& to, const QString& subject, const QString& body,
                                 const QString& attachmentPath);
    static void setGracePeriod(int ms) { s_gracePeriodMs = ms; }

private:
    static bool isSafeRecipient(const QString& to);

    static int s_gracePeriodMs;
};
