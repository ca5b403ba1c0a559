#include "platform/CBrowserPage.h"

#include "data/KTConstants.h"
#include "platform/BrowserEngine.h"
#include "platform/CBrowserWidget.h"
#include "platform/CHelpDialog.h"
#include "platform/ContentScript.h"
#include "platform/NavigationScript.h"
#include "platform/PlatformLog.h"
#include "platform/ScriptWorld.h"

#include <QAbstractEventDispatcher>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QUuid>
#include <QWebEngineCertificateError>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <memory>

namespace {

// Chromium's net::ERR_ABORTED: a load that was refused or superseded.
constexpr int kAbortedLoad = -3;
constexpr int kProxyAuthenticationRequired = 407;
constexpr int kMaxRepeats = 3;
// Chromium's net::ERR_FAILED: the engine reports no sub-frame load failures, and a failed frame is
// only seen from the page, without its own code.
constexpr int kFailedFrameLoad = -2;

const char* const kContentScriptName = "kt-content";
const char* const kNavigationScriptName = "kt-navigation";
// Chromium's own warning when a page's window.close() is refused because the window's history has
// more than one entry; the page asked to close its window all the same.
const char* const kRefusedCloseWarning = "Scripts may close only the windows that were opened by them.";

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The engine hands a navigation to any other scheme to the desktop once it is let through, so
// such a navigation is only ever shown to the wizard, never followed.
bool isShownByEngine(const QUrl& url)
{
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                                     QStringLiteral("about"), QStringLiteral("data"), QStringLiteral("blob")};
    return schemes.contains(url.scheme().toLower());
}

} // namespace

int CBrowserPage::s_answerTimeoutMs = 10000;

CBrowserPage::BusyGuard::BusyGuard(CBrowserPage* page)
    : m_page(page)
{
    ++m_page->m_busy;
}

CBrowserPage::BusyGuard::~BusyGuard()
{
    if (m_page && --m_page->m_busy == 0 && !m_page->m_queue.empty())
        m_page->scheduleDrain();
}

CBrowserPage::CBrowserPage(CBrowserWidget* widget, QObject* parent)
    : QWebEnginePage(browserProfile(), parent)
    , m_widget(widget)
    , m_secret(QUuid::createUuid().toString(QUuid::Id128))
    , m_messageTag(navigationMessageTag(m_secret))
{
    QWebEngineSettings* s = settings();
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    s->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);

    ScriptWorld::insert(scripts(), QString::fromLatin1(kContentScriptName), contentScriptSource());
    setDecidesNavigations(true);

    m_drainTimer.setSingleShot(true);
    m_drainTimer.setInterval(0);
    connect(&m_drainTimer, &QTimer::timeout, this, &CBrowserPage::drain);
    m_readyPollTimer.setInterval(50);
    connect(&m_readyPollTimer, &QTimer::timeout, this, &CBrowserPage::pollSwallowedLoad);

    connect(this, &QWebEnginePage::loadingChanged, this, &CBrowserPage::onLoadingChanged);
    connect(this, &QWebEnginePage::urlChanged, this, [this] { m_letThroughUncommitted = false; });
    connect(this, &QWebEnginePage::newWindowRequested, this, &CBrowserPage::onNewWindowRequested);
    connect(this, &QWebEnginePage::certificateError, this, [](QWebEngineCertificateError error) {
        platformLog(QStringLiteral("Certificate error refused: %1 %2")
                        .arg(logAddress(error.url()), error.description()));
        error.rejectCertificate();
    });
    connect(this, &QWebEnginePage::printRequested, this, [this] {
        runWhenIdle([w = m_widget] {
            if (w)
                w->printHTMLPage();
        });
    });
    connect(this, &QWebEnginePage::windowCloseRequested, this, &CBrowserPage::closeWindow);
}

CBrowserPage::~CBrowserPage() = default;

