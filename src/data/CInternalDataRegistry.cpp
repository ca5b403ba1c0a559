/*
 * Moves the customer's registration answers between the CInternalData members and a settings file,
 * and looks for answers left by a beta when the product's own file has none to offer.
 * SetRegistryLocation has to run first, because Save and Restore take their file and group from
 * the members it sets. Those members are shared state: the reading methods open whatever
 * m_szRegDataINI names, so a method that needs another file swaps the path and puts it back. Each
 * read opens the file anew through openSettings; writes end in writeOut, which decides whether the
 * data reached the disk.
 */
#include "data/CInternalData.h"

#include "data/Deployment.h"
#include "data/KTConstants.h"
#include "data/PrivateFile.h"
#include "data/TextFunctions.h"
#include "data/Utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace {

// One table row ties a file key to a member and to the text used when the key is missing. It holds
// addresses, so the table does not depend on the strings being constructed before it.
struct CustomerKey
{
    const QString* key;
    // A pointer to member lets Save and GetKantrelRegistryData run the same table in opposite
    // directions through this->*field.
    QString CInternalData::*field;
    // Used on reading alone. Save writes an empty member as an empty entry, which later reads back
    // as empty and not as this default.
    const QString* readDefault;
};

const QString kNoDefault;

// A row added here is both saved and restored. Values with rules of their own, such as the e-mail
// check or the asset ID, are handled by hand in both methods.
const CustomerKey kCustomerKeys[] = {
    {&USER_TYPE_KEY, &CInternalData::customertype, &USER_TYPE_DEFAULT},
    {&USER_COMPANY_KEY, &CInternalData::comp, &kNoDefault},
    {&COMPANY_KATAKANA_KEY, &CInternalData::compkat, &kNoDefault},
    {&DEPT_KEY, &CInternalData::dept, &kNoDefault},
    {&ADDR1_KEY, &CInternalData::add1, &kNoDefault},
    {&ADDR2_KEY, &CInternalData::add2, &kNoDefault},
    {&ADDR3_KEY, &CInternalData::add3, &kNoDefault},
    {&CITY_KEY, &CInternalData::city, &kNoDefault},
    {&STATE_KEY, &CInternalData::state, &SelectField},
    {&STATELONG_KEY, &CInternalData::statelong, &kNoDefault},
    {&ZIP_KEY, &CInternalData::zip, &kNoDefault},
    {&COUNTRY_KEY, &CInternalData::country, &SelectField},
    {&COUNTRYLONG_KEY, &CInternalData::countrylong, &kNoDefault},
    {&USER_SALUTATION_KEY, &CInternalData::sal, &SelectField},
    {&USER_SALUTATIONLONG_KEY, &CInternalData::sallong, &kNoDefault},
    {&USER_FIRSTNAME_KEY, &CInternalData::fname, &kNoDefault},
    {&USER_LASTNAME_KEY, &CInternalData::lname, &kNoDefault},
    {&USER_EMAIL_KEY, &CInternalData::email, &kNoDefault},
    {&APPUSAGE_KEY, &CInternalData::appusage, &SelectField},
    {&APPUSAGELONG_KEY, &CInternalData::appusagelong, &kNoDefault},
    {&USER_PHONE_KEY, &CInternalData::phone, &kNoDefault},
    {&USER_PHONE1_KEY, &CInternalData::phone1, &kNoDefault},
    {&USER_PHONE2_KEY, &CInternalData::phone2, &kNoDefault},
    {&USER_FAX_KEY, &CInternalData::fax, &kNoDefault},
    {&USER_FAX1_KEY, &CInternalData::fax1, &kNoDefault},
    {&USER_FAX2_KEY, &CInternalData::fax2, &kNoDefault},
    {&DEALER_KEY, &CInternalData::dealer, &kNoDefault},
    {&CUSTID_KEY, &CInternalData::custid, &kNoDefault},
};

const QString kYes = QStringLiteral("y");
const QString kNo = QStringLiteral("n");

