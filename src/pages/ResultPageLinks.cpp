#include "pages/ResultPageLinks.h"

#include "data/KTConstants.h"
#include "platform/IContentController.h"
#include "wizard/CPageHandler.h"
#include "wizard/CPortalWnd.h"
#include "wizard/Pages.h"

namespace ResultPageLinks {

bool isWebAddress(const QString& url)
{
    return url.contains(HTTPS_KEY, Qt::CaseInsensitive) || url.contains(HTTP_KEY, Qt::CaseInsensitive);
}

bool targetIs(const QString& url, const QString& page)
{
    return Pages::GetTargetPage(url).compare(page, Qt::CaseInsensitive) == 0;
}

void showTitle(CPageHandler* handler)
{
    QString title;
    if (handler->getContent())
        handler->getContent()->getPageTitle(title);
    if (handler->getPortalWnd())
        handler->getPortalWnd()->setTitleBar(title);
}

}
