#include "pages/CContactNorvexPage.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "pages/CConfirmInfoPage.h"
#include "pages/CHandlerSupport.h"
#include "wizard/CPortalWnd.h"
#include "wizard/Pages.h"

#include <QDesktopServices>
#include <QUrl>

void CContactNorvexPage::processDocComplete(QString)
{
    Utilities* utilities = m_pPortalWnd->getUtilities();
    CHandlerSupport::SetTitleFromPage(*this);
    utilities->CreateRegInfoHTML();
    utilities->CreateRegEmailXML();
}

void CContactNorvexPage::processBeforeNavigate(QString url, bool& cancel)
{
    // Only a mail link itself goes to the desktop: a URL of another scheme that merely contains
    // the word would have the desktop open whatever it names.
    if (url.startsWith(MAILTO_KEY + QLatin1Char(':')) || url.compare(kRegistrationWebSite, Qt::CaseInsensitive) == 0) {
        QDesktopServices::openUrl(QUrl(url));
        cancel = true;
        return;
    }
    const QString target = Pages::GetTargetPage(url);
    if (CHandlerSupport::IsPage(target, PrintRequestFormPage)) {
        cancel = true;
        const CInternalData* data = m_pPortalWnd->getInternalData();
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(data->m_szRegDataPath + m_pPortalWnd->getUtilities()->GetRegInfoHTML()));
    } else if (CHandlerSupport::IsPage(target, ConfirmInfoPage)) {
        setNextPage(new CConfirmInfoPage());
    }
}