// A value typed by hand with a comma and no quotes reads as a list; it is still one text.
// Without settings (a file that is not read) every key reads as missing.
QString readText(const QSettings* settings, const QString& key, const QString& defaultValue = QString())
{
    if (!settings)
        return defaultValue;
    const QVariant value = settings->value(key, defaultValue);
    // A list of a and b comes back as the text a,b. Calling toString on a list of several entries
    // would give an empty text.
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// Y, y and 1 switch on; any other text, such as yes or true, counts as off.
bool isSwitchOn(const QString& value)
{
    return value.compare(kYes, Qt::CaseInsensitive) == 0 || value == QLatin1String("1");
}

// The settings class reads a whole file into memory and blocks on a pipe. A registration data
// file is a few kilobytes: something else at its path is neither read nor overwritten.
constexpr qint64 kMaxSettingsFileBytes = 1024 * 1024;

// The caller owns the result and must test it: null means the path was refused, not that the file
// is missing.
std::unique_ptr<QSettings> openSettings(const QString& path)
{
    const QFileInfo info(path);
    // A path where nothing exists passes, so that Save can create the file. The limit itself is
    // still accepted: 1048576 bytes open, one more is refused.
    if (info.exists() && (!info.isFile() || info.size() > kMaxSettingsFileBytes)) {
        qWarning("Kantrel: %s is not a settings file; it is left alone", qUtf8Printable(path));
        return nullptr;
    }
    return std::unique_ptr<QSettings>(Utilities::InitializeSetting(false, path));
}

// Reads at most one byte beyond the limit. A file that cannot be opened gives the same empty
// result as an empty one.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(kMaxSettingsFileBytes + 1) : QByteArray();
}

// The file holds customer data, so only its owner may read it. The settings class replaces it
// by a new file that takes the old one's permissions: the old file, or an empty one made here
// (true), is made private before the write, whatever the umask.
bool makePrivate(const QString& path)
{
    bool created = false;
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        // Stays false when the file cannot be made, so writeOut removes nothing that this call did
        // not create.
        created = file.open(QIODevice::WriteOnly, PrivateFile::kOwnerOnly);
    }
    QFile::setPermissions(path, PrivateFile::kOwnerOnly);
    return created;
}

// The status keeps its first error: after a format error of the read (a damaged file, which the
// write replaces) a failed write shows only in the file, which then still holds the old bytes.
bool writeOut(QSettings& settings)
{
    const QString path = settings.fileName();
    // Has to be taken before the sync, while the status still describes the read alone.
    const bool damaged = settings.status() == QSettings::FormatError;
    const QByteArray before = damaged ? fileBytes(path) : QByteArray();
    const bool created = makePrivate(path);
    // setValue changes memory only; this call brings the changes to the file.
    settings.sync();
    // For a sound file the status decides. For a damaged one the status stays at FormatError, so
    // success means that the bytes differ from those read before.
    const bool written = settings.status() != QSettings::AccessError && (!damaged || fileBytes(path) != before);
    // An empty file left behind could be taken by Restore for saved answers and end its search for
    // earlier ones.
    if (!written && created)
        QFile::remove(path);
    return written;
}

} // namespace

void CInternalData::SetRegistryLocation()
{
    // Folder and name are joined without a separator, so m_szRegDataPath must bring its own.
    // Without m_pUtilities the result is the bare folder, which openSettings refuses if it exists.
    m_szRegDataINI = m_szRegDataPath + (m_pUtilities ? m_pUtilities->GetRegDataINI() : QString());
    m_szUserDataSection = USER_DATA_SECTION_KEY;
}

