/*
 * Provides static helpers whose only shared state is one blank page. PageOf hands it out when a
 * handler has no document, so callers can read fields and titles without a null check. GoOnline
 * lets the connection test decide which handler comes next.
 */
#include "pages/CHandlerSupport.h"

#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "pages/CBlankContent.h"
#include "pages/CConnectPage.h"
#include "wizard/CPageHandler.h"
#include "wizard/CPortalWnd.h"
#include "wizard/PageHandlerFactory.h"

#include <QMessageBox>

bool CHandlerSupport::IsPage(const QString& target, const QString& page)
{
    return target.compare(page, Qt::CaseInsensitive) == 0;
}

IContentController& CHandlerSupport::PageOf(CPageHandler& handler)
{
    // Static, so the returned reference stays valid after the call; all handlers without a
    // document share it.
    static CBlankContent blank;
    IContentController* content = handler.getContent();
    return content ? *content : blank;
}

void CHandlerSupport::SetTitleFromPage(CPageHandler& handler)
{
    QString title;
    PageOf(handler).getPageTitle(title);
    // Without a dialog the title is dropped.
    if (CPortalWnd* dialog = handler.getPortalWnd())
        dialog->setTitleBar(title);
}

void CHandlerSupport::ShowRefusal(CPageHandler& handler, const QString& text)
{
    const CPortalWnd* dialog = handler.getPortalWnd();
    QMessageBox::critical(nullptr, dialog ? dialog->getCaption() : QString(), text, QMessageBox::Ok);
}

void CHandlerSupport::GoOnline(CPageHandler& handler, bool& cancel)
{
    CPortalWnd* dialog = handler.getPortalWnd();
    if (dialog->getUtilities()->hasInternetConnection()) {
        handler.setNextPage(CreatePageHandler(KTPageHandlerKind::Dynamic));
        return;
    }
    // The request must not go on also when the connect page cannot be shown.
    cancel = true;
    // The successor is set before the connect page is requested, so it is in place when that page
    // is loaded.
    handler.setNextPage(new CConnectPage());
    dialog->getUtilities()->processEndBeforeNavigate(ConnectPage, dialog);
}
