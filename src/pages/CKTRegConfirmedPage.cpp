#include "pages/CKTRegConfirmedPage.h"

#include "data/Utilities.h"
#include "pages/CDynamicPage.h"
#include "pages/ResultPageLinks.h"
#include "platform/IContentController.h"
#include "wizard/CPortalWnd.h"

void CKTRegConfirmedPage::processDocComplete(QString)
{
    ResultPageLinks::showTitle(this);
    Utilities* utilities = m_pPortalWnd->getUtilities();
    utilities->CreateRegInfoHTML();
    utilities->CreateRegEmailXML();
}

void CKTRegConfirmedPage::processBeforeNavigate(QString url, bool&)
{
    if (ResultPageLinks::isWebAddress(url))
        setNextPage(new CDynamicPage);
}
