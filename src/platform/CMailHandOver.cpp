#include "platform/CMailHandOver.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

int CMailHandOver::s_gracePeriodMs = 3000;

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
    // The recipient and the message stay out of every error text: it goes to the system log.
    if (!isSafeRecipient(to)) {
        if (error)
            *error = QStringLiteral("the recipient was refused");
        return false;
    }
    auto* process = new QProcess;
    // Its output may repeat the message; nobody reads it, so it must not fill a pipe either.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    QEventLoop loop;
    QTimer grace;
    grace.setSingleShot(true);
    QObject::connect(&grace, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    process->start(QStringLiteral("xdg-email"), arguments(to, subject, body, attachmentPath));
    if (process->state() != QProcess::NotRunning) {
        grace.start(s_gracePeriodMs);
        QAbstractEventDispatcher::instance()->wakeUp();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    QObject::disconnect(process, nullptr, &loop, nullptr);

    if (process->error() == QProcess::FailedToStart) {
        if (error)
            *error = QStringLiteral("xdg-email could not be started: %1").arg(process->errorString());
        delete process;
        return false;
    }
    if (process->state() != QProcess::NotRunning) {
        // The mail program is open with the message.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        if (QCoreApplication::instance())
            process->setParent(QCoreApplication::instance());
        return true;
    }
    const bool ok = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    if (!ok && error)
        *error = process->exitStatus() == QProcess::NormalExit
                     ? QStringLiteral("xdg-email ended with status %1").arg(process->exitCode())
                     : QStringLiteral("xdg-email crashed");
    delete process;
    return ok;
}
