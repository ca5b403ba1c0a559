#include "pages/CBeginRegPage.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "pages/CHandlerSupport.h"
#include "pages/CRegistrationCentre.h"
#include "platform/IContentController.h"
#include "wizard/CPortalWnd.h"
#include "wizard/PageHandlerFactory.h"
#include "wizard/Pages.h"

namespace {

void storeProductLanguage(IContentController& page, CInternalData& data)
{
    const QString prodLang = page.getTextValue(FormName, ProdLangField, 0);
    if (!prodLang.isEmpty())
        data.m_szProdLang = prodLang;
}

}

void CBeginRegPage::processDocComplete(QString)
{
    CInternalData* data = m_pPortalWnd->getInternalData();
    CHandlerSupport::SetTitleFromPage(*this);
    storeProductLanguage(CHandlerSupport::PageOf(*this), *data);
    data->m_nProcessStage = 0;
}

void CBeginRegPage::processBeforeNavigate(QString url, bool& cancel)
{
    const QString target = Pages::GetTargetPage(url);
    if (CHandlerSupport::IsPage(target, BackPage)) {
        cancel = true;
        m_pPortalWnd->done(KTDialogBack);
        return;
    }
    if (Utilities::IsWebAddress(url) || url.compare(m_pPortalWnd->serverURL(), Qt::CaseInsensitive) == 0) {
        CHandlerSupport::GoOnline(*this, cancel);
        return;
    }
    if (CHandlerSupport::IsPage(target, EndingPage)) {
        CInternalData* data = m_pPortalWnd->getInternalData();
        IContentController& page = CHandlerSupport::PageOf(*this);
        storeProductLanguage(page, *data);
        CRegistrationCentre::Read(page, *data);
        setNextPage(GetPageHandlerForDisplayOnlyPage(EndingPage));
    }
}
