/*
 * Appends error records to an XML log by writing over its closing root tag and adding the tag
 * again, so the file stays one document and is never read whole. Log takes the record's text and
 * the path first, then the process mutex, then the lock file, and only then looks at the file's
 * size and tail. LogLocation works out the folder once and keeps it, under a mutex that is never
 * held together with the file mutex.
 */
#include "wizard/CBERErrorLog.h"

#include "data/KTConstants.h"
#include "data/PrivateFile.h"
#include "wizard/CBERErrorRecord.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMutexLocker>
#include <QStandardPaths>

QMutex CBERErrorLog::m_fileMutex;
QString CBERErrorLog::m_szBERLogLocation;

namespace {

const QByteArray kClosingTag = QByteArrayLiteral("</ber:BERReports>\n");
constexpr int kLockWaitMs = 10000;

QMutex gLocationMutex;

// A log whose tail is not the closing tag cannot take a record in place; it is kept under a
// name of its own and a fresh log begun.
bool setAside(const QString& path)
{
    const QString base = path + kBERDamagedSuffix + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    QString target = base;
    // A second log set aside within the same second gets -2, the next -3.
    for (int n = 2; QFile::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path, target);
}

} // namespace

QString CBERErrorLog::LogLocation()
{
    QMutexLocker locker(&gLocationMutex);
    if (!m_szBERLogLocation.isEmpty())
        return m_szBERLogLocation;

    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir dir(dataHome);
    const bool created = !dataHome.isEmpty() && PrivateFile::makeFolder(dir, kFrameworkFolderName);
    const bool entered = !dataHome.isEmpty() && dir.cd(kFrameworkFolderName);
    // The working directory stands in only if the folder could be neither made nor entered, as
    // when there is no data location.
    QString folder = (!entered && !created) ? QDir::currentPath() : dir.absolutePath();
    folder = QDir::toNativeSeparators(folder);
    // LogPath appends the file name directly, so the separator has to be there.
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    m_szBERLogLocation = folder;
    return folder;
}

QString CBERErrorLog::LogPath()
{
    return LogLocation() + gszBERErrorReport;
}

int CBERErrorLog::Log(CBERErrorRecord& record)
{
    const QByteArray header = record.CreateFileHeaderTag().toUtf8();
    const QByteArray body = record.CreateBERRecord().toUtf8();
    const QString path = LogPath();

    QMutexLocker locker(&m_fileMutex);
    QLockFile lock(path + kLockFileSuffix);
    if (!lock.tryLock(kLockWaitMs))
        return OpenFailed;

    // The addresses in the log can carry what the customer typed.
    QFile file(path);
    if (!PrivateFile::open(file, QIODevice::ReadWrite))
        return OpenFailed;

    qint64 offset = file.size();
    bool fresh = offset == 0;
    if (!fresh) {
        // The tag is 18 bytes long: in a log of 1000 bytes the read starts at 982, and the new
        // record goes there.
        const bool tailFound = offset >= kClosingTag.size() && file.seek(offset - kClosingTag.size())
                               && file.read(kClosingTag.size()) == kClosingTag;
        if (tailFound) {
            offset -= kClosingTag.size();
        } else {
            // Closed before the rename, since an open handle would follow the old file to its new
            // name.
            file.close();
            if (!setAside(path) || !PrivateFile::open(file, QIODevice::ReadWrite | QIODevice::Truncate))
                return OpenFailed;
            offset = 0;
            fresh = true;
        }
    }

    const QByteArray text = (fresh ? header : QByteArray()) + body + kClosingTag;
    // Reading the tail left the position at the end of the file, hence the seek. A short write
    // counts as a failure, and flush brings out errors that buffering would hide.
    if ((file.pos() == offset || file.seek(offset)) && file.write(text) == text.size() && file.flush())
        return Written;

    // Leave the log as it was: cut the partial record and put the closing tag back.
    file.resize(offset);
    // A fresh log was cut to nothing and gets no tag, so the next call finds size 0 and writes the
    // header.
    if (!fresh && file.seek(offset))
        file.write(kClosingTag);
    file.flush();
    return WriteFailed;
}
