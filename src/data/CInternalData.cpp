/*
 * Resets the record of a wizard run, turns keywords and typed texts into stage and time-out
 * values, formats phone numbers and survey answers, and writes two optional debug logs. Each log
 * is opened by its first line, in the folder held in m_szRegDataPath, so that path must be set
 * before logging starts. If opening fails, the switch for that log is turned off and later calls
 * return early. The destructor and ResetData both release the log files through CloseLogs.
 */
#include "data/CInternalData.h"

#include "data/KTConstants.h"
#include "data/PrivateFile.h"

#include <QFile>
#include <QStringList>

#include <limits>

namespace {

// Midnight stands for a time that has not been taken. It is a valid QTime, so isValid does not
// detect it.
const QTime kNoTime(0, 0, 0, 0);

// A valid date long past, so a present-day file time compares as newer.
QDateTime initialBetaTime()
{
    return QDateTime(QDate::fromString(QStringLiteral("1900-01-01"), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
}

// "555", "1234" and "56" give "555-1234x56"; without the extension the result is "555-1234". An
// area alone gives an empty text. All parts go into one arg call, so a "%2" typed into a field is
// not taken for a placeholder.
QString formatNumber(const QString& area, const QString& number, const QString& extension)
{
    if (!extension.isEmpty())
        return QStringLiteral("%1-%2x%3").arg(area, number, extension);
    if (!number.isEmpty())
        return QStringLiteral("%1-%2").arg(area, number);
    return QString();
}

// Opens a debug log for appending; a log that cannot be opened is not retried in this run.
QFile* openLog(const QString& path)
{
    auto* file = new QFile(path);
    if (!PrivateFile::open(*file, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        delete file;
        return nullptr;
    }
    // The caller owns the file and keeps it in a member until CloseLogs deletes it.
    return file;
}

} // namespace

CInternalData::CInternalData()
    : m_newestBetaTime(initialBetaTime())
{
}

CInternalData::~CInternalData()
{
    CloseLogs();
}

// Deleting a QFile closes it. The pointers are set to null so that a repeated call does no harm
// and the next log line opens a new file.
void CInternalData::CloseLogs()
{
    delete m_pBenchmarkLog;
    m_pBenchmarkLog = nullptr;
    delete m_pNetworkStatusLog;
    m_pNetworkStatusLog = nullptr;
}

// Brings the fields back to the values they have after construction, except m_pUtilities, which is
// left alone. A new field has to be added here too, or its value carries over into the next use of
// the record.
void CInternalData::ResetData()
{
    m_prevProductInfo.clear();
    m_szUserDataSection.clear();
    m_szRegDataINI.clear();
    for (QString* field : {&customertype, &comp, &compkat, &dept, &add1, &add2, &add3, &city, &state,
                           &statelong, &zip, &country, &countrylong, &sal, &sallong, &fname, &lname,
                           &email, &appusage, &appusagelong, &phone, &phone1, &phone2, &fax, &fax1,
                           &fax2, &dealer, &custid, &formWebData, &formEmailData, &formFaxData,
                           &formMailData, &formMailDataRegister, &formCallData, &formStPrRegData,
                           &m_szMailRecipient, &m_szProdLang, &m_szFrameworkVersion, &m_szErrorDetail,
                           &m_szEncodedTempPath, &m_szRegDataPath, &m_szNewestBetaRegDataINI,
                           &m_szReturnPage, &m_szConnectFailPage, &m_szCountryReturnPage,
                           &m_szSessionID, &m_szAssetID, &m_szUserID, &m_szStartPage,
                           &m_szDisplayThisPageOnly, &m_szDebugOploURL, &m_szCurrentPage,
                           &m_szErrorMsg, &m_szSurveyText, &m_szSurveyURL})
        field->clear();
    m_newestBetaTime = initialBetaTime();
    m_nProcessStage = 1;
    m_nErrorNum = 0;
    m_bEmailCheck = false;
    m_bBeta = false;
    m_nEmailStatus = 0;
    m_bUserDataRead = false;
    m_nNavigationType = 0;
    m_bDebugOplo = false;
    m_nBenchmark = 0;
    m_benchmarkStart = kNoTime;
    m_benchmarkEnd = kNoTime;
    m_bNetworkStatus = false;
    // The folder was cleared above, so files still open would belong to the old one.
    CloseLogs();
    m_nCustomTimeout = 0;
    m_bHasZipPostal = true;
}

// Compares without regard to case. An unknown keyword leaves the stage unchanged, and none of the
// keywords leads to 1, the stage after a reset.
void CInternalData::SetProcessStage(const QString& keyword)
{
    static const struct { const QString* keyword; int stage; } stages[] = {
        {&szPassive, 2}, {&szClose, 4}, {&szFailure, 5}, {&szTimeout, 6}, {&szResend, 7},
        {&szRegSuccess, 8}, {&szLater, 9}, {&szNever, 10}, {&szFinish, 11},
    };
    for (const auto& entry : stages) {
        if (keyword.compare(*entry.keyword, Qt::CaseInsensitive) == 0) {
            m_nProcessStage = entry.stage;
            return;
        }
    }
}

// Takes seconds and stores milliseconds, ignoring the sign: "30" and "-30" both give 30000. The
// limit is 2147483 seconds, the largest count whose milliseconds still fit an int; "2147484" gives
// 0.
void CInternalData::SetCustomTimeout(QString seconds)
{
    bool ok = false;
    const qint64 value = seconds.toLongLong(&ok);
    constexpr qint64 maxSeconds = std::numeric_limits<int>::max() / 1000;
    // The range is tested before the sign change and the multiplication, so neither can overflow.
    if (!ok || value < -maxSeconds || value > maxSeconds) {
        m_nCustomTimeout = 0;
        return;
    }
    m_nCustomTimeout = int((value < 0 ? -value : value) * 1000);
}

QString CInternalData::GetFormattedPhone() const
{
    return formatNumber(phone, phone1, phone2);
}

QString CInternalData::GetFormattedFax() const
{
    return formatNumber(fax, fax1, fax2);
}

QString CInternalData::GetMKQforOploBackend() const
{
    QString result;
    const QStringList entries = appusage.split(MKQValueConnectionValue, Qt::KeepEmptyParts);
    for (const QString& entry : entries) {
        // Placeholders are matched as whole entries, so an answer that merely contains such a text
        // is kept.
        if (entry == MKQNoSelectionValue || entry == SelectField)
            continue;
        if (!result.isEmpty())
            result += MKQValueConnectionValue;
        result += entry;
    }
    return result;
}

void CInternalData::LogNetworkStatus(const QString& message)
{
    if (!m_bNetworkStatus)
        return;
    if (!m_pNetworkStatusLog) {
        // Folder and file name are joined as they are; no separator is added here.
        m_pNetworkStatusLog = openLog(m_szRegDataPath + KTNetworkStatusPage);
        if (!m_pNetworkStatusLog) {
            m_bNetworkStatus = false;
            return;
        }
    }
    m_pNetworkStatusLog->write(message.toUtf8() + '\n');
    // Flushed after each line so that the log is complete up to the last message if the process
    // ends abruptly.
    m_pNetworkStatusLog->flush();
}

void CInternalData::LogBenchmark()
{
    if (m_nBenchmark == 0)
        return;
    if (!m_benchmarkStart.isValid() || !m_benchmarkEnd.isValid())
        return;
    // A start still at kNoTime means that no exchange was timed.
    if (m_benchmarkStart.hour() == 0 && m_benchmarkStart.minute() == 0 && m_benchmarkStart.second() == 0)
        return;
    if (!m_pBenchmarkLog) {
        m_pBenchmarkLog = openLog(m_szRegDataPath + KTBenchmarkLogPage);
        if (!m_pBenchmarkLog) {
            m_nBenchmark = 0;
            return;
        }
    }
    // Times of day only: an exchange that ends after midnight ended on the next day.
    int elapsed = m_benchmarkStart.msecsTo(m_benchmarkEnd);
    // From 23:59:59 to 00:00:02 msecsTo gives -86397000; adding one day makes it 3000.
    if (elapsed < 0)
        elapsed += 24 * 60 * 60 * 1000;
    const QString line = QStringLiteral("%1 %2\t\t%3ms\r\n")
                             .arg(m_benchmarkStart.toString(Qt::TextDate),
                                  m_benchmarkEnd.toString(Qt::TextDate), QString::number(elapsed));
    m_pBenchmarkLog->write(line.toUtf8());
    m_pBenchmarkLog->flush();
    // Clearing both times keeps a second call from logging the same exchange again.
    m_benchmarkStart = kNoTime;
    m_benchmarkEnd = kNoTime;
}
