#include "pages/CConnectPage.h"

#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "pages/CBeginRegPage.h"
#include "pages/CBeginVoluntaryPage.h"
#include "pages/CCountryPage.h"
#include "pages/CHandlerSupport.h"
#include "platform/CBrowserWidget.h"
#include "wizard/CPortalWnd.h"
#include "wizard/PageHandlerFactory.h"
#include "wizard/Pages.h"

void CConnectPage::processDocComplete(QString)
{
    // The connect page is local: whatever server request led here must not time out on it.
    m_pPortalWnd->StopTimeoutMonitor();
    CHandlerSupport::SetTitleFromPage(*this);
}

void CConnectPage::processBeforeNavigate(QString url, bool& cancel)
{
    cancel = false;
    const QString target = Pages::GetTargetPage(url);
    Utilities* utilities = m_pPortalWnd->getUtilities();

    if (Utilities::IsWebAddress(url)) {
        if (utilities->hasInternetConnection()) {
            m_pPortalWnd->StartTimeoutMonitor();
            setNextPage(CreatePageHandler(KTPageHandlerKind::Dynamic));
        } else {
            cancel = true;
            if (CBrowserWidget* browser = m_pPortalWnd->getBrowserWidget())
                browser->refresh();
            m_pPortalWnd->StopTimeoutMonitor();
            setNextPage(new CConnectPage());
            utilities->processEndBeforeNavigate(ConnectPage, m_pPortalWnd);
        }
        return;
    }
    if (CHandlerSupport::IsPage(target, CountryPage)) {
        setNextPage(new CCountryPage());
    } else if (CHandlerSupport::IsPage(target, BeginRegPage)) {
        setNextPage(new CBeginRegPage());
        utilities->CreateVarInputFile();
    } else if (CHandlerSupport::IsPage(target, BeginVoluntaryPage)) {
        setNextPage(new CBeginVoluntaryPage());
    } else if (CHandlerSupport::IsPage(target, ConnectTransferPage) || CHandlerSupport::IsPage(target, BackPage)) {
        cancel = true;
        m_pPortalWnd->done(KTDialogBack);
    }
}