// Returns true only when the data reached the file; an empty path or a refused file gives false
// before anything is written.
bool CInternalData::Save()
{
    if (m_szRegDataINI.isEmpty())
        return false;
    auto settings = openSettings(m_szRegDataINI);
    if (!settings)
        return false;
    settings->beginGroup(m_szUserDataSection);
    for (const CustomerKey& entry : kCustomerKeys)
        settings->setValue(*entry.key, this->*entry.field);
    settings->setValue(DATE_KEY, QDateTime::currentDateTime().toString(Qt::TextDate));
    // Written in both states, unlike the switches below. Those are written only when set, and no
    // key is removed here, so a y already in the file stays when its flag is off.
    settings->setValue(EmailCheckVariable, m_bEmailCheck ? kYes : kNo);
    settings->setValue(AssetIDField, m_szAssetID);
    settings->setValue(UserIDField, m_szUserID);
    if (m_bBeta)
        settings->setValue(szBetaField, kYes);
    if (m_bDebugOplo)
        settings->setValue(szDebugOploField, kYes);
    // The number is reduced to a switch: whatever nonzero value it had, it reads back as 1.
    if (m_nBenchmark != 0)
        settings->setValue(szOploBenchmarkField, kYes);
    if (m_bNetworkStatus)
        settings->setValue(szLogNetworkStatusField, kYes);
    if (!m_szDebugOploURL.isEmpty())
        settings->setValue(szOploDebugURLField, m_szDebugOploURL);
    // Whole division drops the remainder: 45000 and 45500 are both stored as 45.
    if (m_nCustomTimeout != 0)
        settings->setValue(szTimeOutField, QString::number(m_nCustomTimeout / 1000));
    settings->endGroup();
    return writeOut(*settings);
}

// Reads the file that m_szRegDataINI names at the moment. If it is refused, the table members are
// still overwritten, with their defaults, while the asset ID and user ID keep their values.
void CInternalData::GetKantrelRegistryData(const QString& group)
{
    auto settings = openSettings(m_szRegDataINI);
    if (settings)
        settings->beginGroup(group);
    for (const CustomerKey& entry : kCustomerKeys)
        this->*entry.field = readText(settings.get(), *entry.key, *entry.readDefault);
    const QString emailCheck = readText(settings.get(), EmailCheckVariable);
    // A missing or empty entry, n and N mean off; any other text, even 0, means on.
    m_bEmailCheck = !emailCheck.isEmpty() && emailCheck.toLower() != kNo;
    const QString assetId = readText(settings.get(), AssetIDField);
    if (!assetId.isEmpty())
        m_szAssetID = assetId;
    const QString userId = readText(settings.get(), UserIDField);
    if (!userId.isEmpty())
        m_szUserID = userId;
    GetKantrelDebugFlags(group);
    // Assigned in both directions, while the debug switches are only ever turned on. A caller that
    // must keep its own beta mark has to save it first, as FindUserInfoFromRegInfoPath does.
    m_bBeta = readText(settings.get(), szBetaField) == kYes;
    if (settings)
        settings->endGroup();
}

// Opens the file by itself, apart from the caller's settings object. An entry that is missing or
// empty leaves its member as it was.
void CInternalData::GetKantrelDebugFlags(const QString& group)
{
    auto settings = openSettings(m_szRegDataINI);
    if (!settings)
        return;
    settings->beginGroup(group);
    if (isSwitchOn(readText(settings.get(), szDebugOploField)))
        m_bDebugOplo = true;
    if (isSwitchOn(readText(settings.get(), szOploBenchmarkField)))
        m_nBenchmark = 1;
    if (isSwitchOn(readText(settings.get(), szLogNetworkStatusField)))
        m_bNetworkStatus = true;

    const QString page = readText(settings.get(), szDisplayPageOnlyField);
    if (!page.isEmpty())
        m_szDisplayThisPageOnly = page;

    const QString url = readText(settings.get(), szOploDebugURLField);
    QString accepted;
    // A refused URL is dropped without a message and the earlier one stays in force.
    if (!url.isEmpty() && IsAcceptableDebugOploURL(url, Deployment::current().makerDomain(), &accepted))
        m_szDebugOploURL = accepted;

    const QString timeout = readText(settings.get(), szTimeOutField);
    if (!timeout.isEmpty())
        SetCustomTimeout(timeout);

    // Text that is not a number turns into 0, since toInt reports failure that way.
    const QString errorNum = readText(settings.get(), szKTErrorNumField);
    if (!errorNum.isEmpty())
        m_nErrorNum = errorNum.toInt();
    const QString errorMsg = readText(settings.get(), szKTErrorMsgField);
    if (!errorMsg.isEmpty())
        m_szErrorMsg = errorMsg;
    settings->endGroup();
}

