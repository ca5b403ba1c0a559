/*
 * Fills the country and customer-type controls from the data record once the page has loaded, then
 * reads them back when the user leaves and picks the handler for the next page. Going on to the
 * user information page needs a chosen country; without one the navigation is cancelled and a
 * message box is shown. The other targets skip both the reading and the check.
 */
#include "pages/CCountryPage.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "pages/CBeginVoluntaryPage.h"
#include "pages/CConnectPage.h"
#include "pages/CHandlerSupport.h"
#include "pages/CRegistrationCentre.h"
#include "pages/CUserInfoPage.h"
#include "platform/IContentController.h"
#include "wizard/CPortalWnd.h"
#include "wizard/PageHandlerFactory.h"
#include "wizard/Pages.h"

#include <QObject>

void CCountryPage::processDocComplete(QString)
{
    const CInternalData* data = m_pPortalWnd->getInternalData();
    IContentController& page = CHandlerSupport::PageOf(*this);
    CHandlerSupport::SetTitleFromPage(*this);
    page.setSelectValue(FormName, CountryField, data->country, 0);
    // A stored type other than Individual, including an empty one, is shown as the company choice
    // "0".
    const bool individual = data->customertype == Individual;
    page.setSelectValue(FormName, ClientField, individual ? QStringLiteral("1") : QStringLiteral("0"), 0);
    // The customer type is read back as a group of choices; check the stored one there too.
    page.setMultiChoices(FormName, ClientField, individual ? Individual : Company, 0);
}

void CCountryPage::processBeforeNavigate(QString url, bool& cancel)
{
    const QString target = Pages::GetTargetPage(url);
    if (CHandlerSupport::IsPage(target, UserInfoPage)) {
        CInternalData* data = m_pPortalWnd->getInternalData();
        IContentController& page = CHandlerSupport::PageOf(*this);
        // Runs before the country is checked, so it also runs when the navigation is then refused.
        CRegistrationCentre::Read(page, *data);

        QString countryName;
        long index = -1;
        const QString country = page.getSelectValue(FormName, CountryField, countryName, &index);
        // The code is stored even when it is empty or the prompt option. The long name changes
        // only with a real choice, so the prompt's text does not end up as a country name.
        data->country = country;
        const bool chosen = IsCountryChosen(country);
        if (chosen)
            data->countrylong = countryName;

        // Stored in lower case; when the page returns no choice, the earlier type stays.
        const QString customerType = page.getMultiChoices(FormName, ClientField, 0).toLower();
        if (!customerType.isEmpty())
            data->customertype = customerType;

        if (chosen) {
            setNextPage(new CUserInfoPage());
        } else {
            // Cancelling keeps the user on this page, and no next handler is created.
            cancel = true;
            CHandlerSupport::ShowRefusal(*this, MissingCountryMessage());
        }
    } else if (CHandlerSupport::IsPage(target, BeginVoluntaryPage)) {
        setNextPage(new CBeginVoluntaryPage());
    } else if (CHandlerSupport::IsPage(target, KTProcessingError)) {
        setNextPage(CreatePageHandler(KTPageHandlerKind::ProcessingError));
    } else if (CHandlerSupport::IsPage(target, ConnectPage)) {
        setNextPage(new CConnectPage());
    }
}

QString CCountryPage::MissingCountryMessage()
{
    return QObject::tr("Please enter information in the required fields:\n", "IDS_REQUIRED_MISSING_TEXT")
        + QStringLiteral("\n") + QStringLiteral("    ") + QObject::tr("Select country", "IDS_SELCOUNTRY")
        + QStringLiteral("\n");
}

bool CCountryPage::IsCountryChosen(const QString& countryCode)
{
    return !countryCode.isEmpty() && countryCode != SelectField;
}
