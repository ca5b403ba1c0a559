#include "pages/CConfirmInfoPage.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "pages/CContactNorvexPage.h"
#include "pages/CHandlerSupport.h"
#include "pages/CUserInfoPage.h"
#include "platform/CBrowserWidget.h"
#include "platform/IContentController.h"
#include "wizard/CPortalWnd.h"
#include "wizard/Pages.h"

namespace {

enum EmailStatus { EmailNone = 0, EmailFailed = 1, EmailHandedOver = 2 };

}

void CConfirmInfoPage::processDocComplete(QString)
{
    CHandlerSupport::SetTitleFromPage(*this);
    m_pPortalWnd->getInternalData()->Save();
}

void CConfirmInfoPage::processBeforeNavigate(QString url, bool& cancel)
{
    CInternalData* data = m_pPortalWnd->getInternalData();
    Utilities* utilities = m_pPortalWnd->getUtilities();
    const QString target = Pages::GetTargetPage(url);
    const bool sendLink = CHandlerSupport::IsPage(target, SendEmailPage);

    if (CHandlerSupport::IsPage(target, UserInfoPage)) {
        data->m_szReturnPage = ConfirmInfoPage;
        // The details' next confirmation writes it again.
        utilities->CreateRegEmailXML(Utilities::DocumentWrite::Unforced);
        setNextPage(new CUserInfoPage());
    } else if (sendLink) {
        cancel = true;
        data->m_szMailRecipient = CHandlerSupport::PageOf(*this).getTextValue(FormName, formEmailDataField, 0).trimmed();
        CBrowserWidget* browser = m_pPortalWnd->getBrowserWidget();
        // The attachment is written afresh now: a document that cannot be written is never
        // handed over in an older version.
        bool handedOver = false;
        if (browser && utilities->CreateRegEmailXML() == 0) {
            handedOver = browser->sendMail(data->m_szMailRecipient, utilities->m_szProductName, QStringLiteral(" "),
                                           data->m_szRegDataPath + utilities->GetRegEmailXML());
        }
        if (handedOver) {
            data->m_nEmailStatus = EmailHandedOver;
            utilities->CreateVarInputFile();
            browser->refresh();
            utilities->CreateVarInputFile();
        } else {
            // The page's own scripts show the failure, from the status, when the page loads.
            data->m_nEmailStatus = EmailFailed;
            utilities->CreateVarInputFile();
            if (browser)
                browser->refresh();
        }
    } else if (CHandlerSupport::IsPage(target, ContactNorvexPage)) {
        setNextPage(new CContactNorvexPage());
    }

    // Only leaving the page clears a hand-over: the reload that shows the new status comes
    // through here too and must keep it.
    if (!sendLink && !CHandlerSupport::IsPage(target, ConfirmInfoPage) && data->m_nEmailStatus == EmailHandedOver)
        data->m_nEmailStatus = EmailNone;
}
