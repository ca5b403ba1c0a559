#pragma once

#include "data/CPrevProductInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

class QFile;
class Utilities;

// The data record of one wizard run: the customer data the pages collect and the server returns,
// where it is saved, the state of the server exchange and the debug switches. The customer and
// registration-centre fields carry the names of their registration data keys and page fields.
class CInternalData
{
public:
    CInternalData();
    virtual ~CInternalData();
    CInternalData(const CInternalData&) = delete;
    CInternalData& operator=(const CInternalData&) = delete;

    void ResetData();
    void SetProcessStage(const QString& keyword);
    // Out-of-range or non-numeric texts give 0, the dialog's default time-out.
    void SetCustomTimeout(QString seconds);
    QString GetFormattedPhone() const;
    QString GetFormattedFax() const;
    QString GetMKQforOploBackend() const;

    // Registration data file (CInternalDataRegistry.cpp)
    void SetRegistryLocation();
    // Returns false when the file could not be written; the data in memory stays as it was.
    bool Save();
    void GetKantrelRegistryData(const QString& group);
    void GetKantrelDebugFlags(const QString& group);
    bool IsBetaRegDataINI(const QString& path);
    void Restore();
    bool FindUserInfoFromRegInfoPath();
    bool WalkProductRegistry();
    bool hasRegDataINI(const QString& folder);
    QString GetAppRegistryKey() const;
    // Full path of the product-registry settings file, in the user's configuration folder.
    QString GetAppRegistryPath() const;
    // Whether value is an acceptable debug server URL; accepted receives the text to store.
    static bool IsAcceptableDebugOploURL(const QString& value, const QString& makerDomain,
                                         QString* accepted = nullptr);
    QString KTGetProfileString(const QString& group, const QString& key, const QString& defaultValue);
    bool KTSetProfileString(const QString& group, const QString& key, const QString& value);
    int KTGetProfileInt(const QString& group, const QString& key, int defaultValue);
    bool KTSetProfileInt(const QString& group, const QString& key, int value);

    // Earlier registrations (CInternalDataPrevInfo.cpp)
    bool collectRegInfoHTML(const QString& folder);
    bool parseRegInfoHTML(const QString& path, QString& name, QString& second);
    void AddPrevProductInfo(const QString& name, const QString& second, const QDateTime& date);
    QString GetPrevProductInfo(int index) const;

    // Debug logs
    void LogNetworkStatus(const QString& message);
    void LogBenchmark();

    Utilities* m_pUtilities = nullptr;
    QList<CPrevProductInfo> m_prevProductInfo;
    QString m_szUserDataSection;
    QString m_szRegDataINI;

    QString customertype;
    QString comp;
    QString compkat;
    QString dept;
    QString add1;
    QString add2;
    QString add3;
    QString city;
    QString state;
    QString statelong;
    QString zip;
    QString country;
    QString countrylong;
    QString sal;
    QString sallong;
    QString fname;
    QString lname;
    QString email;
    QString appusage;
    QString appusagelong;
    QString phone;
    QString phone1;
    QString phone2;
    QString fax;
    QString fax1;
    QString fax2;
    QString dealer;
    QString custid;

    QString formWebData;
    QString formEmailData;
    QString formFaxData;
    QString formMailData;
    QString formMailDataRegister;
    QString formCallData;
    QString formStPrRegData;

    QString m_szMailRecipient;
    QString m_szProdLang;
    QString m_szFrameworkVersion;
    QString m_szErrorDetail;
    QString m_szEncodedTempPath;
    QString m_szRegDataPath;
    QString m_szNewestBetaRegDataINI;
    QString m_szReturnPage;
    QString m_szConnectFailPage;
    QString m_szCountryReturnPage;
    QDateTime m_newestBetaTime;
    int m_nProcessStage = 1;
    QString m_szSessionID;
    QString m_szAssetID;
    QString m_szUserID;
    QString m_szStartPage;
    QString m_szDisplayThisPageOnly;
    QString m_szDebugOploURL;
    QString m_szCurrentPage;
    QString m_szErrorMsg;
    QString m_szSurveyText;
    QString m_szSurveyURL;
    int m_nErrorNum = 0;
    bool m_bEmailCheck = false;
    bool m_bBeta = false;
    int m_nEmailStatus = 0;
    bool m_bUserDataRead = false;
    int m_nNavigationType = 0;
    bool m_bDebugOplo = false;
    int m_nBenchmark = 0;
    QTime m_benchmarkStart{0, 0};
    QTime m_benchmarkEnd{0, 0};
    QFile* m_pBenchmarkLog = nullptr;
    bool m_bNetworkStatus = false;
    QFile* m_pNetworkStatusLog = nullptr;
    int m_nCustomTimeout = 0;
    bool m_bHasZipPostal = true;

private:
    void CloseLogs();
};
