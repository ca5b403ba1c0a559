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

#include <algorithm>
#include <memory>

namespace {

// Chromium's net::ERR_ABORTED: a load that was refused or superseded.
constexpr int kAbortedLoad = -3;
constexpr int kProxyAuthenticationRequired = 407;
constexpr int kMaxRepeats = 3;
// Chromium's net::ERR_FAILED: the engine reports no sub-frame load failures, and a failed frame is
// only seen from the page, without its own code.
constexpr int kFailedFrameLoad = -2;
// Reports that no navigation followed (a page script cancelled it) are few; more are stale.
constexpr int kMaxReports = 32;
constexpr int kMaxRetiredDocuments = 64;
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

QString frameKeyOf(const QJsonArray& path)
{
    QStringList parts;
    for (const QJsonValue& index : path)
        parts << QString::number(index.toInteger());
    return parts.join(QLatin1Char('/'));
}

} // namespace

QJsonArray CBrowserPage::framePathOf(const QString& key)
{
    QJsonArray path;
    if (key.isEmpty())
        return path;
    for (const QString& part : key.split(QLatin1Char('/')))
        path.append(part.toLongLong());
    return path;
}

namespace {

// Breadth first, in document order: the order in which a link target's name is looked up.
bool framesInOrder(const QString& a, const QString& b)
{
    const QJsonArray pa = CBrowserPage::framePathOf(a);
    const QJsonArray pb = CBrowserPage::framePathOf(b);
    if (pa.size() != pb.size())
        return pa.size() < pb.size();
    for (int i = 0; i < pa.size(); ++i) {
        if (pa.at(i).toInteger() != pb.at(i).toInteger())
            return pa.at(i).toInteger() < pb.at(i).toInteger();
    }
    return false;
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

quint32 CBrowserPage::scriptWorld() const
{
    return ScriptWorld::forDocument(url());
}

void CBrowserPage::runInScriptWorld(const QString& script, std::function<void(const QVariant&)> answered)
{
    // The address shown may lag a turn behind a new document: a call that finds the scripts in
    // the other world goes there.
    QPointer<CBrowserPage> self(this);
    const quint32 world = scriptWorld();
    runJavaScript(ScriptWorld::guarded(world, script), world, [self, script, world, answered](const QVariant& value) {
        if (!self || !ScriptWorld::isOtherWorldAnswer(value)) {
            if (answered)
                answered(value);
            return;
        }
        const quint32 other = ScriptWorld::otherWorld(world);
        self->runJavaScript(ScriptWorld::guarded(other, script), other, [answered](const QVariant& again) {
            if (answered)
                answered(ScriptWorld::isOtherWorldAnswer(again) ? QVariant() : again);
        });
    });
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
    BusyGuard guard(this);
    sendChanges();
    runInScriptWorld(script, [answer](const QVariant& value) {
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

DocumentModel* CBrowserPage::model(const QString& document, const QString& frameKey)
{
    if (document.isEmpty())
        return nullptr;
    if (frameKey.isEmpty())
        return document == m_mainDocument && m_mainModel.isValid() ? &m_mainModel : nullptr;
    auto it = m_frames.find(frameKey);
    if (it == m_frames.end() || it->document != document || !it->model.isValid())
        return nullptr;
    return &it->model;
}

QString CBrowserPage::frameNamed(const QString& name, const QString& fromKey) const
{
    QStringList keys = m_frames.keys();
    std::sort(keys.begin(), keys.end(), framesInOrder);
    const auto named = [&](const QString& key) { return m_frames.value(key).name == name; };
    if (!fromKey.isEmpty() && m_frames.contains(fromKey) && named(fromKey))
        return fromKey;
    const QString below = fromKey.isEmpty() ? QString() : fromKey + QLatin1Char('/');
    for (const QString& key : std::as_const(keys)) {
        if (key.startsWith(below) && key != fromKey && named(key))
            return key;
    }
    for (const QString& key : std::as_const(keys)) {
        if (named(key))
            return key;
    }
    return QString();
}

bool CBrowserPage::refreshModel(quint64 batch)
{
    if (m_inNavigationCallback)
        return false;
    const QVariant answer = evaluateContentScript(this, QStringLiteral("snapshotText"), {});
    DocumentModel fresh = DocumentModel::fromSnapshot(answer.typeId() == QMetaType::QString ? answer.toString() : QString());
    if (!fresh.isValid())
        return false;
    m_refreshedBatch = batch;
    if (m_retiredDocuments.contains(fresh.documentId()))
        return false;
    if (fresh.documentId() != m_mainDocument) {
        retire(m_mainDocument);
        m_mainDocument = fresh.documentId();
        m_unseenChanges.clear();
        m_frames.clear();
    }
    setMainModel(std::move(fresh));
    return true;
}

bool CBrowserPage::modelShows(const QUrl& url) const
{
    return m_mainModel.isValid() && decisionKey(QUrl(m_mainModel.address())) == decisionKey(url);
}

void CBrowserPage::setMainModel(DocumentModel model)
{
    // What the page has not yet applied of the library's changes stays in the copy.
    const quint64 seen = model.appliedChanges();
    m_unseenChanges.erase(std::remove_if(m_unseenChanges.begin(), m_unseenChanges.end(),
                                         [seen](const Change& c) { return c.serial <= seen; }),
                          m_unseenChanges.end());
    for (const Change& c : std::as_const(m_unseenChanges))
        model.apply(c.op, c.args);
    m_mainModel = std::move(model);
}

void CBrowserPage::change(const QString& document, const QString& frameKey, const QString& op,
                          const QJsonArray& args)
{
    if (document.isEmpty())
        return;
    if (frameKey.isEmpty() ? document != m_mainDocument : m_frames.value(frameKey).document != document)
        return;
    if (DocumentModel* m = model(document, frameKey))
        m->apply(op, args);
    const QJsonArray path = framePathOf(frameKey);
    if (m_outgoing.isEmpty() || m_outgoing.last().document != m_mainDocument || m_outgoing.last().path != path)
        m_outgoing.append({m_mainDocument, path, {}, 0});
    Outgoing& out = m_outgoing.last();
    out.calls.append(QJsonArray{op, args});
    if (frameKey.isEmpty()) {
        out.serial = ++m_changeSerial;
        m_unseenChanges.append({out.serial, op, args});
    }
}

void CBrowserPage::sendChanges()
{
    // The engine runs scripts in the order they were asked for, so a later read or navigation
    // finds these changes made; nothing waits for them.
    const QList<Outgoing> outgoing = std::exchange(m_outgoing, {});
    for (const Outgoing& out : outgoing) {
        const QJsonArray args{out.document, out.path, out.calls, static_cast<qint64>(out.serial)};
        runInScriptWorld(contentScriptCall(QStringLiteral("run"), args), {});
    }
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

void CBrowserPage::loadOwn(const QUrl& url)
{
    sendChanges();
    ++m_ownNavigations;
    if (!m_inNavigationCallback) {
        m_deferredLoad.reset();
        load(url);
        return;
    }
    // Chromium cannot start a load from inside its own navigation callback.
    const bool scheduled = m_deferredLoad.has_value();
    m_deferredLoad = url;
    if (!scheduled)
        QTimer::singleShot(0, this, &CBrowserPage::issueDeferredLoad);
}

void CBrowserPage::issueDeferredLoad()
{
    if (!m_deferredLoad)
        return;
    const QUrl url = *m_deferredLoad;
    m_deferredLoad.reset();
    load(url);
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
    // A load end comes right after the document told its fields (a document whose scripts do not
    // run tells none); anything else may find the page changed since, and looks at it once.
    m_modelCurrent = event.kind == EventKind::Complete && modelShows(event.url);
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
    m_modelCurrent = false;
}

bool CBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    bool followable = false;
    if (!screenTarget(url, followable))
        return false;
    if (!m_decidesNavigations)
        return followable;

    const QString key = decisionKey(url);
    if (followable && !m_passKey.isEmpty() && key == m_passKey) {
        m_passKey.clear();
        if (isMainFrame) {
            letThrough(url);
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
    if (const std::optional<Report> report = takeReport(key, isMainFrame))
        return decidePageNavigation(url, type, isMainFrame, followable, *report);
    if (!isMainFrame && followable)
        return decideFrameNavigation(key);

    // The first load of the view: no document to read, nothing a repeated load could keep, so it
    // is decided at once.
    if (isMainFrame && type == NavigationTypeTyped && followable && m_mainDocument.isEmpty() && m_busy == 0
        && m_widget && m_queue.empty()) {
        const int ownNavigations = m_ownNavigations;
        bool cancel = false;
        if (!decideInCallback(key, cancel))
            return false;
        if (cancel || ownNavigations != m_ownNavigations)
            return false;
        letThrough(url);
        return true;
    }
    if (isMainFrame && type == NavigationTypeRedirect && m_letThroughUncommitted && followable) {
        // A server redirect: Chromium cannot refuse and repeat it, so it is decided here.
        if (m_busy > 0 || !m_widget) {
            platformLog(QStringLiteral("Server redirect followed while busy: %1").arg(logAddress(url)));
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
    // While Chromium asks, the history's current entry is the one it is about to show.
    if (type == NavigationTypeBackForward)
        event.historyIndex = history()->currentItemIndex();
    enqueue(std::move(event));
    return false;
}

void CBrowserPage::letThrough(const QUrl& url)
{
    m_suppressCompleteKey.clear();
    // Only a server can redirect; Chromium reports no URL change when the refused attempt already
    // showed the same address, so local pages never count as uncommitted.
    m_letThroughUncommitted = isWebAddress(url);
    m_loadPending = true;
}

std::optional<CBrowserPage::Report> CBrowserPage::takeReport(const QString& key, bool mainFrame)
{
    for (int i = m_reports.size() - 1; i >= 0; --i) {
        if (m_reports.at(i).key == key && m_reports.at(i).mainFrame == mainFrame)
            return m_reports.takeAt(i);
    }
    return std::nullopt;
}

bool CBrowserPage::decidePageNavigation(const QUrl& url, NavigationType type, bool isMainFrame, bool followable,
                                        const Report& report)
{
    const QString key = decisionKey(url);
    QPointer<CBrowserPage> self(this);
    const int ownNavigations = m_ownNavigations;
    if (m_busy > 0 || !m_widget || !deliverWaitingLoadResults()) {
        if (!self)
            return false;
        if (!isMainFrame) {
            platformLog(QStringLiteral("Frame navigation followed while busy: %1").arg(logAddress(QUrl(key))));
            return followable;
        }
        // The wizard is inside another event (a message box, a page read): decided after it.
        Event event;
        event.kind = EventKind::Decide;
        event.url = url;
        event.type = type;
        event.neverLoad = !followable;
        event.post = report.post;
        enqueue(std::move(event));
        return false;
    }
    if (!self)
        return false;
    // A load end delivered just now may have taken the wizard elsewhere.
    if (ownNavigations != m_ownNavigations) {
        platformLog(QStringLiteral("Navigation superseded before its decision: %1").arg(logAddress(url)));
        return false;
    }
    bool cancel = false;
    if (!decideInCallback(key, cancel))
        return false;
    if (cancel || !followable) {
        if (cancel)
            m_passKey.clear();
        if (cancel && !isMainFrame)
            m_refusedFrameKeys.insert(key);
        if (isMainFrame && m_loadPending)
            completeSwallowedLoadLater();
        return false;
    }
    if (ownNavigations != m_ownNavigations) {
        platformLog(QStringLiteral("Navigation superseded during its decision: %1").arg(logAddress(QUrl(key))));
        return false;
    }
    if (isMainFrame)
        letThrough(url);
    return true;
}

bool CBrowserPage::deliverWaitingLoadResults()
{
    for (const Event& event : m_queue) {
        if (event.kind != EventKind::Complete && event.kind != EventKind::Error)
            return false;
    }
    QPointer<CBrowserPage> self(this);
    // What a load end's handler lets in meanwhile (a message box's loop) waits for the callback's end.
    while (self && !m_queue.empty()
           && (m_queue.front().kind == EventKind::Complete || m_queue.front().kind == EventKind::Error)) {
        Event event = std::move(m_queue.front());
        m_queue.pop_front();
        m_inNavigationCallback = true;
        {
            BusyGuard guard(this);
            deliver(event);
        }
        if (self)
            m_inNavigationCallback = false;
    }
    return static_cast<bool>(self);
}

bool CBrowserPage::decideFrameNavigation(const QString& key)
{
    // A frame's navigation that the frame did not tell of (its first load, a parent setting its
    // address, a server redirect): Chromium cannot refuse and repeat it for one frame, so it is
    // decided here too, with the main document's fields as it last sent them.
    QPointer<CBrowserPage> self(this);
    if (m_busy > 0 || !m_widget || !deliverWaitingLoadResults()) {
        if (self)
            platformLog(QStringLiteral("Frame navigation followed while busy: %1").arg(logAddress(QUrl(key))));
        return static_cast<bool>(self);
    }
    // A frame of a page that is still loading: the page has told nothing yet and its handler has not
    // seen it, so no decision could read it.
    if (!m_mainModel.isValid()) {
        platformLog(QStringLiteral("Frame navigation of a page still loading followed: %1").arg(logAddress(QUrl(key))));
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
    sendChanges();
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
    m_widget->raiseBeforeNavigate2Event(key, cancel);
    if (!self)
        return;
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
    if (event.post) {
        // Only the page can send its form: the one it sent while the wizard was busy is gone.
        platformLog(QStringLiteral("A form sent while the wizard was busy was not sent: %1").arg(logAddress(QUrl(key))));
        if (m_loadPending)
            completeSwallowedLoad();
        return;
    }
    // A step in history may stop itself (a local page reloads itself): only a load the browser
    // issues is watched.
    if (event.type != NavigationTypeBackForward) {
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

void CBrowserPage::reissue(const Event& event)
{
    const QString key = decisionKey(event.url);
    m_passKey = key;
    if (event.type == NavigationTypeBackForward) {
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
            return;
        }
    }
    load(event.url);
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
        scheduleDrain();
    } else if (!m_readyPollTimer.isActive()) {
        m_readyPollTimer.start();
    }
}

void CBrowserPage::completeSwallowedLoadLater()
{
    // Inside the engine's callback the page cannot be asked: from the event queue, after it.
    Event task;
    task.kind = EventKind::Task;
    task.task = [self = QPointer<CBrowserPage>(this)] {
        if (self)
            self->completeSwallowedLoad();
    };
    enqueue(std::move(task));
}

void CBrowserPage::pollSwallowedLoad()
{
    if (!m_loadPending) {
        m_readyPollTimer.stop();
        return;
    }
    if (m_busy > 0 || m_inNavigationCallback)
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
    // Every line comes from the wizard's own script in the frame it names: the page's scripts
    // neither see that script nor know the secret of its lines.
    const QString kind = message.value(QLatin1String("k")).toString();
    const QJsonArray path = message.value(QLatin1String("path")).toArray();
    const QString document = message.value(QLatin1String("doc")).toString();
    const QString name = message.value(QLatin1String("name")).toString();
    const QString snap = message.value(QLatin1String("snap")).toString();
    const bool mainFrame = path.isEmpty();
    if (kind == QLatin1String("doc")) {
        if (!mainFrame)
            return;
        m_refusedFrameKeys.clear();
        m_freshReloadKey.clear();
        m_reports.clear();
        m_frames.clear();
        m_unseenChanges.clear();
        retire(m_mainDocument);
        m_mainDocument = document;
        m_mainModel = DocumentModel();
    } else if (kind == QLatin1String("nav")) {
        takeSnapshot(path, document, name, snap);
        const QUrl target = QUrl::fromEncoded(message.value(QLatin1String("url")).toString().toUtf8());
        Report report;
        report.key = decisionKey(target);
        report.document = document;
        report.id = message.value(QLatin1String("id")).toInt();
        report.mainFrame = mainFrame;
        report.post = message.value(QLatin1String("post")).toBool();
        m_reports.append(report);
        if (m_reports.size() > kMaxReports)
            m_reports.removeFirst();
    } else if (kind == QLatin1String("nav-off")) {
        const int id = message.value(QLatin1String("id")).toInt();
        m_reports.erase(std::remove_if(m_reports.begin(), m_reports.end(),
                                       [&](const Report& r) {
                                           return r.id == id && r.document == document && r.mainFrame == mainFrame;
                                       }),
                        m_reports.end());
    } else if (kind == QLatin1String("fields")) {
        takeSnapshot(path, document, name, snap);
    } else if (kind == QLatin1String("shown")) {
        takeSnapshot(path, document, name, snap);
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
        if (mainFrame)
            return;
        Event event;
        event.kind = EventKind::Complete;
        event.url = url();
        enqueue(std::move(event));
    }
}

void CBrowserPage::takeSnapshot(const QJsonArray& path, const QString& document, const QString& name,
                                const QString& text)
{
    DocumentModel model = DocumentModel::fromSnapshot(text);
    if (!model.isValid() || model.documentId() != document)
        return;
    if (path.isEmpty()) {
        // A line of a document that is gone may arrive late from the process that showed it.
        if (m_retiredDocuments.contains(document))
            return;
        if (document != m_mainDocument) {
            retire(m_mainDocument);
            m_mainDocument = document;
            m_unseenChanges.clear();
            m_frames.clear();
        }
        setMainModel(std::move(model));
        return;
    }
    Frame& frame = m_frames[frameKeyOf(path)];
    frame.name = name;
    frame.document = document;
    frame.model = std::move(model);
}

void CBrowserPage::retire(const QString& document)
{
    if (document.isEmpty())
        return;
    if (m_retiredDocuments.size() > kMaxRetiredDocuments)
        m_retiredDocuments.clear();
    m_retiredDocuments.insert(document);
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
