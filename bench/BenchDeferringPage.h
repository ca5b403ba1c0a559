#pragma once

#include <QUrl>
#include <QWebEnginePage>

// A page that refuses every main-frame navigation at first and issues it again from the event
// queue, deciding nothing: the cost of deferring a decision, without any decision work.
class BenchDeferringPage : public QWebEnginePage
{
    Q_OBJECT

public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    QUrl m_pass;
};
