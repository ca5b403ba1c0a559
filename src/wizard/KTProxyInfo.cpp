#include "wizard/KTProxyInfo.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "ui_ProxyUserCrendential.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QDialog>

KTProxyInfo::KTProxyInfo(CInternalData* data, QWidget* parentWidget)
    : m_pParentWidget(parentWidget)
    , m_pInternalData(data)
{
}

void KTProxyInfo::log(const QString& message) const
{
    if (m_pInternalData)
        m_pInternalData->LogNetworkStatus(message);
}

void KTProxyInfo::slotError(QAbstractSocket::SocketError error)
{
    m_nSocketError = int(error);
    log(kLogSocketError.arg(m_nSocketError));
}

void KTProxyInfo::hostFound()
{
    m_bHostFound = true;
    log(kLogHostFound);
}

void KTProxyInfo::proxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator)
{
    if (!authenticator) {
        log(kLogNullAuthenticator);
        return;
    }
    m_bProtectedProxy = true;
    log(kLogProtectedProxy);
    if (!getUserCrendential(proxy.hostName(), QString::number(proxy.port()))) {
        m_bHostFound = false;
        emit credentialsRefused(proxy.hostName(), proxy.port());
        return;
    }
    authenticator->setUser(m_szUserName);
    authenticator->setPassword(m_szPassword);
    emit credentialsGiven(proxy.hostName(), proxy.port(), m_szUserName, m_szPassword);
}

bool KTProxyInfo::getUserCrendential(const QString& host, const QString& port)
{
    QDialog dialog(m_pParentWidget);
    Ui_ProxyUserCrendential form;
    form.setupUi(&dialog);
    dialog.setWindowTitle(QCoreApplication::translate("QObject", "Connect to ") + host + QLatin1Char(':') + port);
    dialog.setModal(true);
    form.IDS_ProxyServerName->setText(host);

    emit credentialDialogStarted();
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    emit credentialDialogFinished();
    if (!confirmed) {
        log(kLogCredentialFailed);
        return false;
    }
    m_szUserName = form.IDS_UserName->text();
    m_szPassword = form.IDS_Password->text();
    log(kLogCredentialRetrieved);
    return true;
}
