#pragma once

#include <QString>
#include <QStringList>

// Hands a new message with one attachment to the desktop mail program through xdg-email, run
// without a shell. The program's exit status is the result.
class CMailHandOver
{
public:
    static bool send(const QString& to, const QString& subject, const QString& body,
                     const QString& attachmentPath, QString* error = nullptr);
    // Empty when the message cannot be handed over safely (a recipient that reads as an option or
    // as a whole mailto address).
    static QStringList arguments(const QString& to, const QString& subject, const QString& body,
                                 const QString& attachmentPath);
    static void setTimeout(int ms) { s_timeoutMs = ms; }

private:
    static bool isSafeRecipient(const QString& to);

    static int s_timeoutMs;
};
