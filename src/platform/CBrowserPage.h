#pragma once

#include "platform/DocumentModel.h"

#include <QHash>
#include <QJsonArray>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>

#include <deque>
#include <functional>
#include <optional>

class CBrowserWidget;
class QJsonObject;
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;

// The browser's delegate behaviour. A navigation that a document starts itself is told to the
// library, with the document's fields, before the engine asks for a decision (NavigationScript.h):
// it is decided inside the engine's callback, where the page cannot be read, with the reads
// answered from the library's copy of the main document (DocumentModel), and the navigation that
// goes on is the page's own. One the page did not start (back and forward, the browser's own loads)
// is refused, decided from the event queue and issued again, passing once. Decisions, load results
// and queued tasks are delivered one at a time, never inside each other's waits.
class CBrowserPage : public QWebEnginePage
{
    Q_OBJECT

public:
    CBrowserPage(CBrowserWidget* widget, QObject* parent);
    ~CBrowserPage() override;

    // The help browser follows every link without asking anyone.
    void setDecidesNavigations(bool on);

    // The world where the wizard's scripts run in the main document, as its address tells (see
    // ScriptWorld.h).
    quint32 scriptWorld() const;
    // Runs script in that world and waits for its answer in a local loop; an invalid value when
    // the page did not answer in time, is gone, or is inside a navigation callback.
    QVariant evaluate(const QString& script);
    static void setAnswerTimeout(int ms) { s_answerTimeoutMs = ms; }

    // The identity of the main document the page shows (empty before its scripts told it).
    QString mainDocument() const { return m_mainDocument; }
    // The library's copy of the main document, or of the frame at key ("0/2": the third frame of
    // the first frame); null when that document sent none or is no longer shown.
    DocumentModel* model(const QString& document, const QString& frameKey = QString());
    // The key of the frame that a link target of that name reaches from the frame at fromKey (the
    // main document when empty); null text when there is none.
    QString frameNamed(const QString& name, const QString& fromKey = QString()) const;
    QString frameDocument(const QString& frameKey) const { return m_frames.value(frameKey).document; }
    // A frame's key as the page's scripts take its place: [index in the top's frames, ...].
    static QJsonArray framePathOf(const QString& frameKey);
    // False while an event is delivered whose reads should look at the page once first: where the
    // page may have changed since it last told the library (a queued decision, a task).
    // batch: the browser event being handled (CWebEngineContentController::Batch), 0 for none; the
    // page is asked at most once per event.
    bool modelIsCurrent(quint64 batch) const
    {
        return m_inNavigationCallback || m_modelCurrent || (batch != 0 && batch == m_refreshedBatch);
    }
    // Asks the main document for its fields now; false when it cannot be asked or did not answer.
    bool refreshModel(quint64 batch = 0);
    // Changes the document as the content operation op does: at once in the copy, and in the page
    // with the next sendChanges(), in order.
    void change(const QString& document, const QString& frameKey, const QString& op, const QJsonArray& args);
    void sendChanges();
    // Where the page cannot be asked for anything: inside the engine's navigation callback.
    bool inNavigationCallback() const { return m_inNavigationCallback; }

    void runWhenIdle(std::function<void()> task);
    bool isBusy() const { return m_busy > 0; }
    // The wizard's own load: a navigation still being decided is superseded by it. Inside the
    // navigation callback it is issued as soon as the callback has returned.
    void loadOwn(const QUrl& url);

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
    struct Event
    {
        EventKind kind = EventKind::Task;
        QUrl url;
        NavigationType type = NavigationTypeOther;
        bool neverLoad = false;
        bool post = false;
        int status = 0;
        std::function<void()> task;
        int historyIndex = -1;
    };
    // A navigation a document told of, waiting for the engine's callback.
    struct Report
    {
        QString key;
        QString document;
        int id = 0;
        bool mainFrame = false;
        bool post = false;
    };
    struct Change
    {
        quint64 serial = 0;
        QString op;
        QJsonArray args;
    };
    struct Outgoing
    {
        QString document;
        QJsonArray path;
        QJsonArray calls;
        quint64 serial = 0;
    };
    struct Frame
    {
        QString name;
        QString document;
        DocumentModel model;
    };

    void runInScriptWorld(const QString& script, std::function<void(const QVariant&)> answered);
    void enqueue(Event event);
    void scheduleDrain();
    void drain();
    void deliver(Event& event);
    void decide(const Event& event);
    void reissue(const Event& event);
    void repeatStoppedNavigation();
    bool decidePageNavigation(const QUrl& url, NavigationType type, bool isMainFrame, bool followable,
                              const Report& report);
    bool decideFrameNavigation(const QString& key);
    // Raises the decision inside Chromium's callback; false when the page is gone afterwards.
    bool decideInCallback(const QString& key, bool& cancel);
    // Delivers the load results that wait in the queue, inside the callback, so that a page's
    // navigation is decided after its own load end; false when something else waits.
    bool deliverWaitingLoadResults();
    // Help links open the help dialog (false); followable: the engine may show the address.
    bool screenTarget(const QUrl& url, bool& followable);
    void closeWindow();
    void onPageMessage(const QJsonObject& message);
    void takeSnapshot(const QJsonArray& path, const QString& document, const QString& name, const QString& text);
    void setMainModel(DocumentModel model);
    void retire(const QString& document);
    // True when the copy of the main document is that of the document loaded from url.
    bool modelShows(const QUrl& url) const;
    // A main-frame navigation goes on: its load end is the page's next.
    void letThrough(const QUrl& url);
    std::optional<Report> takeReport(const QString& key, bool mainFrame);
    void completeSwallowedLoad();
    void completeSwallowedLoadLater();
    void pollSwallowedLoad();
    void issueDeferredLoad();
    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void onNewWindowRequested(QWebEngineNewWindowRequest& request);
    void openHelp(const QUrl& url);
    static QString decisionKey(const QUrl& url);

    QPointer<CBrowserWidget> m_widget;
    std::deque<Event> m_queue;
    QTimer m_drainTimer;
    QTimer m_readyPollTimer;
    int m_busy = 0;
    // The navigation last refused and issued again by the browser, until its load ends.
    std::optional<Event> m_repeated;
    int m_repeatAttempts = 0;
    int m_repeatedOwnNavigations = 0;
    int m_ownNavigations = 0;
    std::optional<QUrl> m_deferredLoad;
    bool m_inNavigationCallback = false;
    bool m_modelCurrent = false;
    quint64 m_refreshedBatch = 0;
    bool m_decidesNavigations = true;
    QString m_passKey;
    bool m_letThroughUncommitted = false;
    bool m_loadPending = false;
    QString m_suppressCompleteKey;
    QString m_secret;
    QString m_messageTag;
    QString m_freshReloadKey;
    QList<Report> m_reports;
    QString m_mainDocument;
    QSet<QString> m_retiredDocuments;
    DocumentModel m_mainModel;
    // The library's changes to the main document that its copy may not have seen yet.
    QList<Change> m_unseenChanges;
    quint64 m_changeSerial = 0;
    QList<Outgoing> m_outgoing;
    QHash<QString, Frame> m_frames;
    // Frame addresses the wizard refused in the current page: such a frame stays empty, as a
    // failed one does.
    QSet<QString> m_refusedFrameKeys;
    static int s_answerTimeoutMs;
};
