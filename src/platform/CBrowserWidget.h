#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class IContentController;

// Asks for the credentials of a proxy that wants them; retry is true when the last ones given for
// that proxy were refused. False when there are none: the load then fails.
using ProxyCredentialSource =
    std::function<bool(const QString& host, quint16 port, bool retry, QString& user, QString& password)>;

// The embedded browser as the dialog sees it. Every navigation, finished load and failed load
// arrives through the three signals, one at a time: while a receiver runs (nested loops and
// message boxes included) later browser events wait in order. Connect them directly; the
// emitter reads the bool& after the emission returns.
class CBrowserWidget : public QWidget
{
    Q_OBJECT

public:
    // The status under which a renderer's end is recorded: Chromium's net::ERR_FAILED, as no load
    // error of its own describes it.
    static constexpr int kRendererGoneStatus = -2;

    explicit CBrowserWidget(QWidget* parent = nullptr);
    ~CBrowserWidget() override;

    virtual void navigate(const QString& url) = 0;
    virtual void refresh() = 0;
    // A new object on the current main-frame document, owned by the caller.
    virtual IContentController* getContent() = 0;
    virtual bool printHTMLPage() = 0;
    // Hands a new message to the desktop mail program; false when that did not succeed.
    virtual bool sendMail(const QString& to, const QString& subject, const QString& content,
                          const QString& attachmentPath) = 0;
    virtual void resizeControl(int width, int height) = 0;
    virtual void dismissDialog(const QString& title);
    virtual void disableScrollBar(bool disable);
    // Where the browser's loads take proxy credentials from; without a source a proxy that asks
    // for them fails the load.
    virtual void setProxyCredentialSource(ProxyCredentialSource source);

    // Runs task in the browser's event order: at once when no browser event is being handled,
    // else after the running one (and those queued before it). Timers that hand over handlers
    // (the connect time-out, the end page's redirect) go through here, so that no handler or
    // content object is destroyed while its own call waits for the page.
    virtual void runWhenIdle(std::function<void()> task);
    // True while a browser event is being handled or a page read is waiting for its answer.
    virtual bool isBusy() const;

    void raiseBeforeNavigate2Event(const QString& url, bool& cancel);
    virtual void raiseDocumentCompleteEvent(const QString& url);
    virtual void raiseNavigateError(const QString& url, int status, bool& cancel);
    void raiseRendererEnded(const QString& url);

signals:
    void sigDocumentComplete(QString url);
    void sigBeforeNavigate2(QString url, bool& bCancel);
    void sigNavigateError(QString url, int status, bool& cancel);
    // The process that showed the pages ended: the view shows nothing until the next load. url is
    // the page being loaded, else the page shown.
    void sigRendererEnded(QString url);
};

// The one place that chooses the implementation. Sets the margin of the dialog's layout to 1 and
// makes the widget a child of the dialog (pass the CPortalWnd).
CBrowserWidget* createBrowserWidget(QWidget* dialog);
