#include "pages/CExplorerHandler.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"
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
        if (page->findElementbyName(field))
            target = page->getTextValue(FormName, field, 0);
    };
    copy(CountryLongField, data->countrylong);
    copy(formWebDataField, data->formWebData);
    copy(formEmailDataField, data->formEmailData);
    copy(formFaxDataField, data->formFaxData);
    copy(formMailDataField, data->formMailData);
    copy(formMailDRegisterField, data->formMailDataRegister);
    copy(formCallDataField, data->formCallData);
    copy(formStPrRegDataField, data->formStPrRegData);
    const int colon = data->formStPrRegData.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0)
        data->formStPrRegData.truncate(colon);
    if (page->findElementbyName(formHasZipPostalField))
        data->m_bHasZipPostal = page->getTextValue(FormName, formHasZipPostalField, 0)
                                    .compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    dialog->getUtilities()->CreateRegInfoHTML();
}
