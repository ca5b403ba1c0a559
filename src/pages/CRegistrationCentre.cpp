#include "pages/CRegistrationCentre.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "platform/IContentController.h"

void CRegistrationCentre::Read(IContentController& page, CInternalData& data)
{
    data.formWebData = page.getTextValue(FormName, formWebDataField, 0);
    data.formEmailData = page.getTextValue(FormName, formEmailDataField, 0);
    data.formFaxData = page.getTextValue(FormName, formFaxDataField, 0);
    data.formMailData = page.getTextValue(FormName, formMailDataField, 0);
    data.formMailDataRegister = page.getTextValue(FormName, formMailDRegisterField, 0);
    data.formCallData = page.getTextValue(FormName, formCallDataField, 0);
    data.formStPrRegData = StateLabel(page.getTextValue(FormName, formStPrRegDataField, 0));
    data.m_bHasZipPostal = HasZipPostal(page.getTextValue(FormName, formHasZipPostalField, 0));
}

QString CRegistrationCentre::StateLabel(const QString& text)
{
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? text : text.left(colon);
}

bool CRegistrationCentre::HasZipPostal(const QString& text)
{
    return text.compare(szFALSE, Qt::CaseInsensitive) != 0;
}