// Besides the address pattern, the parsed URL must name a host inside the maker's domain and no
// user: a pattern alone lets "user@host" and backslash forms through to the browser.
bool CInternalData::IsAcceptableDebugOploURL(const QString& value, const QString& makerDomain, QString* accepted)
{
    // The converted text is both tested and handed back, so what the caller uses is exactly what
    // passed.
    const QString url = WideWidth2HalfWidth(value.trimmed());
    const QString domain = makerDomain.trimmed().toLower();
    if (url.isEmpty() || domain.isEmpty() || url.contains(QLatin1Char('\\')))
        return false;

    // The path part is one optional run: its character class already holds "/" and "\".
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("https?:(?://|\\\\\\\\)(?:[a-zA-Z0-9_-]+\\.)+") + QRegularExpression::escape(domain)
        + QStringLiteral("(?::[0-9]{2,6})?(?:[/\\\\][a-zA-Z0-9%-_@#~?&$()+.=]*)?")));
    if (!pattern.match(url.toLower()).hasMatch())
        return false;

    // Strict mode rejects a malformed URL where the default mode would try to repair it.
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || !parsed.userInfo().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    const QString host = parsed.host().toLower();
    if (!host.endsWith(QLatin1Char('.') + domain))
        return false;
    if (accepted)
        *accepted = url;
    return true;
}

// KTGetProfileString has no path argument, so the member is swapped for the length of the call.
// Restore passes the member itself as path, which works because the copy is taken first. A missing
// file counts as not beta.
bool CInternalData::IsBetaRegDataINI(const QString& path)
{
    const QString saved = m_szRegDataINI;
    m_szRegDataINI = path;
    const bool beta = KTGetProfileString(m_szUserDataSection, szBetaField, QString()) == kYes;
    m_szRegDataINI = saved;
    return beta;
}

void CInternalData::Restore()
{
    const bool finalRelease = m_pUtilities && m_pUtilities->m_chReleaseType == QLatin1Char('F');
    if (Utilities::IsFileExisting(m_szRegDataINI)) {
        // Only one combination skips the file: beta data under a final release. The info pages of
        // the folder are collected even then.
        if (!IsBetaRegDataINI(m_szRegDataINI) || !finalRelease) {
            GetKantrelRegistryData(m_szUserDataSection);
            m_bUserDataRead = true;
        }
        collectRegInfoHTML(m_szRegDataPath);
        return;
    }
    const QString locale = m_pUtilities ? m_pUtilities->m_szLocaleID : QString();
    // A release that is not final, in another locale, may borrow the default locale's file,
    // provided that one is marked as beta.
    if (!finalRelease && locale.compare(kDefaultLocaleID, Qt::CaseInsensitive) != 0 && m_pUtilities) {
        const QString english = m_szRegDataPath + m_pUtilities->GetDefaultRegDataINI();
        if (IsBetaRegDataINI(english)) {
            const QString saved = m_szRegDataINI;
            m_szRegDataINI = english;
            GetKantrelRegistryData(m_szUserDataSection);
            m_bUserDataRead = true;
            // Put back so that a later Save writes to this locale's own file.
            m_szRegDataINI = saved;
        }
    }
    // Runs even when the default locale's data was just read, because the walk also collects info
    // pages; m_bUserDataRead prevents a second read.
    FindUserInfoFromRegInfoPath();
}

// The second read keeps what an earlier read of this run found. Otherwise it takes the newest
// beta file of this product that the folder scan found; without one, the product's own missing
// file gives the read defaults. A final release that takes over a beta file's data stays a final
// release: its own file must not be marked as beta by the next Save, or it would not be read again.
bool CInternalData::FindUserInfoFromRegInfoPath()
{
    // Must come first: the walk is what fills m_szNewestBetaRegDataINI.
    WalkProductRegistry();
    if (m_bUserDataRead)
        return true;
    const QString saved = m_szRegDataINI;
    if (!m_szNewestBetaRegDataINI.isEmpty()) {
        const bool beta = m_bBeta;
        m_szRegDataINI = m_szNewestBetaRegDataINI;
        GetKantrelRegistryData(m_szUserDataSection);
        m_bBeta = beta;
        m_bUserDataRead = true;
    } else {
        // m_bUserDataRead is left alone here, since nothing but defaults is expected.
        GetKantrelRegistryData(m_szUserDataSection);
    }
    m_szRegDataINI = saved;
    return true;
}

