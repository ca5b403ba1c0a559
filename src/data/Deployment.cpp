/*
 * Decides which servers this run talks to, by starting from build defaults and replacing each one
 * for which the deployment file has a valid entry. useResourceFolder reads the file and publishes
 * the result as the current object; until then current() hands out the defaults. Readers get a
 * copy made under a mutex, so an object already fetched does not change when another is set.
 */
#include "data/Deployment.h"

#include "data/KTConstants.h"
#include "kantrel_config.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSettings>

#include <mutex>

namespace {

std::mutex gCurrentMutex;

// A deployment file holds five entries; a file of this size is not one and is not read.
constexpr qint64 kMaxDeploymentFileBytes = 64 * 1024;

// Built on first use. The reference may be used only while gCurrentMutex is held.
Deployment& currentStorage()
{
    static Deployment current;
    return current;
}

// Accepts 1 to 65535 and leaves port untouched on failure, so fromFile can keep its default.
bool parsePort(const QString& text, quint16& port)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    // toUInt would accept a leading plus sign, hence the separate test.
    if (!ok || value == 0 || value > 65535 || text.startsWith(u'+'))
        return false;
    port = quint16(value);
    return true;
}

// Splits "host[:port]" / "[v6]:port"; the port is 0 when absent.
bool splitHostAndPort(const QString& text, QString& host, quint16& port)
{
    port = 0;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0)
            return false;
        // For [::1]:8443 the bracket closes at index 4, the host is ::1 and the rest is :8443.
        host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (rest.isEmpty())
            return QHostAddress(host).protocol() == QAbstractSocket::IPv6Protocol;
        return rest.startsWith(u':') && parsePort(rest.mid(1), port)
               && QHostAddress(host).protocol() == QAbstractSocket::IPv6Protocol;
    }
    // An IPv6 address without brackets fails: ::1 splits into the host ":" and port 1, and ":" is
    // no host name.
    const qsizetype colon = text.lastIndexOf(u':');
    host = colon < 0 ? text : text.left(colon);
    if (colon >= 0 && !parsePort(text.mid(colon + 1), port))
        return false;
    return Deployment::isValidHostName(host);
}

} // namespace

Deployment::Deployment()
    : m_szRegistrationServerHost(QStringLiteral(KANTREL_DEFAULT_REGISTRATION_SERVER_HOST))
    , m_szMakerWebHost(QStringLiteral(KANTREL_DEFAULT_MAKER_WEB_HOST))
    , m_nMakerWebPort(KANTREL_DEFAULT_MAKER_WEB_PORT)
    , m_szPublicWebHost(QStringLiteral(KANTREL_DEFAULT_PUBLIC_WEB_HOST))
    , m_szMakerDomain(QStringLiteral(KANTREL_DEFAULT_MAKER_DOMAIN))
{
}

// Entries are checked one by one, so a bad one does not discard the others.
Deployment Deployment::fromFile(const QString& iniPath)
{
    Deployment d;
    const QFileInfo info(iniPath);
    if (!info.isFile() || info.size() > kMaxDeploymentFileBytes)
        return d;
    QSettings settings(iniPath, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return d;
    settings.beginGroup(kDeploymentGroup);
    const auto text = [&settings](const QString& key) {
        return settings.value(key).toString().trimmed();
    };

    const QString server = text(kRegistrationServerHostKey);
    if (isValidHostAndPort(server))
        d.m_szRegistrationServerHost = server;
    const QString makerHost = text(kMakerWebHostKey);
    if (isValidHostName(makerHost))
        d.m_szMakerWebHost = makerHost;
    quint16 port = 0;
    if (parsePort(text(kMakerWebPortKey), port))
        d.m_nMakerWebPort = port;
    const QString publicHost = text(kPublicWebHostKey);
    if (isValidHostName(publicHost))
        d.m_szPublicWebHost = publicHost;
    const QString domain = text(kMakerDomainKey);
    if (isValidDomain(domain))
        d.m_szMakerDomain = domain;
    return d;
}

Deployment Deployment::fromResourceFolder(const QString& resourceFolder)
{
    if (resourceFolder.isEmpty())
        return Deployment();
    return fromFile(QDir(resourceFolder).filePath(kDeploymentFile));
}

Deployment Deployment::current()
{
    std::lock_guard<std::mutex> lock(gCurrentMutex);
    return currentStorage();
}

void Deployment::setCurrent(const Deployment& deployment)
{
    std::lock_guard<std::mutex> lock(gCurrentMutex);
    currentStorage() = deployment;
}

void Deployment::useResourceFolder(const QString& resourceFolder)
{
    setCurrent(fromResourceFolder(resourceFolder));
}

// Drops the port and the brackets of an IPv6 address, unlike registrationServerHost.
QString Deployment::registrationServerHostName() const
{
    QString host;
    quint16 port = 0;
    splitHostAndPort(m_szRegistrationServerHost, host, port);
    return host;
}

quint16 Deployment::registrationServerPort() const
{
    QString host;
    quint16 port = 0;
    splitHostAndPort(m_szRegistrationServerHost, host, port);
    // Zero stands for an absent port; 443 is the standard HTTPS port.
    return port ? port : 443;
}

QString Deployment::oploURL() const
{
    return HTTPS_KEY + m_szRegistrationServerHost + kOploActionPath;
}

bool Deployment::isValidHostName(const QString& host)
{
    if (host.isEmpty() || host.size() > 253)
        return false;
    if (QHostAddress(host).protocol() == QAbstractSocket::IPv4Protocol)
        return true;
    return isValidDomain(host);
}

bool Deployment::isValidHostAndPort(const QString& hostAndPort)
{
    QString host;
    quint16 port = 0;
    return !hostAndPort.isEmpty() && splitHostAndPort(hostAndPort, host, port);
}

// A label has 1 to 63 characters (1 + 61 + 1) and neither starts nor ends with a hyphen. A single
// label such as localhost passes, as the dotted part may repeat zero times.
bool Deployment::isValidDomain(const QString& domain)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(?=.{1,253}$)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
        "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    return pattern.match(domain).hasMatch();
}

QString gszOploURL()
{
    return Deployment::current().oploURL();
}
