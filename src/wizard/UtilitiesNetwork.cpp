#include "data/Utilities.h"

#include "data/CInternalData.h"
#include "data/Deployment.h"
#include "data/KTConstants.h"
#include "wizard/CBERErrorLog.h"
#include "wizard/CBERErrorRecord.h"
#include "wizard/KTProxyInfo.h"
#include "wizard/ProxyDetection.h"
#include "platform/NetworkAddresses.h"
#include "platform/PlatformLog.h"

#include <QDialog>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr int kHostBufferSize = 255;
constexpr auto kFailedProbeLifetime = std::chrono::seconds(30);
// A silent host or proxy must not hold the wizard behind the invisible wait dialog.
constexpr int kProbeTimeLimitMs = 10000;
constexpr int kConnectGraceMs = 5000;

// Credentials in an address (scheme://user:password@host/...) stay out of the log; the rest of
// the address is kept character for character.
QString withoutUserInfo(const QString& url)
{
    const qsizetype start = url.indexOf(QStringLiteral("://"));
    if (start < 0)
        return url;
    const qsizetype authority = start + 3;
    qsizetype end = authority;
    while (end < url.size() && url.at(end) != u'/' && url.at(end) != u'?' && url.at(end) != u'#')
        ++end;
    const qsizetype at = url.lastIndexOf(u'@', end - 1);
    if (at < authority)
        return url;
    return url.left(authority) + url.mid(at + 1);
}

} // namespace

void Utilities::setupProxyIfEnabled()
{
    if (m_nProxyType >= 0)
        return;
    char host[kHostBufferSize] = {};
    unsigned short port = 0xFFFF;
    m_nProxyType = GetHTTPProxySetting(host, kHostBufferSize, &port);
    if (m_nProxyType == 0) {
        if (m_pInternalData)
            m_pInternalData->LogNetworkStatus(kLogNoProxy);
    } else if (m_nProxyType == 1) {
        const QString name = QString::fromLatin1(host);
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, name, port));
        m_szProxyHost = name;
        if (m_pInternalData)
            m_pInternalData->LogNetworkStatus(kLogFinalProxy.arg(name).arg(port));
    }
}

bool Utilities::hasInternetConnection()
{
    if (m_nProxyType == 2) {
        m_nInternetConnection = 1;
        m_bLastProbeFailed = false;
        return true;
    }

    const auto now = std::chrono::steady_clock::now();
    const bool stale = m_lastProbeClock && now - *m_lastProbeClock >= kFailedProbeLifetime;
    const QList<QHostAddress> addresses = NetworkAddresses::current();
    if (m_nInternetConnection != -1 && !(m_bLastProbeFailed && stale) && addresses == m_hostAddresses)
        return m_nInternetConnection != 0;

    m_lastProbeTime = QTime::currentTime();
    m_lastProbeClock = now;

    QTcpSocket socket;
    KTProxyInfo info(m_pInternalData);
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &info, &KTProxyInfo::slotError);
    QObject::connect(&socket, &QAbstractSocket::hostFound, &info, &KTProxyInfo::hostFound);
    QObject::connect(&socket, &QAbstractSocket::proxyAuthenticationRequired, &info,
                     &KTProxyInfo::proxyAuthenticationRequired, Qt::DirectConnection);
    // The browser's own loads through this proxy use them too.
    QObject::connect(&info, &KTProxyInfo::credentialsGiven, &info,
                     [this](const QString& host, quint16 port, const QString& user, const QString& password) {
                         rememberProxyCredentials(host, port, user, password);
                     });
    QObject::connect(&info, &KTProxyInfo::credentialsRefused, &info,
                     [this](const QString& host, quint16 port) { refuseProxyCredentials(host, port); });

    QDialog wait;
    wait.setModal(true);
    wait.resize(0, 0);
    QObject::connect(&socket, &QAbstractSocket::connected, &wait, &QDialog::accept);
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &wait, &QDialog::reject);

    // The limit counts network time only: it pauses while the user types proxy credentials.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &wait, &QDialog::reject);
    int remainingMs = kProbeTimeLimitMs;
    QObject::connect(&info, &KTProxyInfo::credentialDialogStarted, &limit, [&limit, &remainingMs] {
        remainingMs = qMax(0, limit.remainingTime());
        limit.stop();
    });
    QObject::connect(&info, &KTProxyInfo::credentialDialogFinished, &limit,
                     [&limit, &remainingMs] { limit.start(remainingMs); });

    const Deployment deployment = Deployment::current();
    limit.start(kProbeTimeLimitMs);
    socket.connectToHost(deployment.makerWebHost(), deployment.makerWebPort(), QIODevice::ReadWrite);
    // An error raised inside connectToHost has already rejected the dialog, before exec() could see it.
    const bool failedAtOnce = socket.state() == QAbstractSocket::UnconnectedState;
    const int outcome = failedAtOnce ? int(QDialog::Rejected) : wait.exec();
    remainingMs = limit.isActive() ? limit.remainingTime() : 0;
    limit.stop();

    if (outcome == QDialog::Rejected && socket.error() != QAbstractSocket::ProxyAuthenticationRequiredError) {
        if (m_pInternalData)
            m_pInternalData->LogNetworkStatus(kLogNoNetwork);
        m_lastProbeTime = QTime::currentTime();
        m_lastProbeClock = std::chrono::steady_clock::now();
        m_nInternetConnection = 0;
        m_bLastProbeFailed = true;
        m_hostAddresses = addresses;
        return false;
    }

    const bool connected = socket.state() == QAbstractSocket::ConnectedState
                           || socket.waitForConnected(qMin(kConnectGraceMs, remainingMs));
    if (m_nProxyType != 0) {
        const QAbstractSocket::SocketError error = socket.error();
        m_bProxyReachable = info.m_bProtectedProxy
                            || (info.m_bHostFound && error == QAbstractSocket::UnknownSocketError)
                            || error == QAbstractSocket::ProxyAuthenticationRequiredError;
    }
    const bool online = connected || m_bProxyReachable;
    m_nInternetConnection = online ? 1 : 0;
    m_bLastProbeFailed = !online;
    m_hostAddresses = addresses;
    return online;
}

