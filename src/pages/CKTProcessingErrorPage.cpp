#include "pages/CKTProcessingErrorPage.h"

#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "pages/CCountryPage.h"
#include "pages/CDynamicPage.h"
#include "pages/CHandlerSupport.h"
#include "wizard/Pages.h"

void CKTProcessingErrorPage::processDocComplete(QString)
{
    CHandlerSupport::SetTitleFromPage(*this);
}

void CKTProcessingErrorPage::processBeforeNavigate(QString url, bool& cancel)
{
    cancel = false;
    if (Utilities::IsWebAddress(url)) {
        setNextPage(new CDynamicPage);
        return;
    }
    if (CHandlerSupport::IsPage(Pages::GetTargetPage(url), CountryPage))
        setNextPage(new CCountryPage);
}
