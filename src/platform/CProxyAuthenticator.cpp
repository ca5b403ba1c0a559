/*
 * Passes a proxy's demand to the credential source and writes the answer into the engine's
 * authenticator before the slot returns. Proxies already answered are remembered by host and port,
 * which lets the source tell a repeated demand from a first one.
 */
#include "platform/CProxyAuthenticator.h"

#include "platform/CBrowserPage.h"
#include "platform/PlatformLog.h"

#include <QAuthenticator>
#include <QNetworkProxy>

CProxyAuthenticator::CProxyAuthenticator(CBrowserPage* page)
    : QObject(page)
    , m_page(page)
{
    connect(page, &QWebEnginePage::proxyAuthenticationRequired, this,
            &CProxyAuthenticator::onProxyAuthenticationRequired);
}

void CProxyAuthenticator::onProxyAuthenticationRequired(const QUrl& requestUrl, QAuthenticator* authenticator,
                                                        const QString& proxyHost)
{
    if (!authenticator)
        return;
    // The engine names the proxy's host only; its port is the application proxy's.
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    // Port 0 marks a host other than the application proxy's. Case is ignored here and in the key,
    // so PROXY and proxy share one entry.
    const quint16 port = proxy.hostName().compare(proxyHost, Qt::CaseInsensitive) == 0 ? proxy.port() : 0;
    const QString key = proxyHost.toLower() + QLatin1Char(':') + QString::number(port);
    const bool retry = m_answered.contains(key);
    QString user;
    QString password;
    bool given = false;
    if (m_source && m_page) {
        CBrowserPage::BusyGuard guard(m_page);
        given = m_source(proxyHost, port, retry, user, password);
    }
    if (given) {
        m_answered.insert(key);
        authenticator->setUser(user);
        authenticator->setPassword(password);
        return;
    }
    // Forgetting the proxy makes its next demand count as a first one again.
    m_answered.remove(key);
    platformLog(QStringLiteral("Proxy credentials not given; the load fails: %1").arg(logAddress(requestUrl)));
    *authenticator = QAuthenticator();
}
