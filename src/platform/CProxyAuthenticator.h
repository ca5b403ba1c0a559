#pragma once

#include "platform/CBrowserWidget.h"

#include <QObject>
#include <QPointer>
#include <QSet>

class CBrowserPage;
class QAuthenticator;

// Answers a proxy's demand for credentials on the loads of one browser page: with what the
// credential source gives, or by cancelling the load, which then fails as a navigation error.
// An authenticator left untouched would make the engine retry with empty credentials.
class CProxyAuthenticator : public QObject
{
    Q_OBJECT

public:
    explicit CProxyAuthenticator(CBrowserPage* page);

    void setSource(ProxyCredentialSource source) { m_source = std::move(source); }

private:
    void onProxyAuthenticationRequired(const QUrl& requestUrl, QAuthenticator* authenticator,
                                       const QString& proxyHost);

    QPointer<CBrowserPage> m_page;
    ProxyCredentialSource m_source;
    // Proxies that were given credentials: asking again means it refused them.
    QSet<QString> m_answered;
};