void CBrowserPage::setDecidesNavigations(bool on)
{
    m_decidesNavigations = on;
    const QString name = QString::fromLatin1(kNavigationScriptName);
    if (!on)
        ScriptWorld::remove(scripts(), name);
    else if (!ScriptWorld::contains(scripts(), name))
        ScriptWorld::insert(scripts(), name, navigationScriptSource(m_secret));
}

void CBrowserPage::closeWindow()
{
    runWhenIdle([w = m_widget] {
        if (w && w->parentWidget())
            w->parentWidget()->close();
    });
}

QString CBrowserPage::decisionKey(const QUrl& url)
{
    // Only the part after the last "#" goes; a "#" inside the fragment stays as written.
    const QString base = url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
    const QString fragment = url.fragment(QUrl::EncodeSpaces | QUrl::EncodeUnicode | QUrl::EncodeReserved);
    const int last = fragment.lastIndexOf(QLatin1Char('#'));
    return last < 0 ? base : base + QLatin1Char('#') + fragment.left(last);
}

quint32 CBrowserPage::scriptWorld() const
{
    return ScriptWorld::forDocument(url());
}

QVariant CBrowserPage::evaluate(const QString& script)
{
    if (m_inNavigationCallback) {
        platformLog(QStringLiteral("Page read refused inside a navigation callback"));
        return {};
    }
    struct Answer
    {
        QVariant value;
        bool done = false;
        QEventLoop* loop = nullptr;
    };
    auto answer = std::make_shared<Answer>();
    QPointer<CBrowserPage> self(this);
    BusyGuard guard(this);
    callPage(script, [answer](const QVariant& value) {
        answer->value = value;
        answer->done = true;
        if (answer->loop)
            answer->loop->quit();
    });
    if (!answer->done) {
        QEventLoop loop;
        answer->loop = &loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        timer.start(s_answerTimeoutMs);
        QAbstractEventDispatcher::instance()->wakeUp();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        answer->loop = nullptr;
        if (!answer->done)
            platformLog(QStringLiteral("The page did not answer a read in time"));
    }
    return answer->done ? answer->value : QVariant();
}

void CBrowserPage::callPage(const QString& script, std::function<void(const QVariant&)> answered)
{
    // The page may change with this call: a snapshot it sent before is no longer the page.
    m_decisionSnapshot = QString();
    ++m_pageCalls;
    ++m_callsUnderWay;
    QPointer<CBrowserPage> self(this);
    const auto finish = [self, answered = std::move(answered)](const QVariant& value) {
        if (self)
            --self->m_callsUnderWay;
        answered(value);
    };
    const quint32 world = scriptWorld();
    runJavaScript(ScriptWorld::guarded(world, script), world, [self, script, world, finish](const QVariant& value) {
        if (!self || !ScriptWorld::isOtherWorldAnswer(value)) {
            finish(value);
            return;
        }
        // The address shown is not yet, or no longer, the document's.
        const quint32 other = ScriptWorld::otherWorld(world);
        self->runJavaScript(ScriptWorld::guarded(other, script), other, [finish](const QVariant& again) {
            finish(ScriptWorld::isOtherWorldAnswer(again) ? QVariant() : again);
        });
    });
}

QString CBrowserPage::takeDecisionSnapshot()
{
    QString taken;
    std::swap(taken, m_decisionSnapshot);
    return taken;
}

void CBrowserPage::runWhenIdle(std::function<void()> task)
{
    if (m_busy == 0 && m_queue.empty()) {
        BusyGuard guard(this);
        task();
        return;
    }
    Event event;
    event.kind = EventKind::Task;
    event.task = std::move(task);
    enqueue(std::move(event));
}

void CBrowserPage::enqueue(Event event)
{
    m_queue.push_back(std::move(event));
    scheduleDrain();
}

void CBrowserPage::scheduleDrain()
{
    if (m_busy == 0 && !m_drainTimer.isActive())
        m_drainTimer.start();
}

void CBrowserPage::drain()
{
    if (m_busy > 0 || m_queue.empty())
        return;
    Event event = std::move(m_queue.front());
    m_queue.pop_front();
    QPointer<CBrowserPage> self(this);
    {
        BusyGuard guard(this);
        deliver(event);
    }
    if (self && m_busy == 0 && !m_queue.empty())
        scheduleDrain();
}

