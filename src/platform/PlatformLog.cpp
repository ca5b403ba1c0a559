/*
 * Writes diagnostic lines to the system log, or to a sink when one is set, after cutting down the
 * addresses in them. platformLog sends the whole message through logSafeText, which finds
 * addresses by pattern and gives each match to the text form of logAddress; the QUrl form does the
 * same for an address already parsed. The sink is a plain static pointer without a lock.
 */
#include "platform/PlatformLog.h"

#include <QRegularExpression>
#include <QUrl>

#include <syslog.h>

namespace {

PlatformLogSink s_sink = nullptr;

// An address as the system log may show it: scheme, host and path.
QString logAddress(const QString& url)
{
    const qsizetype separator = url.indexOf(QLatin1String("://"));
    if (separator < 0) {
        // An address without a host (mailto:, data:, javascript:) keeps only its scheme.
        const qsizetype colon = url.indexOf(QLatin1Char(':'));
        return colon < 0 ? QString() : url.left(colon + 1);
    }
    QString rest = url.mid(separator + 3);
    static const QRegularExpression queryOrFragment(QStringLiteral("[?#]"));
    const qsizetype end = rest.indexOf(queryOrFragment);
    if (end >= 0)
        rest.truncate(end);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    QString authority = slash < 0 ? rest : rest.left(slash);
    const QString path = slash < 0 ? QString() : rest.mid(slash);
    // The host follows the last @, since the user part may hold one itself.
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0)
        authority = authority.mid(at + 1);
    // A colon inside brackets belongs to an IPv6 host: in [::1]:80 the last colon comes after the
    // bracket and is cut with the port, in [::1] it comes before and stays.
    const qsizetype portColon = authority.lastIndexOf(QLatin1Char(':'));
    if (portColon >= 0 && portColon > authority.lastIndexOf(QLatin1Char(']')))
        authority.truncate(portColon);
    return url.left(separator + 3) + authority + path;
}

} // namespace

QString logAddress(const QUrl& url)
{
    // A local file has no host either, but keeps its path.
    if (!url.scheme().isEmpty() && url.host().isEmpty() && !url.isLocalFile())
        return url.scheme() + QLatin1Char(':');
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePort | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

QString logSafeText(const QString& message)
{
    // The second alternative runs to the end of the line, because the content of such an address
    // may hold spaces.
    static const QRegularExpression address(
        QStringLiteral("\\b[A-Za-z][A-Za-z0-9+.\\-]*://[^\\s\"'<>]*|\\b(mailto|data|javascript|blob):.*"),
        QRegularExpression::CaseInsensitiveOption);
    QString text;
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = address.globalMatch(message);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        text += message.mid(from, match.capturedStart() - from);
        text += logAddress(match.captured());
        from = match.capturedEnd();
    }
    text += message.mid(from);
    return text;
}

void platformLog(const QString& message)
{
    const QString line = logSafeText(message);
    if (s_sink) {
        s_sink(line);
        return;
    }
    // Goes to syslog as the argument of a fixed format, so that a %20 in an address is not read as
    // a conversion.
    const QByteArray text = line.toUtf8();
    ::syslog(LOG_USER | LOG_NOTICE, "%s", text.constData());
}

void setPlatformLogSink(PlatformLogSink sink)
{
    s_sink = sink;
}
