#pragma once

#include <QJsonArray>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>

#include <deque>
#include <optional>
#include <functional>

class CBrowserWidget;
class QJsonObject;
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;

// The browser's delegate behaviour. Chromium cannot answer a page read while it waits for a
// navigation decision, so every navigation is decided from the event queue, where the wizard may
// read and write the page. A navigation the page starts itself is held in the page (see
// NavigationScript.h) and, when nobody cancelled it, sent from there; one the page cannot hold
// (back and forward, the browser's own loads) is refused, decided and issued again, passing once.
// Decisions, load results and queued tasks are delivered one at a time, never inside each other's
// waits.
class CBrowserPage : public QWebEnginePage
{
    Q_OBJECT

public:
    CBrowserPage(CBrowserWidget* widget, QObject* parent);
    ~CBrowserPage() override;

    // The help browser follows every link without asking anyone.
    void setDecidesNavigations(bool on);

    // The world where the wizard's scripts run in the main document, as its address tells (see
    // ScriptWorld.h); a call that finds them in the other world goes there.
    quint32 scriptWorld() const;
    // Runs script in that world and waits for its answer in a local loop; an invalid
    // value when the page did not answer in time, is gone, or is inside a navigation callback.
    QVariant evaluate(const QString& script);
    static void setAnswerTimeout(int ms) { s_answerTimeoutMs = ms; }

    // The named fields of the main document as the page sent them with the navigation being
    // decided; a null text when the page must be read instead (none came, or the wizard has talked
    // to the page since). Given once per decision.
    QString takeDecisionSnapshot();
    void dropDecisionSnapshot() { m_decisionSnapshot = QString(); }

    void runWhenIdle(std::function<void()> task);
    bool isBusy() const { return m_busy > 0; }
    // The wizard started a load itself: a navigation still being decided is superseded.
    void noteOwnNavigation() { ++m_ownNavigations; }

    class BusyGuard
    {
    public:
        explicit BusyGuard(CBrowserPage* page);
        ~BusyGuard();
        BusyGuard(const BusyGuard&) = delete;
        BusyGuard& operator=(const BusyGuard&) = delete;

    private:
        QPointer<CBrowserPage> m_page;
    };

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;

private:
    enum class EventKind { Decide, Complete, Error, Task };
    // The page's snapshot of its fields, sent with the navigation to key when the wizard had made
    // `calls` calls to the page; null text when none came or it may predate a call.
    struct SentSnapshot
    {
        QString key;
        QString text;
        quint64 calls = 0;
    };
    struct Event
    {
        EventKind kind = EventKind::Task;
        QUrl url;
        NavigationType type = NavigationTypeOther;
        bool neverLoad = false;
        int status = 0;
        std::function<void()> task;
        bool held = false;
        int holdId = 0;
        int historyIndex = -1;
        QJsonArray framePath;
        SentSnapshot snapshot;
    };

    void enqueue(Event event);
    void scheduleDrain();
    void drain();
    void deliver(Event& event);
    void decide(const Event& event);
    void reissue(const Event& event);
    void release(const Event& event);
    void repeatStoppedNavigation();
    bool decideFrameNavigation(const QString& key);
    // Raises the decision inside Chromium's callback, where the page cannot be read; false when
    // the page is gone afterwards.
    bool decideInCallback(const QString& key, bool& cancel);
    // Help links open the help dialog (false); followable: the engine may show the address.
    bool screenTarget(const QUrl& url, bool& followable);
    void closeWindow();
    void onPageMessage(const QJsonObject& message);
    // Null text when a call to the page was under way as the message came: the page may have taken
    // the snapshot before that call's changes.
    SentSnapshot arrivedSnapshot(const QJsonObject& message) const;
    // Every script call of the wizard's goes through here, so that a snapshot knows what it may miss.
    void callPage(const QString& script, std::function<void(const QVariant&)> answered);
    void completeSwallowedLoad();
    void pollSwallowedLoad();
    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void onNewWindowRequested(QWebEngineNewWindowRequest& request);
    void openHelp(const QUrl& url);
    static QString decisionKey(const QUrl& url);

    QPointer<CBrowserWidget> m_widget;
    std::deque<Event> m_queue;
    QTimer m_drainTimer;
    QTimer m_readyPollTimer;
    int m_busy = 0;
    quint64 m_pageCalls = 0;
    int m_callsUnderWay = 0;
    // The navigation last refused and issued again by the browser, until its load ends.
    std::optional<Event> m_repeated;
    int m_repeatAttempts = 0;
    int m_repeatedOwnNavigations = 0;
    // Sent before a plain link that the browser is about to be asked for.
    SentSnapshot m_leavingSnapshot;
    QString m_decisionSnapshot;
    int m_ownNavigations = 0;
    bool m_inNavigationCallback = false;
    bool m_decidesNavigations = true;
    QString m_passKey;
    bool m_letThroughUncommitted = false;
    bool m_loadPending = false;
    QString m_suppressCompleteKey;
    QString m_secret;
    QString m_messageTag;
    QString m_freshReloadKey;
    // Frame addresses the wizard refused in the current page: such a frame stays empty, as a
    // failed one does.
    QSet<QString> m_refusedFrameKeys;
    static int s_answerTimeoutMs;
};