void CBrowserPage::deliver(Event& event)
{
    switch (event.kind) {
    case EventKind::Decide:
        decide(event);
        break;
    case EventKind::Complete:
        if (m_widget)
            m_widget->raiseDocumentCompleteEvent(event.url.toString(QUrl::FullyEncoded));
        break;
    case EventKind::Error:
        if (m_widget) {
            bool cancel = false;
            m_widget->raiseNavigateError(event.url.toString(QUrl::FullyEncoded), event.status, cancel);
        }
        break;
    case EventKind::Task:
        if (event.task)
            event.task();
        break;
    }
}

bool CBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    bool followable = false;
    if (!screenTarget(url, followable))
        return false;
    if (!m_decidesNavigations)
        return followable;

    const QString key = decisionKey(url);
    SentSnapshot leaving;
    if (isMainFrame)
        std::swap(leaving, m_leavingSnapshot);
    if (followable && !m_passKey.isEmpty() && key == m_passKey) {
        m_passKey.clear();
        if (isMainFrame) {
            m_suppressCompleteKey.clear();
            // Only a server can redirect; Chromium reports no URL change when the refused attempt
            // already showed the same address, so local pages never count as uncommitted.
            m_letThroughUncommitted = isWebAddress(url);
            m_loadPending = true;
        }
        return true;
    }
    // The page's own reload arrives as a client redirect.
    if (isMainFrame && !m_freshReloadKey.isEmpty() && key == m_freshReloadKey
        && (type == NavigationTypeReload || type == NavigationTypeRedirect)) {
        m_freshReloadKey.clear();
        m_loadPending = true;
        return true;
    }
    if (isMainFrame)
        m_repeated.reset();
    if (!isMainFrame && followable)
        return decideFrameNavigation(key);

    if (isMainFrame && type == NavigationTypeRedirect && m_letThroughUncommitted && followable) {
        // A server redirect: Chromium cannot refuse and repeat it, so it is decided here, where
        // the page cannot be read.
        if (m_busy > 0 || !m_widget) {
            platformLog(QStringLiteral("Server redirect followed while busy: %1").arg(logAddress(QUrl(key))));
            return true;
        }
        bool cancel = false;
        if (!decideInCallback(key, cancel))
            return false;
        if (!cancel) {
            m_loadPending = true;
            m_suppressCompleteKey.clear();
        }
        return !cancel;
    }

    Event event;
    event.kind = EventKind::Decide;
    event.url = url;
    event.type = type;
    event.neverLoad = !followable;
    if (leaving.key == key)
        event.snapshot = leaving;
    // While Chromium asks, the history's current entry is the one it is about to show.
    if (type == NavigationTypeBackForward)
        event.historyIndex = history()->currentItemIndex();
    enqueue(std::move(event));
    return false;
}

bool CBrowserPage::decideFrameNavigation(const QString& key)
{
    // What reaches this point in a frame is no navigation of the page's own (those are held in
    // the page): a frame's first load, a parent setting a frame's address, a server redirect, a
    // step in history. Chromium cannot refuse and repeat it for one frame, so it is decided here,
    // where the page cannot be read.
    if (m_busy > 0 || !m_widget) {
        platformLog(QStringLiteral("Frame navigation followed while busy: %1").arg(logAddress(QUrl(key))));
        return true;
    }
    bool cancel = false;
    if (!decideInCallback(key, cancel))
        return false;
    if (cancel) {
        m_passKey.clear();
        m_refusedFrameKeys.insert(key);
    }
    return !cancel;
}

bool CBrowserPage::decideInCallback(const QString& key, bool& cancel)
{
    QPointer<CBrowserPage> self(this);
    m_inNavigationCallback = true;
    {
        BusyGuard guard(this);
        m_widget->raiseBeforeNavigate2Event(key, cancel);
    }
    if (!self)
        return false;
    m_inNavigationCallback = false;
    return true;
}

