#include "data/Utilities.h"

#include "data/KTConstants.h"
#include "data/OSInfo.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

OSInfo osInfoFromQSysInfo()
{
    OSInfo info;
    info.m_szOSName = QSysInfo::prettyProductName();
    info.m_szOSVersion = QSysInfo::productVersion();
    if (info.m_szOSVersion == QLatin1String("unknown"))
        info.m_szOSVersion = QSysInfo::kernelVersion();
    info.m_szSystemType = QSysInfo::currentCpuArchitecture();
    return info;
}

} // namespace

Utilities::Utilities()
{
    Initialize();
    m_nInternetConnection = -1;
    m_bLastProbeFailed = 0;
    m_nProxyType = -1;
    m_bProxyReachable = false;
}

Utilities::~Utilities()
{
    if (!m_bUserTempPathCreated)
        return;
    removeTmpFile(ConfirmVars, m_szUserTempPath);
    removeTmpFile(ThinPackageJS, m_szUserTempPath);
    // Succeeds only when nothing else (registration data, documents) was left in the folder.
    QDir().rmdir(m_szUserTempPath);
}

void Utilities::Initialize()
{
    SetUserTemporaryPath();
    StoreOSInfo();
}

void Utilities::ResetData()
{
    m_nMode = 0;
    m_bVoluntary = false;
    m_szUserFirstName.clear();
    m_szUserLastName.clear();
    m_szUserCompany.clear();
    m_szProductCode.clear();
    m_szRelease.clear();
    m_szSubRelease.clear();
    m_szMinorRelease.clear();
    m_szProductName.clear();
    m_resourceMap.clear();
    m_nUsage = 0;
    m_szLocaleID = kDefaultLocaleID;
    m_szResourceLocaleID = kDefaultLocaleID;
    m_bNoDynamic = false;
    m_bNoMarketingQuestion = false;
    m_nInternetConnection = -1;
    m_hostAddresses.clear();
}

void Utilities::SetLocaleID(const QString& locale)
{
    m_szLocaleID = locale.isEmpty() ? kDefaultLocaleID : locale;
    m_szResourceLocaleID = m_szLocaleID;
}

// The folder is private to the user (0700) and always freshly made: a name that already
// exists, possibly someone else's, is never taken over.
void Utilities::SetUserTemporaryPath()
{
    const QString base = QDir::tempPath() + QLatin1Char('/') + kUniqueFolderPrefix;
    QString path;
    bool created = false;

    QTemporaryDir dir(base + QStringLiteral("XXXXXX"));
    if (dir.isValid()) {
        dir.setAutoRemove(false);
        path = dir.path();
        created = QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!created)
            QDir().rmdir(path);
    }
    for (int attempt = 0; !created && attempt < 3; ++attempt) {
        path = base + QUuid::createUuid().toString();
        if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) == 0)
            created = true;
        else if (errno != EEXIST)
            break;
    }
    if (!created)
        qWarning("Kantrel: cannot create a private temporary folder in %s", qUtf8Printable(QDir::tempPath()));

    m_szUserTempPath = path + QLatin1Char('/');
    m_bUserTempPathCreated = created;
}

void Utilities::StoreOSInfo()
{
    StoreComputerName();
    const OSInfo::Reader reader = OSInfo::reader();
    const OSInfo info = reader ? reader() : osInfoFromQSysInfo();
    if (!info.m_szOSName.isEmpty())
        m_szOSName = info.m_szOSName.trimmed();
    if (!info.m_szOSVersion.isEmpty())
        m_szOSVersion = info.m_szOSVersion.trimmed();
    if (!info.m_szSystemType.isEmpty())
        m_szSystemType = info.m_szSystemType.trimmed();
}

void Utilities::StoreComputerName()
{
    m_szComputerName = ComputerNameFrom(QSysInfo::machineHostName());
}

QString Utilities::ComputerNameFrom(const QString& hostName)
{
    static const QRegularExpression edgeHyphens(QStringLiteral("^-+|-+$"));
    QString name = hostName;
    return name.remove(edgeHyphens);
}

void Utilities::removeTmpFile(const QString& name, const QString& folder)
{
    QFile::remove(folder + name);
}

bool Utilities::IsWebAddress(const QString& url)
{
    return url.contains(HTTPS_KEY, Qt::CaseInsensitive) || url.contains(HTTP_KEY, Qt::CaseInsensitive);
}
