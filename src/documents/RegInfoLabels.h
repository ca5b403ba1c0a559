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

inline constexpr RegInfoLabel IDS_NAME = QT_TRANSLATE_NOOP3("QObject", "Name", "IDS_NAME");
inline constexpr RegInfoLabel IDS_REGINFOTITLE = QT_TRANSLATE_NOOP3("QObject", "Registration Information", "IDS_REGINFOTITLE");
inline constexpr RegInfoLabel IDS_PRINTMSG = QT_TRANSLATE_NOOP3("QObject", "Click the Print button in your browser to print this page.", "IDS_PRINTMSG");
inline constexpr RegInfoLabel IDS_REGINFOLOCATION = QT_TRANSLATE_NOOP3("QObject", "This registration information file is saved in ", "IDS_REGINFOLOCATION");
inline constexpr RegInfoLabel IDS_PRODUCTTITLE = QT_TRANSLATE_NOOP3("QObject", "Software Information", "IDS_PRODUCTTITLE");
inline constexpr RegInfoLabel IDS_PRODUCT = QT_TRANSLATE_NOOP3("QObject", "Product", "IDS_PRODUCT");
inline constexpr RegInfoLabel IDS_USERTITLE = QT_TRANSLATE_NOOP3("QObject", "Company Information", "IDS_USERTITLE");
inline constexpr RegInfoLabel IDS_ADDRESSTITLE = QT_TRANSLATE_NOOP3("QObject", "Contact Information", "IDS_ADDRESSTITLE");
inline constexpr RegInfoLabel IDS_CUSTID = QT_TRANSLATE_NOOP3("QObject", "Customer ID", "IDS_CUSTID");
inline constexpr RegInfoLabel IDS_DEPT = QT_TRANSLATE_NOOP3("QObject", "Department", "IDS_DEPT");
inline constexpr RegInfoLabel IDS_COMPK = QT_TRANSLATE_NOOP3("QObject", "Company name (Zenkaku Kana)", "IDS_COMPK");
inline constexpr RegInfoLabel IDS_ZIP = QT_TRANSLATE_NOOP3("QObject", "ZIP/Postal code", "IDS_ZIP");
inline constexpr RegInfoLabel IDS_CITY = QT_TRANSLATE_NOOP3("QObject", "City", "IDS_CITY");
inline constexpr RegInfoLabel IDS_JPADDR1 = QT_TRANSLATE_NOOP3("QObject", "Town", "IDS_JPADDR1");
inline constexpr RegInfoLabel IDS_JPADDR2 = QT_TRANSLATE_NOOP3("QObject", "Street address", "IDS_JPADDR2");
inline constexpr RegInfoLabel IDS_JPADDR3 = QT_TRANSLATE_NOOP3("QObject", "Building name (and Suite number)", "IDS_JPADDR3");
inline constexpr RegInfoLabel IDS_COUNTRY = QT_TRANSLATE_NOOP3("QObject", "Country or region", "IDS_COUNTRY");
inline constexpr RegInfoLabel IDS_ADDR = QT_TRANSLATE_NOOP3("QObject", "Street address", "IDS_ADDR");
inline constexpr RegInfoLabel IDS_PHONE = QT_TRANSLATE_NOOP3("QObject", "Telephone", "IDS_PHONE");
inline constexpr RegInfoLabel IDS_FAX = QT_TRANSLATE_NOOP3("QObject", "Fax", "IDS_FAX");
inline constexpr RegInfoLabel IDS_EMAIL = QT_TRANSLATE_NOOP3("QObject", "Email", "IDS_EMAIL");
inline constexpr RegInfoLabel IDS_DEALER = QT_TRANSLATE_NOOP3("QObject", "Norvex Authorized Reseller name", "IDS_DEALER");
inline constexpr RegInfoLabel IDS_APPUS = QT_TRANSLATE_NOOP3("QObject", "Market solution", "IDS_APPUS");
inline constexpr RegInfoLabel IDS_CONTACTINFOTITLE = QT_TRANSLATE_NOOP3("QObject", "Norvex Information", "IDS_CONTACTINFOTITLE");
inline constexpr RegInfoLabel IDS_INTERNET = QT_TRANSLATE_NOOP3("QObject", "Internet", "IDS_INTERNET");
inline constexpr RegInfoLabel IDS_INTERNETREGISTER = QT_TRANSLATE_NOOP3("QObject", "Internet registration", "IDS_INTERNETREGISTER");
inline constexpr RegInfoLabel IDS_VERSION = QT_TRANSLATE_NOOP3("QObject", "Version", "IDS_VERSION");

} // namespace RegInfoLabels
