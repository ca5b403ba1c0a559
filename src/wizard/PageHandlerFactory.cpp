#include "wizard/PageHandlerFactory.h"

#include "data/KTConstants.h"
#include "pages/CBeginRegPage.h"
#include "pages/CBeginVoluntaryPage.h"
#include "pages/CConfirmInfoPage.h"
#include "pages/CConnectPage.h"
#include "pages/CContactNorvexPage.h"
#include "pages/CCountryPage.h"
#include "pages/CDynamicPage.h"
#include "pages/CEndingPage.h"
#include "pages/CKTProcessingErrorPage.h"
#include "pages/CKTRegConfirmedPage.h"
#include "pages/CKTTimeoutPage.h"
#include "pages/CUserInfoPage.h"

namespace {

using Maker = CPageHandler* (*)();

template <class Handler>
CPageHandler* make()
{
    return new Handler();
}

struct DisplayOnlyRow {
    const QString& page;
    Maker maker;
};

}

CPageHandler* GetPageHandlerForDisplayOnlyPage(QString page)
{
    const DisplayOnlyRow rows[] = {
        {UserInfoPage, &make<CUserInfoPage>},
        {KTTimeout, &make<CKTTimeoutPage>},
        {BeginVoluntaryPage, &make<CBeginVoluntaryPage>},
        {KTRegConfirmed, &make<CKTRegConfirmedPage>},
        {KTProcessingError, &make<CKTProcessingErrorPage>},
        {CountryPage, &make<CCountryPage>},
        {ConnectPage, &make<CConnectPage>},
        {ContactNorvexPage, &make<CContactNorvexPage>},
        {ConfirmInfoPage, &make<CConfirmInfoPage>},
        {EndingPage, &make<CEndingPage>},
    };
    for (const DisplayOnlyRow& row : rows) {
        if (page == row.page)
            return row.maker();
    }
    return new CBeginRegPage();
}

CPageHandler* CreatePageHandler(KTPageHandlerKind kind)
{
    switch (kind) {
    case KTPageHandlerKind::BeginReg:
        return new CBeginRegPage();
    case KTPageHandlerKind::BeginVoluntary:
        return new CBeginVoluntaryPage();
    case KTPageHandlerKind::Connect:
        return new CConnectPage();
    case KTPageHandlerKind::ContactNorvex:
        return new CContactNorvexPage();
    case KTPageHandlerKind::Dynamic:
        return new CDynamicPage();
    case KTPageHandlerKind::ProcessingError:
        return new CKTProcessingErrorPage();
    case KTPageHandlerKind::Timeout:
        return new CKTTimeoutPage();
    }
    return new CBeginRegPage();
}