bool CBrowserPage::screenTarget(const QUrl& url, bool& followable)
{
    if (url.toString(QUrl::FullyEncoded).contains(KTHelpPage)) {
        QTimer::singleShot(0, this, [this, url] { openHelp(url); });
        return false;
    }
    const bool fakeFile = url.scheme().compare(FAKEFILE, Qt::CaseInsensitive) == 0;
    followable = !fakeFile && isShownByEngine(url);
    if (!followable && !fakeFile)
        platformLog(QStringLiteral("Navigation to another scheme is not followed: %1").arg(url.scheme()));
    return true;
}

void CBrowserPage::decide(const Event& event)
{
    if (!m_widget)
        return;
    const QString key = decisionKey(event.url);
    const int ownNavigations = m_ownNavigations;
    QPointer<CBrowserPage> self(this);
    bool cancel = false;
    m_decisionSnapshot = event.snapshot.calls == m_pageCalls ? event.snapshot.text : QString();
    m_widget->raiseBeforeNavigate2Event(key, cancel);
    if (!self)
        return;
    m_decisionSnapshot = QString();
    if (cancel || event.neverLoad) {
        if (cancel)
            m_passKey.clear();
        if (m_loadPending)
            completeSwallowedLoad();
        return;
    }
    if (ownNavigations != m_ownNavigations) {
        platformLog(QStringLiteral("Navigation superseded during its decision: %1").arg(logAddress(QUrl(key))));
        return;
    }
    if (event.held) {
        release(event);
        return;
    }
    // A step in history may stop itself (a local page reloads itself), and a form is sent again by
    // the page: only a load the browser issues is watched.
    if (event.type != NavigationTypeBackForward && event.type != NavigationTypeFormSubmitted) {
        m_repeated = event;
        m_repeatAttempts = 0;
        m_repeatedOwnNavigations = m_ownNavigations;
    }
    reissue(event);
}

void CBrowserPage::repeatStoppedNavigation()
{
    // The end of the refused navigation can stop the one issued in its place when that follows
    // within a turn or two: it is issued again, a few times at most.
    if (!m_repeated || !m_loadPending || isLoading() || m_ownNavigations != m_repeatedOwnNavigations
        || ++m_repeatAttempts > kMaxRepeats) {
        m_repeated.reset();
        return;
    }
    platformLog(
        QStringLiteral("The repeated navigation was stopped; issued again: %1").arg(logAddress(m_repeated->url)));
    const Event again = *m_repeated;
    reissue(again);
}

void CBrowserPage::release(const Event& event)
{
    const QString key = decisionKey(event.url);
    m_passKey = key;
    const QString path = QString::fromUtf8(QJsonDocument(event.framePath).toJson(QJsonDocument::Compact));
    const QString call = QStringLiteral("window.__ktnav ? window.__ktnav.release(%1, %2) : false")
                             .arg(path)
                             .arg(event.holdId);
    QPointer<CBrowserPage> self(this);
    callPage(call, [self, key](const QVariant& sent) {
        if (sent.toBool() || !self)
            return;
        if (self->m_passKey == key)
            self->m_passKey.clear();
        platformLog(QStringLiteral("The held navigation is gone; nothing was sent: %1").arg(logAddress(QUrl(key))));
    });
}

void CBrowserPage::reissue(const Event& event)
{
    const QString key = decisionKey(event.url);
    m_passKey = key;
    switch (event.type) {
    case NavigationTypeFormSubmitted: {
        if (!evaluateContentScript(this, QStringLiteral("resubmit"), QJsonArray{key}).toBool()) {
            m_passKey.clear();
            platformLog(QStringLiteral("The submitted form is gone; nothing was sent: %1").arg(logAddress(QUrl(key))));
        }
        break;
    }
    case NavigationTypeBackForward: {
        QWebEngineHistory* h = history();
        const QList<QWebEngineHistoryItem> items = h->items();
        const int current = h->currentItemIndex();
        int best = -1;
        if (event.historyIndex >= 0 && event.historyIndex < items.size()
            && decisionKey(items.at(event.historyIndex).url()) == key)
            best = event.historyIndex;
        for (int i = 0; i < items.size() && best < 0; ++i) {
            if (i == current || decisionKey(items.at(i).url()) != key)
                continue;
            if (best < 0 || qAbs(i - current) < qAbs(best - current))
                best = i;
        }
        if (best >= 0) {
            // The page reloads itself before its scripts run (see NavigationScript.cpp), so that
            // its files are read afresh; that reload is part of this navigation.
            if (event.url.isLocalFile())
                m_freshReloadKey = key;
            h->goToItem(items.at(best));
        } else {
            load(event.url);
        }
        break;
    }
    default:
        load(event.url);
        break;
    }
}

