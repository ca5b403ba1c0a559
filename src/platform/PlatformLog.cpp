#include "platform/PlatformLog.h"

#include <syslog.h>

void platformLog(const QString& message)
{
    const QByteArray text = message.toUtf8();
    ::syslog(LOG_USER | LOG_NOTICE, "%s", text.constData());
}
