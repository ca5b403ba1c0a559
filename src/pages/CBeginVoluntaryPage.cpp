#include "pages/CBeginVoluntaryPage.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "pages/CCountryPage.h"
#include "pages/CHandlerSupport.h"
#include "platform/IContentController.h"
#include "wizard/CPortalWnd.h"
#include "wizard/Pages.h"

void CBeginVoluntaryPage::processDocComplete(QString)
{
    CInternalData* data = m_pPortalWnd->getInternalData();
    const QString prodLang = CHandlerSupport::PageOf(*this).getTextValue(FormName, ProdLangField, 0);
    if (!prodLang.isEmpty())
        data->m_szProdLang = prodLang;
    data->m_szConnectFailPage.clear();
    m_pPortalWnd->getUtilities()->CreateVarInputFile();
}

void CBeginVoluntaryPage::processBeforeNavigate(QString url, bool& cancel)
{
    const QString target = Pages::GetTargetPage(url);
    if (CHandlerSupport::IsPage(target, BackPage)) {
        cancel = true;
        m_pPortalWnd->done(KTDialogClosed);
        return;
    }
    if (CHandlerSupport::IsPage(target, CountryPage)) {
        CHandlerSupport::SetTitleFromPage(*this);
        setNextPage(new CCountryPage());
        return;
    }
    // Only the server URL itself goes online from here; other web addresses are plain links.
    if (Utilities::IsWebAddress(url) && url.compare(m_pPortalWnd->serverURL(), Qt::CaseInsensitive) == 0)
        CHandlerSupport::GoOnline(*this, cancel);
}
