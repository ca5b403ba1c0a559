/*
 * Checks the debug logs by writing them into temporary folders and comparing the raw bytes. The
 * network log and the benchmark log written through CInternalData append to their files, open them
 * on first use, and turn their own switch off when the file cannot be opened.
 * Utilities::BenchmarkLog is different: it replaces the benchmark file with a single UTF-16 line
 * and reports the outcome as a number. For each log, the folder and the switch or the link to the
 * data must be set before the call.
 */
#include "data/CInternalData.h"

#include "TestEnvironment.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

static TestEnvironment testEnvironment;

namespace {

// Gives the bytes as stored, with \r\n left alone because the file is not opened in text mode. A
// missing file and an empty one both give an empty array, so tests for absence ask QFile::exists
// instead.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

class tst_DebugLogs : public QObject
{
    Q_OBJECT

private slots:
    void networkLogOffWritesNothing();
    void networkLogLines();
    void networkLogAppendsAcrossRuns();
    void networkLogUnwritableTurnsOff();
    void benchmarkOffWritesNothing();
    void benchmarkLine_data();
    void benchmarkLine();
    void benchmarkWithoutStartWritesNothing();
    void benchmarkAppendsAndUnwritableTurnsOff();
    void benchmarkFile();
};

void tst_DebugLogs::networkLogOffWritesNothing()
{
    QTemporaryDir dir;
    CInternalData data;
    data.m_szRegDataPath = dir.path() + QLatin1Char('/');
    // The switch is off by default, and no number of calls may create the file or the log object.
    for (int i = 0; i < 100; ++i)
        data.LogNetworkStatus(QStringLiteral("No proxy"));
    QVERIFY(!QFile::exists(data.m_szRegDataPath + KTNetworkStatusPage));
    QVERIFY(data.m_pNetworkStatusLog == nullptr);
}

void tst_DebugLogs::networkLogLines()
{
    QTemporaryDir dir;
    CInternalData data;
    data.m_szRegDataPath = dir.path() + QLatin1Char('/');
    data.m_bNetworkStatus = true;
    data.LogNetworkStatus(QStringLiteral("No proxy"));
    // Empty text still writes its line break, which shows as the blank line in the expected bytes.
    data.LogNetworkStatus(QString());
    // The accented letter checks the encoding: U+00E9 must arrive as the two UTF-8 bytes C3 A9.
    data.LogNetworkStatus(QStringLiteral("Final proxy: h\u00e9st:8080"));
    // Flushed after every line, so the file is complete while the log stays open.
    QCOMPARE(readAll(data.m_szRegDataPath + KTNetworkStatusPage),
             QByteArray("No proxy\n\nFinal proxy: h\xc3\xa9st:8080\n"));
}

void tst_DebugLogs::networkLogAppendsAcrossRuns()
{
    QTemporaryDir dir;
    // Each pass stands for one program run: the object and its open log are gone before the next
    // pass opens the same file, which must append.
    for (int run = 0; run < 2; ++run) {
        CInternalData data;
        data.m_szRegDataPath = dir.path() + QLatin1Char('/');
        data.m_bNetworkStatus = true;
        data.LogNetworkStatus(QStringLiteral("run %1").arg(run));
    }
    CInternalData reset;
    reset.m_szRegDataPath = dir.path() + QLatin1Char('/');
    reset.m_bNetworkStatus = true;
    reset.LogNetworkStatus(QStringLiteral("before reset"));
    // The reset closes the log and clears both the folder and the switch, so the two are set again
    // before the next line can be written. The reopened file must keep its earlier lines.
    reset.ResetData();
    reset.m_szRegDataPath = dir.path() + QLatin1Char('/');
    reset.m_bNetworkStatus = true;
    reset.LogNetworkStatus(QStringLiteral("after reset"));
    QCOMPARE(readAll(dir.path() + QLatin1Char('/') + KTNetworkStatusPage),
             QByteArray("run 0\nrun 1\nbefore reset\nafter reset\n"));
}

void tst_DebugLogs::networkLogUnwritableTurnsOff()
{
    QTemporaryDir dir;
    CInternalData data;
    // The folder does not exist, so opening the log fails; the log does not create folders itself.
    data.m_szRegDataPath = dir.path() + QStringLiteral("/missing/");
    data.m_bNetworkStatus = true;
    data.LogNetworkStatus(QStringLiteral("lost"));
    QVERIFY(!data.m_bNetworkStatus);
    QVERIFY(data.m_pNetworkStatusLog == nullptr);
    // Now the file could be opened, so its absence after the next call shows that a failed log
    // stays off and is not tried again.
    QDir().mkpath(data.m_szRegDataPath);
    data.LogNetworkStatus(QStringLiteral("still off"));
    QVERIFY(!QFile::exists(data.m_szRegDataPath + KTNetworkStatusPage));
}

void tst_DebugLogs::benchmarkOffWritesNothing()
{
    QTemporaryDir dir;
    CInternalData data;
    data.m_szRegDataPath = dir.path() + QLatin1Char('/');
    data.m_benchmarkStart = QTime(12, 0);
    data.m_benchmarkEnd = QTime(12, 1);
    data.LogBenchmark();
    QVERIFY(!QFile::exists(data.m_szRegDataPath + KTBenchmarkLogPage));
    // With the switch off the call leaves the start time alone, unlike a successful write, which
    // clears it.
    QCOMPARE(data.m_benchmarkStart, QTime(12, 0));
}

void tst_DebugLogs::benchmarkLine_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("end");
    QTest::addColumn<QByteArray>("line");
    // From 12:00:00.250 to 12:00:01.000 is 750 ms. The clock times are cut to whole seconds, while
    // the duration keeps its milliseconds.
    QTest::newRow("750 ms") << QTime(12, 0, 0, 250) << QTime(12, 0, 1, 0) << QByteArray("12:00:00 12:00:01\t\t750ms\r\n");
    QTest::newRow("zero") << QTime(9, 5, 7) << QTime(9, 5, 7) << QByteArray("09:05:07 09:05:07\t\t0ms\r\n");
    // The plain difference is 250 - 86399500 = -86399250 ms. Adding the 86400000 ms of a day gives
    // the expected 750.
    QTest::newRow("across midnight") << QTime(23, 59, 59, 500) << QTime(0, 0, 0, 250)
                                     << QByteArray("23:59:59 00:00:00\t\t750ms\r\n");
    // A start in the first minute of the day still counts as a start, because its seconds are not
    // zero.
    QTest::newRow("start just after midnight") << QTime(0, 0, 1) << QTime(0, 0, 2, 5)
                                               << QByteArray("00:00:01 00:00:02\t\t1005ms\r\n");
}

