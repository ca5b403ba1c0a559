#include "wizard/PageHandlerFactory.h"

#include "data/KTConstants.h"
#include "wizard/CPseudoPage.h"

// Each handler joins the table as soon as its header is in the tree.
#if __has_include("pages/CBeginRegPage.h")
#include "pages/CBeginRegPage.h"
#define KT_MAKE_CBeginRegPage &make<CBeginRegPage>
#else
#define KT_MAKE_CBeginRegPage nullptr
#endif
#if __has_include("pages/CBeginVoluntaryPage.h")
#include "pages/CBeginVoluntaryPage.h"
#define KT_MAKE_CBeginVoluntaryPage &make<CBeginVoluntaryPage>
#else
#define KT_MAKE_CBeginVoluntaryPage nullptr
#endif
#if __has_include("pages/CUserInfoPage.h")
#include "pages/CUserInfoPage.h"
#define KT_MAKE_CUserInfoPage &make<CUserInfoPage>
#else
#define KT_MAKE_CUserInfoPage nullptr
#endif
#if __has_include("pages/CKTTimeoutPage.h")
#include "pages/CKTTimeoutPage.h"
#define KT_MAKE_CKTTimeoutPage &make<CKTTimeoutPage>
#else
#define KT_MAKE_CKTTimeoutPage nullptr
#endif
#if __has_include("pages/CKTRegConfirmedPage.h")
#include "pages/CKTRegConfirmedPage.h"
#define KT_MAKE_CKTRegConfirmedPage &make<CKTRegConfirmedPage>
#else
#define KT_MAKE_CKTRegConfirmedPage nullptr
#endif
#if __has_include("pages/CKTProcessingErrorPage.h")
#include "pages/CKTProcessingErrorPage.h"
#define KT_MAKE_CKTProcessingErrorPage &make<CKTProcessingErrorPage>
#else
#define KT_MAKE_CKTProcessingErrorPage nullptr
#endif
#if __has_include("pages/CCountryPage.h")
#include "pages/CCountryPage.h"
#define KT_MAKE_CCountryPage &make<CCountryPage>
#else
#define KT_MAKE_CCountryPage nullptr
#endif
#if __has_include("pages/CConnectPage.h")
#include "pages/CConnectPage.h"
#define KT_MAKE_CConnectPage &make<CConnectPage>
#else
#define KT_MAKE_CConnectPage nullptr
#endif
#if __has_include("pages/CContactNorvexPage.h")
#include "pages/CContactNorvexPage.h"
#define KT_MAKE_CContactNorvexPage &make<CContactNorvexPage>
#else
#define KT_MAKE_CContactNorvexPage nullptr
#endif
#if __has_include("pages/CConfirmInfoPage.h")
#include "pages/CConfirmInfoPage.h"
#define KT_MAKE_CConfirmInfoPage &make<CConfirmInfoPage>
#else
#define KT_MAKE_CConfirmInfoPage nullptr
#endif
#if __has_include("pages/CEndingPage.h")
#include "pages/CEndingPage.h"
#define KT_MAKE_CEndingPage &make<CEndingPage>
#else
#define KT_MAKE_CEndingPage nullptr
#endif
#if __has_include("pages/CDynamicPage.h")
#include "pages/CDynamicPage.h"
#define KT_MAKE_CDynamicPage &make<CDynamicPage>
#else
#define KT_MAKE_CDynamicPage nullptr
#endif

namespace {

using Maker = CPageHandler* (*)();

template <class Handler>
CPageHandler* make()
{
    return new Handler();
}

// A handler that is not built yet stands in as a page that keeps the user where they are.
CPageHandler* create(Maker maker)
{
    return maker ? maker() : new CPseudoPage();
}

struct DisplayOnlyRow {
    const QString& page;
    Maker maker;
};

}

CPageHandler* GetPageHandlerForDisplayOnlyPage(QString page)
{
    const DisplayOnlyRow rows[] = {
        {UserInfoPage, KT_MAKE_CUserInfoPage},
        {KTTimeout, KT_MAKE_CKTTimeoutPage},
        {BeginVoluntaryPage, KT_MAKE_CBeginVoluntaryPage},
        {KTRegConfirmed, KT_MAKE_CKTRegConfirmedPage},
        {KTProcessingError, KT_MAKE_CKTProcessingErrorPage},
        {CountryPage, KT_MAKE_CCountryPage},
        {ConnectPage, KT_MAKE_CConnectPage},
        {ContactNorvexPage, KT_MAKE_CContactNorvexPage},
        {ConfirmInfoPage, KT_MAKE_CConfirmInfoPage},
        {EndingPage, KT_MAKE_CEndingPage},
    };
    for (const DisplayOnlyRow& row : rows) {
        if (page == row.page)
            return create(row.maker);
    }
    return create(KT_MAKE_CBeginRegPage);
}

CPageHandler* CreatePageHandler(KTPageHandlerKind kind)
{
    switch (kind) {
    case KTPageHandlerKind::BeginReg:
        return create(KT_MAKE_CBeginRegPage);
    case KTPageHandlerKind::BeginVoluntary:
        return create(KT_MAKE_CBeginVoluntaryPage);
    case KTPageHandlerKind::Connect:
        return create(KT_MAKE_CConnectPage);
    case KTPageHandlerKind::ContactNorvex:
        return create(KT_MAKE_CContactNorvexPage);
    case KTPageHandlerKind::Dynamic:
        return create(KT_MAKE_CDynamicPage);
    case KTPageHandlerKind::ProcessingError:
        return create(KT_MAKE_CKTProcessingErrorPage);
    case KTPageHandlerKind::Timeout:
        return create(KT_MAKE_CKTTimeoutPage);
    }
    return new CPseudoPage();
}
