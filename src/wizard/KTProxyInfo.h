#pragma once

#include <QAbstractSocket>
#include <QAuthenticator>
#include <QNetworkProxy>
#include <QObject>
#include <QString>

class CInternalData;
class QWidget;

// Receives what the probe socket reports during one connectivity probe, logs it and asks the
// user for proxy credentials when the proxy wants them. Lives only for that probe.
class KTProxyInfo : public QObject
{
    Q_OBJECT
public:
    explicit KTProxyInfo(CInternalData* data, QWidget* parentWidget = nullptr);

    bool getUserCrendential(const QString& host, const QString& port);

    QWidget* m_pParentWidget = nullptr;
    QString m_szUserName;
    QString m_szPassword;
    int m_nSocketError = 0;
    bool m_bHostFound = false;
    bool m_bProtectedProxy = false;
    CInternalData* m_pInternalData = nullptr;

signals:
    // Around the credential dialog, so that the probe's time limit counts only network time.
    void credentialDialogStarted();
    void credentialDialogFinished();
    // The user confirmed credentials for the proxy; the probe's socket goes on with them.
    void credentialsGiven(const QString& host, quint16 port, const QString& user, const QString& password);
    // The user cancelled the credential form for the proxy.
    void credentialsRefused(const QString& host, quint16 port);

public slots:
    void slotError(QAbstractSocket::SocketError error);
    void proxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);
    void hostFound();

private:
    void log(const QString& message) const;
};