void tst_DebugLogs::benchmarkLine()
{
    QFETCH(QTime, start);
    QFETCH(QTime, end);
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    CInternalData data;
    data.m_szRegDataPath = dir.path() + QLatin1Char('/');
    data.m_nBenchmark = 1;
    data.m_benchmarkStart = start;
    data.m_benchmarkEnd = end;
    data.LogBenchmark();
    QCOMPARE(readAll(data.m_szRegDataPath + KTBenchmarkLogPage), line);
    // Both times return to midnight after a write, so another call writes nothing until a new
    // start is set.
    QCOMPARE(data.m_benchmarkStart, QTime(0, 0));
    QCOMPARE(data.m_benchmarkEnd, QTime(0, 0));
}

void tst_DebugLogs::benchmarkWithoutStartWritesNothing()
{
    QTemporaryDir dir;
    CInternalData data;
    data.m_szRegDataPath = dir.path() + QLatin1Char('/');
    data.m_nBenchmark = 1;
    // The start is left at its default, midnight, which means that no measurement was begun.
    data.m_benchmarkEnd = QTime(12, 0, 1);
    data.LogBenchmark();
    // The start is judged by whole seconds, so 00:00:00.900 also counts as not begun.
    data.m_benchmarkStart = QTime(0, 0, 0, 900);
    data.LogBenchmark();
    QVERIFY(!QFile::exists(data.m_szRegDataPath + KTBenchmarkLogPage));
    // Skipping a measurement is not a failure: the end time stays and the switch remains on.
    QCOMPARE(data.m_benchmarkEnd, QTime(12, 0, 1));
    QCOMPARE(data.m_nBenchmark, 1);
}