void CBrowserPage::completeSwallowedLoad()
{
    // A navigation the page started while loading was refused; Chromium then drops that page's
    // own load end, so it is reported from the document's state.
    if (evaluate(QStringLiteral("document.readyState")).toString() == QLatin1String("complete")) {
        if (!m_loadPending)
            return;
        m_loadPending = false;
        m_readyPollTimer.stop();
        m_suppressCompleteKey = decisionKey(url());
        Event event;
        event.kind = EventKind::Complete;
        event.url = url();
        m_queue.push_front(std::move(event));
    } else if (!m_readyPollTimer.isActive()) {
        m_readyPollTimer.start();
    }
}

void CBrowserPage::pollSwallowedLoad()
{
    if (!m_loadPending) {
        m_readyPollTimer.stop();
        return;
    }
    if (m_busy > 0)
        return;
    BusyGuard guard(this);
    completeSwallowedLoad();
}

void CBrowserPage::onLoadingChanged(const QWebEngineLoadingInfo& info)
{
    // A refused or superseded navigation ends as stopped, or as failed with ERR_ABORTED: neither
    // is a result of the page.
    const bool aborted = info.status() == QWebEngineLoadingInfo::LoadStoppedStatus
                         || (info.status() == QWebEngineLoadingInfo::LoadFailedStatus
                             && info.errorCode() == kAbortedLoad
                             && info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain);
    if (aborted && m_repeated && m_loadPending && decisionKey(info.url()) == decisionKey(m_repeated->url)) {
        Event task;
        task.kind = EventKind::Task;
        task.task = [self = QPointer<CBrowserPage>(this)] {
            if (self)
                self->repeatStoppedNavigation();
        };
        enqueue(std::move(task));
    }
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus || aborted)
        return;
    m_repeated.reset();
    m_letThroughUncommitted = false;
    m_loadPending = false;
    m_readyPollTimer.stop();
    Event event;
    event.url = info.url();
    // A server's error page is still its answer; a proxy's demand for credentials that were not
    // given is not.
    const bool proxyRefused = info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain
                              && info.errorCode() == kProxyAuthenticationRequired;
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus
        || (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain && !proxyRefused)) {
        if (!m_suppressCompleteKey.isEmpty() && m_suppressCompleteKey == decisionKey(info.url())) {
            m_suppressCompleteKey.clear();
            return;
        }
        event.kind = EventKind::Complete;
    } else {
        platformLog(QStringLiteral("Load error %1 (%2): %3")
                        .arg(info.errorCode())
                        .arg(info.errorString(), logAddress(info.url())));
        event.kind = EventKind::Error;
        event.status = info.errorCode();
    }
    m_suppressCompleteKey.clear();
    enqueue(std::move(event));
}

void CBrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                            int lineNumber, const QString& sourceID)
{
    if (message.startsWith(m_messageTag)) {
        const QJsonDocument doc = QJsonDocument::fromJson(message.mid(m_messageTag.size()).toUtf8());
        if (doc.isObject())
            onPageMessage(doc.object());
        return;
    }
    if (level == WarningMessageLevel && message == QLatin1String(kRefusedCloseWarning))
        closeWindow();
    QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
}