bool CInternalData::WalkProductRegistry()
{
    auto registry = openSettings(GetAppRegistryPath());
    if (!registry)
        return true;
    // The separator is part of the suffix, so a key that merely ends in the same letters does not
    // match. allKeys gives full names such as group/key.
    const QString slashSuffix = QLatin1Char('/') + REGINFOPATH_KEY;
    const QString backslashSuffix = QLatin1Char('\\') + REGINFOPATH_KEY;
    bool result = true;
    const QStringList keys = registry->allKeys();
    for (const QString& key : keys) {
        if (!key.endsWith(slashSuffix, Qt::CaseInsensitive) && !key.endsWith(backslashSuffix, Qt::CaseInsensitive))
            continue;
        const QString folder = readText(registry.get(), key);
        if (folder.isEmpty())
            continue;
        // Once data has been read the folder is not searched again, but its info pages are still
        // collected. The first key with a folder ends the walk.
        result = m_bUserDataRead ? false : hasRegDataINI(folder);
        collectRegInfoHTML(folder);
        break;
    }
    return result;
}

// The outcome is in m_szNewestBetaRegDataINI and m_newestBetaTime; the return value is true
// whether or not a file was found.
bool CInternalData::hasRegDataINI(const QString& folder)
{
    if (!m_pUtilities)
        return true;
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList({QLatin1Char('*') + m_pUtilities->m_szLocaleID + RegDataIni},
                                                  QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
    const QString ownName = m_pUtilities->GetRegDataINI();
    const bool finalRelease = m_pUtilities->m_chReleaseType == QLatin1Char('F');
    for (const QFileInfo& file : files) {
        // Every file is passed over unless this is a final release and the name is the product's
        // own.
        if (file.fileName() != ownName || !finalRelease)
            continue;
        const QString path = file.absoluteFilePath();
        // The time is a member, so the comparison carries over from call to call. Of two files
        // with equal times the first one found stays.
        if (IsBetaRegDataINI(path) && file.lastModified() > m_newestBetaTime) {
            m_szNewestBetaRegDataINI = path;
            m_newestBetaTime = file.lastModified();
        }
    }
    return true;
}

QString CInternalData::GetAppRegistryKey() const
{
    return QStringLiteral("%1").arg(kMakerName);
}

// The generic location has no folder per application, so programs of the same user that use this
// name share the file.
QString CInternalData::GetAppRegistryPath() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
        + GetAppRegistryKey();
}

// The default stands in for a missing key or a refused file; a key stored with an empty value
// returns empty.
QString CInternalData::KTGetProfileString(const QString& group, const QString& key, const QString& defaultValue)
{
    auto settings = openSettings(m_szRegDataINI);
    if (!settings)
        return defaultValue;
    settings->beginGroup(group);
    const QString value = readText(settings.get(), key, defaultValue);
    settings->endGroup();
    return value;
}

bool CInternalData::KTSetProfileString(const QString& group, const QString& key, const QString& value)
{
    auto settings = openSettings(m_szRegDataINI);
    if (!settings)
        return false;
    settings->beginGroup(group);
    settings->setValue(key, value);
    settings->endGroup();
    return writeOut(*settings);
}

// The default travels as text and back, 5 as "5". A stored text that is no number gives 0, not the
// default.
int CInternalData::KTGetProfileInt(const QString& group, const QString& key, int defaultValue)
{
    return KTGetProfileString(group, key, QString::number(defaultValue)).toInt();
}

bool CInternalData::KTSetProfileInt(const QString& group, const QString& key, int value)
{
    return KTSetProfileString(group, key, QString::number(value));
}
