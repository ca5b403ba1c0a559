#pragma once

#include "platform/CBrowserWidget.h"

#include "platform/CPdfPrintJob.h"

#include <QPointer>
#include <QUrl>

#include <memory>

class CBrowserPage;
class CProxyAuthenticator;
class QPrinter;
class QWebEngineView;

// The browser widget on Qt WebEngine: one view and one delegate page per widget.
class CWebEngineBrowserWidget : public CBrowserWidget
{
    Q_OBJECT

public:
    // decidesNavigations false: every link is followed without asking (the help browser).
    explicit CWebEngineBrowserWidget(QWidget* parent = nullptr, bool decidesNavigations = true);
    ~CWebEngineBrowserWidget() override;

    void navigate(const QString& url) override;
    void refresh() override;
    IContentController* getContent() override;
    bool printHTMLPage() override;
    bool sendMail(const QString& to, const QString& subject, const QString& content,
                  const QString& attachmentPath) override;
    void resizeControl(int width, int height) override;
    void setProxyCredentialSource(ProxyCredentialSource source) override;
    void runWhenIdle(std::function<void()> task) override;
    bool isBusy() const override;

    void raiseDocumentCompleteEvent(const QString& url) override;
    void raiseNavigateError(const QString& url, int status, bool& cancel) override;

    QWebEngineView* view() const { return m_view; }
    CBrowserPage* page() const { return m_page; }
    bool isPrinting() const { return m_printJob != nullptr; }

signals:
    // A print job has been handed to the print system, or failed (after the message); emitted
    // before printHTMLPage returns.
    void printFinished(bool ok);

private:
    void onRendererGone(int status, int exitCode);

    QWebEngineView* m_view = nullptr;
    CBrowserPage* m_page = nullptr;
    CProxyAuthenticator* m_proxyAuthenticator = nullptr;
    QPointer<CPdfPrintJob> m_printJob;
    std::unique_ptr<QPrinter> m_printer;
    bool m_loading = false;
    // The address the renderer's end was reported for, until the next load's end.
    QUrl m_loadEndedWithRenderer;
};
