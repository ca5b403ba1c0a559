#include "pages/CKTTimeoutPage.h"

#include "data/KTConstants.h"
#include "pages/CBeginRegPage.h"
#include "pages/CCountryPage.h"
#include "pages/CDynamicPage.h"
#include "pages/ResultPageLinks.h"

void CKTTimeoutPage::processDocComplete(QString)
{
    ResultPageLinks::showTitle(this);
}

void CKTTimeoutPage::processBeforeNavigate(QString url, bool& cancel)
{
    cancel = false;
    // The retry goes straight to the server; a failed load is the dialog's to handle.
    if (ResultPageLinks::isWebAddress(url))
        setNextPage(new CDynamicPage);
    else if (ResultPageLinks::targetIs(url, CountryPage))
        setNextPage(new CCountryPage);
    else if (ResultPageLinks::targetIs(url, BeginRegPage))
        setNextPage(new CBeginRegPage);
}
