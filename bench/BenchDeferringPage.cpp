#include "BenchDeferringPage.h"


#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUuid>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {
// Chromium's net::ERR_ABORTED.
constexpr int kAborted = -3;
constexpr int kMaxRetries = 3;
}

BenchDeferringPage::BenchDeferringPage(QObject* parent)
    : QWebEnginePage(parent)
{
    connect(this, &QWebEnginePage::loadingChanged, this, &BenchDeferringPage::onLoadingChanged);
}

bool BenchDeferringPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type);
    if (!isMainFrame)
        return true;
    if (!m_pass.isEmpty() && url.adjusted(QUrl::RemoveFragment) == m_pass) {
        m_passed = m_pass;
        m_pass.clear();
        return true;
    }
    m_retries = 0;
    issueLater(url);
    return false;
}

void BenchDeferringPage::issueLater(const QUrl& url)
{
    QTimer::singleShot(0, this, [this, url] {
        m_pass = url.adjusted(QUrl::RemoveFragment);
        load(url);
    });
}

void BenchDeferringPage::onLoadingChanged(const QWebEngineLoadingInfo& info)
{
    if (m_passed.isEmpty() || info.url().adjusted(QUrl::RemoveFragment) != m_passed
        || info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    const QUrl url = m_passed;
    m_passed.clear();
    // Issued at once, the repeated load can still be stopped by the end of the refused one, which
    // a wizard's decision never sees, as it takes longer than a turn of the event loop.
    if (info.status() != QWebEngineLoadingInfo::LoadSucceededStatus && info.errorCode() == kAborted
        && ++m_retries <= kMaxRetries)
        issueLater(url);
}
