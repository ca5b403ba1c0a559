#include "pages/CKTProcessingErrorPage.h"

#include "data/KTConstants.h"
#include "pages/CCountryPage.h"
#include "pages/CDynamicPage.h"
#include "pages/ResultPageLinks.h"

void CKTProcessingErrorPage::processDocComplete(QString)
{
    ResultPageLinks::showTitle(this);
}

void CKTProcessingErrorPage::processBeforeNavigate(QString url, bool& cancel)
{
    cancel = false;
    if (ResultPageLinks::isWebAddress(url))
        setNextPage(new CDynamicPage);
    else if (ResultPageLinks::targetIs(url, CountryPage))
        setNextPage(new CCountryPage);
}