namespace {

QString proxyKey(const QString& host, quint16 port)
{
    return host.toLower() + QLatin1Char(':') + QString::number(port);
}

} // namespace

void Utilities::rememberProxyCredentials(const QString& host, quint16 port, const QString& user,
                                         const QString& password)
{
    const QString key = proxyKey(host, port);
    m_refusedProxies.remove(key);
    m_proxyCredentials.insert(key, {user, password});
}

void Utilities::refuseProxyCredentials(const QString& host, quint16 port)
{
    const QString key = proxyKey(host, port);
    m_proxyCredentials.remove(key);
    m_refusedProxies.insert(key);
}

bool Utilities::proxyCredentials(const QString& host, quint16 port, bool retry, QString& user, QString& password,
                                 QWidget* parent)
{
    const QString key = proxyKey(host, port);
    // A Cancel stands for the rest of the run: the loads through that proxy fail without asking.
    if (m_refusedProxies.contains(key))
        return false;
    const auto known = m_proxyCredentials.constFind(key);
    if (!retry && known != m_proxyCredentials.constEnd()) {
        user = known->first;
        password = known->second;
        return true;
    }
    KTProxyInfo info(m_pInternalData, parent);
    if (!info.getUserCrendential(host, QString::number(port))) {
        refuseProxyCredentials(host, port);
        return false;
    }
    rememberProxyCredentials(host, port, info.m_szUserName, info.m_szPassword);
    user = info.m_szUserName;
    password = info.m_szPassword;
    return true;
}

void Utilities::LogBERError(const QString& url, const QString& code, const QString& message)
{
    // A missing release type is U+0000, which no XML document may hold: the piece stays empty.
    const QString releaseType = m_chReleaseType.isNull() ? QString() : QString(m_chReleaseType);
    CBERErrorRecord record;
    record.SetProductInfo(m_szProductCode,
                          QStringLiteral("%1.%2.%3.%4").arg(m_szRelease, m_szSubRelease, m_szMinorRelease, releaseType),
                          m_szLocaleID);
    record.SetServerError(withoutUserInfo(url), code, message);
    const int result = CBERErrorLog::Log(record);
    if (result != CBERErrorLog::Written)
        platformLog(QStringLiteral("Error report not written to %1 (%2)").arg(CBERErrorLog::LogPath()).arg(result));
}
