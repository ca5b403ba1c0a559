#pragma once

#include "kantrel/kantrel.h"

#include <QChar>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QTime>

#include <chrono>
#include <optional>

class CInternalData;
class CPageHandler;
class CPortalWnd;
class QSettings;
class QTextStream;
class QWidget;

// The per-run utility object: what the host told the wizard, the run's locale and folders,
// facts about the machine and the connectivity state. The wizard window owns exactly one.
// Members are defined in the room of the feature they serve (see the groups below).
class Utilities
{
public:
    Utilities();
    ~Utilities();
    Utilities(const Utilities&) = delete;
    Utilities& operator=(const Utilities&) = delete;

    // Life, locale, temporary folder, machine facts (data/Utilities.cpp)
    void Initialize();
    void ResetData();
    void SetLocaleID(const QString& locale);
    void SetUserTemporaryPath();
    void StoreOSInfo();
    void StoreComputerName();
    // The host name without leading and trailing runs of hyphens.
    static QString ComputerNameFrom(const QString& hostName);
    static void removeTmpFile(const QString& name, const QString& folder);

    // Resource folder (data room)
    QString GetFullFilename(const QString& name) const;
    void SetResourceLocation(const QString& path);
    QString queryResourceLocation() const;
    bool parseZelqConfigXMLFile();
    // The same searches over given folders and a given custom-environment file.
    QString queryResourceLocation(const QString& sharedFolder, const QString& applicationFolder) const;
    bool parseZelqConfigXMLFile(const QString& file);

    // Text functions (data/TextFunctions.cpp)
    static QString URLEncode(const QString& s);
    static QString GetCodePageISO();
    static QString toJSString(const QString& s);
    static void stripSpaceAndCR(QString& s);
    static QString RemoveXMLSpecialCharacters(const QString& s);

    // Registration data file names and settings (data room)
    QString GetRegDataINI() const;
    QString GetDefaultRegDataINI() const;
    static bool IsFileExisting(const QString& path);
    static QSettings* InitializeSetting(bool flag, const QString& path);

    // Debug logs (data room)
    int BenchmarkLog(unsigned int milliseconds, const QDateTime& when);

    // Page hand-over and routing (wizard room)
    void InheritPage(CPageHandler* handler);
    static bool IsVirtualPage(const QString& page);
    // A server address: the URL contains "https://" or "http://", in any case.
    static bool IsWebAddress(const QString& url);
    void processEndBeforeNavigate(const QString& page, CPortalWnd* dialog);
    void processEndDocumentComplete(const QString& page, CPortalWnd* dialog);

    // Network environment (wizard room)
    void setupProxyIfEnabled();
    bool hasInternetConnection();
    // Credentials for a proxy that asks the browser for them: those the user gave for it in this
    // run (the probe's included), unless retry says they were refused; else the credential form.
    // None, without asking, once the user cancelled that form for the proxy in this run.
    bool proxyCredentials(const QString& host, quint16 port, bool retry, QString& user, QString& password,
                          QWidget* parent);
    void rememberProxyCredentials(const QString& host, quint16 port, const QString& user, const QString& password);
    void refuseProxyCredentials(const QString& host, quint16 port);
    void LogBERError(const QString& url, const QString& code, const QString& message);

    // Documents (documents room)
    int CreateVarInputFile();
    int CreateThinPackage();
    void WriteThinData(QTextStream& stream);
    void WriteCustomerData(QTextStream& stream);
    void WriteUTF8Data(QTextStream& stream, const QString& name, const QString& value);
    void WriteNormalData(QTextStream& stream);
    // Document names are defined in data/UtilitiesDocumentNames.cpp (the data record needs them).
    // A part of a file name made from host input: "/", "\" and ".." become "_", so that the
    // name cannot leave its folder.
    static QString FileNamePart(const QString& part);
    // Forced: on the disk before it replaces the old file. Unforced: still replaced whole and
    // owner-only; for a document that the wizard writes again from its data record before anything
    // relies on it surviving a crash.
    enum class DocumentWrite { Forced, Unforced };
    QString GetRegEmailXML() const;
    int CreateRegEmailXML(DocumentWrite how = DocumentWrite::Forced);
    QString GetRegInfoHTML() const;
    QString GetRegInfoHTMLWildCard() const;
    int CreateRegInfoHTML(DocumentWrite how = DocumentWrite::Forced);
    // The information page's footer time, "yyyy-MM-ddThh:mm+hh:mm", with the offset of moment.
    static QString RegInfoTimeStamp(const QDateTime& moment);
    // A page read back from disk: decoded as its byte-order mark says (else in the system's
    // encoding), without the mark.
    static QString DecodePage(const QByteArray& data);
    void PrintRequestForm();
    int UpdateRegInfoHTML();
    int CreateDebugOploHTML(const QString& text);
    static void insertIntoPage(QString& page, const QString& marker, const QString& text);

    CInternalData* m_pInternalData = nullptr;
    int m_nMode = 0;
    bool m_bVoluntary = false;
    QString m_szUserFirstName;
    QString m_szUserLastName;
    QString m_szUserCompany;
    QString m_szProductCode;
    QString m_szRelease;
    QString m_szSubRelease;
    QString m_szMinorRelease;
    QChar m_chReleaseType;
    QString m_szProductName;
    QHash<KTResourceType, QString> m_resourceMap;
    int m_nUsage = 0;
    QString m_szLocaleID;
    QString m_szResourceLocaleID;
    bool m_bNoDynamic = false;
    bool m_bNoMarketingQuestion = false;
    QString m_szUserTempPath;
    QString m_szOSName;
    QString m_szSystemType;
    QString m_szOSVersion;
    QString m_szComputerName;
    QString m_szResourceLocation;
    int m_nInternetConnection = -1;
    int m_bLastProbeFailed = 0;
    QString m_szProxyHost;
    int m_nProxyType = -1;
    bool m_bProxyReachable = false;
    QTime m_lastProbeTime;
    QList<QHostAddress> m_hostAddresses;
    // "host:port" of a proxy -> user and password given in the credential form during this run.
    QHash<QString, QPair<QString, QString>> m_proxyCredentials;
    // "host:port" of the proxies whose credential form the user cancelled during this run.
    QSet<QString> m_refusedProxies;
    // Monotonic companion of m_lastProbeTime (empty until the first probe): the age of a
    // failed probe must survive midnight and clock changes.
    std::optional<std::chrono::steady_clock::time_point> m_lastProbeClock;

    // True only when SetUserTemporaryPath created m_szUserTempPath itself; the destructor
    // then cleans it up, and never touches a folder it did not make.
    bool m_bUserTempPathCreated = false;
};
