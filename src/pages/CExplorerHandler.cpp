#include "pages/CExplorerHandler.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "pages/CRegistrationCentre.h"
#include "platform/IContentController.h"
#include "wizard/CPortalWnd.h"

void CExplorerHandler::processEnding(CPortalWnd* dialog, IContentController* page)
{
    if (!dialog || !page)
        return;
    CInternalData* data = dialog->getInternalData();
    // A field the page does not have leaves the stored value alone; only fields that are there,
    // empty or not, replace what an earlier page stored.
    auto copy = [page](const QString& field, QString& target) {
        if (!page->findElementbyName(field))
            return false;
        target = page->getTextValue(FormName, field, 0);
        return true;
    };
    copy(CountryLongField, data->countrylong);
    copy(formWebDataField, data->formWebData);
    copy(formEmailDataField, data->formEmailData);
    copy(formFaxDataField, data->formFaxData);
    copy(formMailDataField, data->formMailData);
    copy(formMailDRegisterField, data->formMailDataRegister);
    copy(formCallDataField, data->formCallData);
    // Only a label read now is cut; the stored one was cut when it was read.
    if (copy(formStPrRegDataField, data->formStPrRegData))
        data->formStPrRegData = CRegistrationCentre::StateLabel(data->formStPrRegData);
    if (page->findElementbyName(formHasZipPostalField))
        data->m_bHasZipPostal =
            CRegistrationCentre::HasZipPostal(page->getTextValue(FormName, formHasZipPostalField, 0));
    dialog->getUtilities()->CreateRegInfoHTML();
}
