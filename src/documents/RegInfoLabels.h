#pragma once

#include <QCoreApplication>
#include <QString>

// The labels of the registration information page. The update finds the page's rows by these
// same translated texts, so both take them from here.
namespace RegInfoLabels {

struct RegInfoLabel
{
    const char* source;
    const char* id;
};

inline QString label(const RegInfoLabel& l)
{
    return QCoreApplication::translate("QObject", l.source, l.id);
}

inline constexpr RegInfoLabel IDS_NAME{"Name", "IDS_NAME"};
inline constexpr RegInfoLabel IDS_REGINFOTITLE{"Registration Information", "IDS_REGINFOTITLE"};
inline constexpr RegInfoLabel IDS_PRINTMSG{"Click the Print button in your browser to print this page.", "IDS_PRINTMSG"};
inline constexpr RegInfoLabel IDS_REGINFOLOCATION{"This registration information file is saved in ", "IDS_REGINFOLOCATION"};
inline constexpr RegInfoLabel IDS_PRODUCTTITLE{"Software Information", "IDS_PRODUCTTITLE"};
inline constexpr RegInfoLabel IDS_PRODUCT{"Product", "IDS_PRODUCT"};
inline constexpr RegInfoLabel IDS_USERTITLE{"Company Information", "IDS_USERTITLE"};
inline constexpr RegInfoLabel IDS_ADDRESSTITLE{"Contact Information", "IDS_ADDRESSTITLE"};
inline constexpr RegInfoLabel IDS_CUSTID{"Customer ID", "IDS_CUSTID"};
inline constexpr RegInfoLabel IDS_DEPT{"Department", "IDS_DEPT"};
inline constexpr RegInfoLabel IDS_COMPK{"Company name (Zenkaku Kana)", "IDS_COMPK"};
inline constexpr RegInfoLabel IDS_ZIP{"ZIP/Postal code", "IDS_ZIP"};
inline constexpr RegInfoLabel IDS_CITY{"City", "IDS_CITY"};
inline constexpr RegInfoLabel IDS_JPADDR1{"Town", "IDS_JPADDR1"};
inline constexpr RegInfoLabel IDS_JPADDR2{"Street address", "IDS_JPADDR2"};
inline constexpr RegInfoLabel IDS_JPADDR3{"Building name (and Suite number)", "IDS_JPADDR3"};
inline constexpr RegInfoLabel IDS_COUNTRY{"Country or region", "IDS_COUNTRY"};
inline constexpr RegInfoLabel IDS_ADDR{"Street address", "IDS_ADDR"};
inline constexpr RegInfoLabel IDS_PHONE{"Telephone", "IDS_PHONE"};
inline constexpr RegInfoLabel IDS_FAX{"Fax", "IDS_FAX"};
inline constexpr RegInfoLabel IDS_EMAIL{"Email", "IDS_EMAIL"};
inline constexpr RegInfoLabel IDS_DEALER{"Norvex Authorized Reseller name", "IDS_DEALER"};
inline constexpr RegInfoLabel IDS_APPUS{"Market solution", "IDS_APPUS"};
inline constexpr RegInfoLabel IDS_CONTACTINFOTITLE{"Norvex Information", "IDS_CONTACTINFOTITLE"};
inline constexpr RegInfoLabel IDS_INTERNET{"Internet", "IDS_INTERNET"};
inline constexpr RegInfoLabel IDS_INTERNETREGISTER{"Internet registration", "IDS_INTERNETREGISTER"};
inline constexpr RegInfoLabel IDS_VERSION{"Version", "IDS_VERSION"};

} // namespace RegInfoLabels
