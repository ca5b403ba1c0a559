#include "pages/CKTRegConfirmedPage.h"

#include "data/Utilities.h"
#include "pages/CDynamicPage.h"
#include "pages/CHandlerSupport.h"
#include "wizard/CPortalWnd.h"

void CKTRegConfirmedPage::processDocComplete(QString)
{
    CHandlerSupport::SetTitleFromPage(*this);
    Utilities* utilities = m_pPortalWnd->getUtilities();
    utilities->CreateRegInfoHTML();
    utilities->CreateRegEmailXML();
}

void CKTRegConfirmedPage::processBeforeNavigate(QString url, bool&)
{
    if (Utilities::IsWebAddress(url))
        setNextPage(new CDynamicPage);
}
