#pragma once

#include <QUrl>
#include <QWebEnginePage>

class QWebEngineLoadingInfo;

// A page that refuses every main-frame navigation at first and issues it again from the event
// queue, deciding nothing: the cost of deferring a decision, without any decision work.
class BenchDeferringPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit BenchDeferringPage(QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    void issueLater(const QUrl& url);
    void onLoadingChanged(const QWebEngineLoadingInfo& info);

    QUrl m_pass;
    QUrl m_passed;
    int m_retries = 0;
};
