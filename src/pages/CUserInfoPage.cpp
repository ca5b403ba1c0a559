#include "pages/CUserInfoPage.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "pages/CConfirmInfoPage.h"
#include "pages/CCountryPage.h"
#include "pages/CHandlerSupport.h"
#include "pages/CKTFieldsValidation.h"
#include "pages/CUserInfoErrorMessage.h"
#include "pages/CUserInfoFields.h"
#include "wizard/CPortalWnd.h"
#include "wizard/Pages.h"

void CUserInfoPage::processDocComplete(QString)
{
    CInternalData* data = m_pPortalWnd->getInternalData();
    CHandlerSupport::SetTitleFromPage(*this);
    CUserInfoFields::Fill(CHandlerSupport::PageOf(*this), *data, *m_pPortalWnd->getUtilities());
    data->m_szConnectFailPage.clear();
    CKTFieldsValidation::Prepare();
}

void CUserInfoPage::processBeforeNavigate(QString url, bool& cancel)
{
    const QString target = Pages::GetTargetPage(url);
    if (CHandlerSupport::IsPage(target, CountryPage)) {
        setNextPage(new CCountryPage());
        return;
    }
    if (!CHandlerSupport::IsPage(target, ConfirmInfoPage))
        return;

    CInternalData* data = m_pPortalWnd->getInternalData();
    Utilities* utilities = m_pPortalWnd->getUtilities();
    const CUserInfoErrorMessage::Flags flags =
        CUserInfoFields::ReadAndValidate(CHandlerSupport::PageOf(*this), *data, *utilities);

    if (!flags.any()) {
        data->m_szConnectFailPage = utilities->hasInternetConnection() ? QString() : ConfirmInfoPage;
        // Both documents are written again from the data record at every confirmation; only the
        // registration data file, saved when the confirmation page has loaded, must survive a crash.
        utilities->CreateVarInputFile();
        utilities->CreateRegEmailXML(Utilities::DocumentWrite::Unforced);
        utilities->CreateRegInfoHTML(Utilities::DocumentWrite::Unforced);
        setNextPage(new CConfirmInfoPage());
        return;
    }

    cancel = true;
    const QString text = CUserInfoErrorMessage::Build(flags, CUserInfoFields::IsIndividual(data->customertype),
                                                      CUserInfoFields::IsJapan(data->country),
                                                      data->formStPrRegData);
    CHandlerSupport::ShowRefusal(*this, text);
}

void CUserInfoPage::SetCombineFields(QString field1, QString field2, QString value)
{
    CUserInfoFields::SetCombineFields(CHandlerSupport::PageOf(*this), field1, field2, value);
}

QString CUserInfoPage::GetCombineFields(QString form, QString field, int* status, int kind)
{
    return CUserInfoFields::GetCombineFields(CHandlerSupport::PageOf(*this), form, field, status, kind);
}

void CUserInfoPage::GatherCompanyNameErrorMessages(QString& text, int fieldFlags, bool required)
{
    CUserInfoErrorMessage::GatherCompanyName(text, quint32(fieldFlags), required,
                                             CUserInfoFields::IsJapan(m_pPortalWnd->getInternalData()->country));
}

void CUserInfoPage::GatherAddressErrorMessages(QString& text, int fieldFlags, int addressFlags, bool required)
{
    const CInternalData* data = m_pPortalWnd->getInternalData();
    CUserInfoErrorMessage::GatherAddress(text, quint32(fieldFlags), quint32(addressFlags), required,
                                         CUserInfoFields::IsJapan(data->country), data->formStPrRegData);
}

void CUserInfoPage::GatherNameErrorMessages(QString& text, int fieldFlags, bool required)
{
    CUserInfoErrorMessage::GatherName(text, quint32(fieldFlags), required,
                                      CUserInfoFields::IsJapan(m_pPortalWnd->getInternalData()->country));
}

void CUserInfoPage::GatherDeptErrorMessages(QString& text, int departmentFlags, bool required)
{
    CUserInfoErrorMessage::GatherDept(text, quint32(departmentFlags), required);
}

void CUserInfoPage::GatherEmailPhoneFaxErrorMessages(QString& text, int fieldFlags, bool required)
{
    CUserInfoErrorMessage::GatherEmailPhoneFax(text, quint32(fieldFlags), required);
}
