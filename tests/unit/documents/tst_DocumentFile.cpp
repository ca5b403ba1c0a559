/*
 * Checks when DocumentFile forces a file to the disk and what stays behind when that fails. The
 * test program supplies its own fdatasync and fsync, which count their calls in one shared counter
 * before they issue the real system call; a shared flag makes fdatasync fail instead. Qt Test runs
 * init() before each test row, which gives the row a fresh folder and resets both shared values. A
 * test that writes a file as preparation sets the counter back to zero itself before the write it
 * measures.
 */
#include "documents/DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
int s_forced = 0;
// Only fdatasync obeys this flag; fsync still reaches the kernel while it is set.
bool s_failForcing = false;
}

// The writer's forced writes are counted here: this definition is linked in place of the C
// library's.
extern "C" int fdatasync(int fd)
{
    // Counted before the flag is looked at, so an attempt that is made to fail counts as well.
    ++s_forced;
    if (s_failForcing) {
        errno = EIO;
        return -1;
    }
    // The kernel is called by number, because calling fdatasync by name would come back to this
    // function without end.
    return int(::syscall(SYS_fdatasync, fd));
}

extern "C" int fsync(int fd)
{
    ++s_forced;
    return int(::syscall(SYS_fsync, fd));
}

class tst_DocumentFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void forcedOnlyWhenNotKnownOnDisk_data();
    void forcedOnlyWhenNotKnownOnDisk();
    void failedForcedWriteKeepsOldFile();
    void runFilesAreNotForced_data();
    void runFilesAreNotForced();

private:
    // One folder serves the whole test object and is removed with it, so rows must keep apart in
    // subfolders.
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_path;
};

void tst_DocumentFile::init()
{
    QVERIFY(m_dir.isValid());
    // The name is made from the function and the row, such as "forcedOnlyWhenNotKnownOnDisk-other
    // bytes". The document is therefore absent when a row starts, which the first expected count
    // of 1 relies on.
    m_folder = m_dir.filePath(QStringLiteral("%1-%2").arg(QTest::currentTestFunction(), QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(m_folder));
    m_path = m_folder + QStringLiteral("/document.xml");
    s_forced = 0;
    s_failForcing = false;
}

void tst_DocumentFile::forcedOnlyWhenNotKnownOnDisk_data()
{
    QTest::addColumn<QString>("between");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("forced");

    // Only this row expects no forced write: the text equals the first write and nothing touches
    // the file between the two.
    QTest::newRow("same bytes again") << "" << "<a>1</a>" << 0;
    QTest::newRow("other bytes") << "" << "<a>2</a>" << 1;
    // Size and bytes end up the same as before, yet the write must be forced, so equal content
    // alone is not enough to skip it.
    QTest::newRow("same bytes written by another") << "rewrite" << "<a>1</a>" << 1;
    QTest::newRow("mode changed") << "chmod" << "<a>1</a>" << 1;
    QTest::newRow("replaced by a copy") << "copy" << "<a>1</a>" << 1;
}

// A file that already holds the bytes is forced to the disk unless this process did so and
// nothing has changed it since.
void tst_DocumentFile::forcedOnlyWhenNotKnownOnDisk()
{
    QFETCH(QString, between);
    QFETCH(QString, text);
    QFETCH(int, forced);

    QVERIFY(DocumentFile::write(m_path, QStringLiteral("<a>1</a>"), DocumentFile::Encoding::Utf8));
    QCOMPARE(s_forced, 1);
    if (between == QLatin1String("rewrite")) {
        QFile f(m_path);
        // Truncating keeps the same inode and puts the same 8 bytes back into it.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write("<a>1</a>"), qint64(8));
    } else if (between == QLatin1String("chmod")) {
        // chmod renews the inode's change time even when the mode was already 0600, and leaves the
        // bytes alone.
        QVERIFY(::chmod(QFile::encodeName(m_path).constData(), S_IRUSR | S_IWUSR) == 0);
    } else if (between == QLatin1String("copy")) {
        const QString copy = m_path + QStringLiteral(".copy");
        QVERIFY(QFile::copy(m_path, copy));
        QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
        // The system's rename is used because QFile::rename refuses to replace an existing file.
        // The path then leads to another inode with equal bytes.
        QVERIFY(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(m_path).constData()) == 0);
    }

    s_forced = 0;
    QVERIFY(DocumentFile::write(m_path, text, DocumentFile::Encoding::Utf8));
    QCOMPARE(s_forced, forced);
    QFile f(m_path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), text.toUtf8());
}

void tst_DocumentFile::failedForcedWriteKeepsOldFile()
{
    QVERIFY(DocumentFile::write(m_path, QStringLiteral("old"), DocumentFile::Encoding::Utf8));
    // Written by another: holds the bytes, but they may not be on the disk yet.
    const QString other = m_folder + QStringLiteral("/other.xml");
    {
        // The block closes the file, and so flushes Qt's buffer, before the writer looks at it.
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // With an owner-only mode and equal bytes, the failure expected below has to come from the
        // forcing alone.
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(f.write("same"), qint64(4));
    }
    s_failForcing = true;
    QVERIFY(!DocumentFile::write(m_path, QStringLiteral("new"), DocumentFile::Encoding::Utf8));
    // Nothing in the content has to change here, but success may not be reported while the bytes
    // cannot be forced.
    QVERIFY(!DocumentFile::write(other, QStringLiteral("same"), DocumentFile::Encoding::Utf8));
    s_failForcing = false;

    QFile f(m_path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old"));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also show
    // up.
    QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("document.xml"), QStringLiteral("other.xml")}));
}

void tst_DocumentFile::runFilesAreNotForced_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("new file") << QString();
    QTest::newRow("other bytes") << "var a = 1;";
}

// The run's script files are written at every page change and live for one run: whole, private,
// but never forced to the disk.
void tst_DocumentFile::runFilesAreNotForced()
{
    QFETCH(QString, before);
    const QString path = m_folder + QStringLiteral("/ktoploconfdata.js");
    if (!before.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The text is ASCII, so its 10 characters are also 10 bytes.
        QCOMPARE(f.write(before.toUtf8()), qint64(before.size()));
    }
    s_forced = 0;
    QVERIFY(DocumentFile::writeUnforced(path, QStringLiteral("var a = 2;"), DocumentFile::Encoding::Utf16LEWithMark));
    QCOMPARE(s_forced, 0);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The expected bytes come from encode(), so this shows that the file is whole, not that the
    // encoding is right.
    QCOMPARE(f.readAll(), DocumentFile::encode(QStringLiteral("var a = 2;"), DocumentFile::Encoding::Utf16LEWithMark));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits: 0100600 & 07777 gives 0600.
    QCOMPARE(st.st_mode & 07777, mode_t(S_IRUSR | S_IWUSR));
}

QTEST_GUILESS_MAIN(tst_DocumentFile)
#include "tst_DocumentFile.moc"
