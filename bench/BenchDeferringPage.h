#pragma once

#include <QUrl>
#include <QWebEnginePage>

class QWebEngineLoadingInfo;

// A page that defers every main-frame navigation as the wizard's browser does, deciding nothing:
// a navigation the page starts is held in the page and sent from there again, one the browser
// starts is refused at first and issued again from the event queue. The cost of deferring a
// decision, without any decision work.
class BenchDeferringPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit BenchDeferringPage(QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceID) override;

private:
    void issueLater(const QUrl& url);
    void onLoadingChanged(const QWebEngineLoadingInfo& info);

    QString m_tag;
    QUrl m_pass;
    QUrl m_passed;
    int m_retries = 0;
    bool m_isolated = false;
};
