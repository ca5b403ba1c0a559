#include "BenchDeferringPage.h"

#include <QTimer>

bool BenchDeferringPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type);
    if (!isMainFrame)
        return true;
    if (!m_pass.isEmpty() && url == m_pass) {
        m_pass.clear();
        return true;
    }
    QTimer::singleShot(0, this, [this, url] {
        m_pass = url;
        load(url);
    });
    return false;
}
