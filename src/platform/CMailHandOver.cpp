#include "platform/CMailHandOver.h"

#include <QCoreApplication>
#include <QProcess>

int CMailHandOver::s_timeoutMs = 30000;

bool CMailHandOver::isSafeRecipient(const QString& to)
{
    // xdg-email takes a recipient that begins with "mailto:" as a whole message address, whose
    // query could attach any file or add recipients; a plain address is encoded by xdg-email.
    const QString recipient = to.trimmed();
    return !recipient.startsWith(QLatin1Char('-'))
           && !recipient.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

QStringList CMailHandOver::arguments(const QString& to, const QString& subject, const QString& body,
                                     const QString& attachmentPath)
{
    if (!isSafeRecipient(to))
        return {};
    const QString recipient = to.trimmed();
    // xdg-email refuses an option with an empty text.
    QStringList args;
    if (!subject.isEmpty())
        args << QStringLiteral("--subject") << subject;
    if (!body.isEmpty())
        args << QStringLiteral("--body") << body;
    if (!attachmentPath.isEmpty())
        args << QStringLiteral("--attach") << attachmentPath;
    if (!recipient.isEmpty())
        args << recipient;
    return args;
}

bool CMailHandOver::send(const QString& to, const QString& subject, const QString& body,
                         const QString& attachmentPath, QString* error)
{
    const QStringList args = arguments(to, subject, body, attachmentPath);
    if (!isSafeRecipient(to)) {
        if (error)
            *error = QStringLiteral("refused recipient \"%1\"").arg(to);
        return false;
    }
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(QStringLiteral("xdg-email"), args);
    if (!process->waitForStarted()) {
        if (error)
            *error = process->errorString();
        delete process;
        return false;
    }
    if (!process->waitForFinished(s_timeoutMs)) {
        // Some mail programs stay in the foreground: the message is open, so it was handed over.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        if (QCoreApplication::instance())
            process->setParent(QCoreApplication::instance());
        return true;
    }
    const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    if (!ok && error)
        *error = QStringLiteral("xdg-email exit %1: %2")
                     .arg(process->exitCode())
                     .arg(QString::fromLocal8Bit(process->readAll()).trimmed());
    delete process;
    return ok;
}