void tst_DebugLogs::benchmarkAppendsAndUnwritableTurnsOff()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1Char('/') + KTBenchmarkLogPage;
    for (int run = 0; run < 2; ++run) {
        CInternalData data;
        data.m_szRegDataPath = dir.path() + QLatin1Char('/');
        data.m_nBenchmark = 1;
        // The pass number becomes the seconds, so the two lines differ and their order can be
        // checked.
        data.m_benchmarkStart = QTime(10, 0, run);
        data.m_benchmarkEnd = QTime(10, 0, run, 10);
        data.LogBenchmark();
    }
    QCOMPARE(readAll(path), QByteArray("10:00:00 10:00:00\t\t10ms\r\n10:00:01 10:00:01\t\t10ms\r\n"));

    CInternalData lost;
    lost.m_szRegDataPath = dir.path() + QStringLiteral("/missing/");
    lost.m_nBenchmark = 1;
    lost.m_benchmarkStart = QTime(10, 0);
    lost.m_benchmarkEnd = QTime(10, 1);
    lost.LogBenchmark();
    // A file that cannot be opened switches benchmarking off by setting the number back to 0.
    QCOMPARE(lost.m_nBenchmark, 0);
    QVERIFY(lost.m_pBenchmarkLog == nullptr);
}

void tst_DebugLogs::benchmarkFile()
{
    QTemporaryDir dir;
    Utilities utilities;
    CInternalData data;
    // BenchmarkLog takes the folder from this linked object, so the link has to be set before the
    // call.
    utilities.m_pInternalData = &data;
    data.m_szRegDataPath = dir.path() + QLatin1Char('/');
    const QString path = data.m_szRegDataPath + KTBenchmarkLogPage;
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Longer than the new line, so any remainder would show if the file were not cut to zero
    // length first.
    old.write("an older, longer text that must be replaced entirely");
    old.close();

    const QDateTime when(QDate(2012, 3, 4), QTime(5, 6, 7));
    QCOMPARE(utilities.BenchmarkLog(1234, when), 0);
    const QByteArray bytes = readAll(path);
    // The file starts with the UTF-16 little-endian byte order mark. Its two bytes are skipped
    // below, before decoding.
    QVERIFY(bytes.startsWith("\xFF\xFE"));
    QStringDecoder decoder(QStringConverter::Utf16LE);
    const QString text = decoder(bytes.mid(2));
    // Short date and time formats differ between machines, so the expected text is built from the
    // system locale instead of being written out.
    const QLocale locale = QLocale::system();
    QCOMPARE(text, QStringLiteral("%1 %2\t\t1234ms\r\n")
                       .arg(locale.toString(when.date(), QLocale::ShortFormat),
                            locale.toString(when.time(), QLocale::ShortFormat)));

    data.m_szRegDataPath = dir.path() + QStringLiteral("/missing/");
    // Returns 1 on failure, here for a folder that does not exist and below for a missing link to
    // the data.
    QCOMPARE(utilities.BenchmarkLog(1, when), 1);
    utilities.m_pInternalData = nullptr;
    QCOMPARE(utilities.BenchmarkLog(1, when), 1);
}

QTEST_GUILESS_MAIN(tst_DebugLogs)
#include "tst_DebugLogs.moc"