void CBrowserPage::onPageMessage(const QJsonObject& message)
{
    const QString kind = message.value(QLatin1String("k")).toString();
    const QJsonArray path = message.value(QLatin1String("path")).toArray();
    if (kind == QLatin1String("doc")) {
        if (path.isEmpty()) {
            m_refusedFrameKeys.clear();
            m_freshReloadKey.clear();
            m_leavingSnapshot = SentSnapshot();
        }
    } else if (kind == QLatin1String("snap")) {
        m_leavingSnapshot = path.isEmpty() ? arrivedSnapshot(message) : SentSnapshot();
    } else if (kind == QLatin1String("snap-off")) {
        m_leavingSnapshot = SentSnapshot();
    } else if (kind == QLatin1String("loaded")) {
        for (const QJsonValue& failed : message.value(QLatin1String("failed")).toArray()) {
            const QUrl target = QUrl::fromEncoded(failed.toString().toUtf8());
            if (m_refusedFrameKeys.remove(decisionKey(target)))
                continue;
            platformLog(QStringLiteral("Frame load failed: %1").arg(logAddress(target)));
            Event event;
            event.kind = EventKind::Error;
            event.url = target;
            event.status = kFailedFrameLoad;
            enqueue(std::move(event));
        }
        if (path.isEmpty())
            return;
        Event event;
        event.kind = EventKind::Complete;
        event.url = url();
        enqueue(std::move(event));
    } else if (kind == QLatin1String("hold")) {
        const QUrl target = QUrl::fromEncoded(message.value(QLatin1String("url")).toString().toUtf8());
        bool followable = false;
        if (!screenTarget(target, followable))
            return;
        Event event;
        event.kind = EventKind::Decide;
        event.url = target;
        event.type = message.value(QLatin1String("post")).toBool() ? NavigationTypeFormSubmitted
                                                                     : NavigationTypeLinkClicked;
        event.neverLoad = !followable;
        event.held = true;
        event.holdId = message.value(QLatin1String("id")).toInt();
        event.framePath = path;
        if (path.isEmpty())
            event.snapshot = arrivedSnapshot(message);
        enqueue(std::move(event));
    }
}

CBrowserPage::SentSnapshot CBrowserPage::arrivedSnapshot(const QJsonObject& message) const
{
    const QJsonValue snap = message.value(QLatin1String("snap"));
    if (m_callsUnderWay > 0 || !snap.isString())
        return {};
    return {decisionKey(QUrl::fromEncoded(message.value(QLatin1String("url")).toString().toUtf8())), snap.toString(),
            m_pageCalls};
}

void CBrowserPage::onNewWindowRequested(QWebEngineNewWindowRequest& request)
{
    // The request is never opened here: no second view exists, so no state of this page changes.
    const QUrl url = request.requestedUrl();
    if (isWebAddress(url)) {
        QTimer::singleShot(0, [url] { QDesktopServices::openUrl(url); });
    } else {
        platformLog(QStringLiteral("New window refused: %1").arg(logAddress(url)));
    }
}

void CBrowserPage::openHelp(const QUrl& url)
{
    QWidget* owner = m_widget ? m_widget->parentWidget() : nullptr;
    CHelpDialog::open(owner, url);
}

void CBrowserPage::javaScriptAlert(const QUrl&, const QString& msg)
{
    BusyGuard guard(this);
    QMessageBox box(QMessageBox::Critical, m_widget ? m_widget->window()->windowTitle() : QString(), msg,
                    QMessageBox::Ok, m_widget ? m_widget->window() : nullptr);
    box.exec();
}

bool CBrowserPage::javaScriptConfirm(const QUrl&, const QString& msg)
{
    BusyGuard guard(this);
    QMessageBox box(QMessageBox::Critical, m_widget ? m_widget->window()->windowTitle() : QString(), msg,
                    QMessageBox::Ok | QMessageBox::Cancel, m_widget ? m_widget->window() : nullptr);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

QStringList CBrowserPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&)
{
    BusyGuard guard(this);
    QFileDialog dialog(m_widget ? m_widget->window() : nullptr, QString(), QDir::homePath(),
                       QStringLiteral("XML (*.xml)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().constFirst()};
}
