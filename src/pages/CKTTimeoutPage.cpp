#include "pages/CKTTimeoutPage.h"

#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "pages/CBeginRegPage.h"
#include "pages/CCountryPage.h"
#include "pages/CDynamicPage.h"
#include "pages/CHandlerSupport.h"
#include "wizard/Pages.h"

void CKTTimeoutPage::processDocComplete(QString)
{
    CHandlerSupport::SetTitleFromPage(*this);
}

void CKTTimeoutPage::processBeforeNavigate(QString url, bool& cancel)
{
    cancel = false;
    // The retry goes straight to the server; a failed load is the dialog's to handle.
    if (Utilities::IsWebAddress(url)) {
        setNextPage(new CDynamicPage);
        return;
    }
    const QString target = Pages::GetTargetPage(url);
    if (CHandlerSupport::IsPage(target, CountryPage))
        setNextPage(new CCountryPage);
    else if (CHandlerSupport::IsPage(target, BeginRegPage))
        setNextPage(new CBeginRegPage);
}
