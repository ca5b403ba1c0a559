#include "BenchDeferringPage.h"

#include "platform/NavigationScript.h"
#include "platform/ScriptWorld.h"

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
    const QString secret = QUuid::createUuid().toString(QUuid::Id128);
    m_tag = navigationMessageTag(secret);
    // "empty" and "none" show what the script itself costs: with no script nothing is held in the
    // page, and every navigation is refused and repeated. "isolated" shows what a world of the
    // script's own costs in the local pages.
    const QByteArray kind = qgetenv("KANTREL_BENCH_DEFERRING_SCRIPT");
    if (kind == "none")
        return;
    if (kind == "isolated") {
        m_isolated = true;
        QWebEngineScript script;
        script.setSourceCode(navigationScriptSource(secret));
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setRunsOnSubFrames(true);
        scripts().insert(script);
        return;
    }
    ScriptWorld::insert(scripts(), QStringLiteral("bench-navigation"),
                        kind == "empty" ? QStringLiteral("void 0;") : navigationScriptSource(secret));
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

void BenchDeferringPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                                  const QString&)
{
    if (!message.startsWith(m_tag))
        return;
    const QJsonObject held = QJsonDocument::fromJson(message.mid(m_tag.size()).toUtf8()).object();
    if (held.value(QLatin1String("k")).toString() != QLatin1String("hold"))
        return;
    const QJsonArray path = held.value(QLatin1String("path")).toArray();
    const QUrl url = QUrl::fromEncoded(held.value(QLatin1String("url")).toString().toUtf8());
    const QString call = QStringLiteral("window.__ktnav.release(%1, %2)")
                             .arg(QString::fromUtf8(QJsonDocument(path).toJson(QJsonDocument::Compact)))
                             .arg(held.value(QLatin1String("id")).toInt());
    QTimer::singleShot(0, this, [this, url, call] {
        m_pass = url.adjusted(QUrl::RemoveFragment);
        runJavaScript(call, m_isolated ? quint32(QWebEngineScript::ApplicationWorld)
                                       : ScriptWorld::forDocument(this->url()));
    });
}
