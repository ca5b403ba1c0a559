/*
 * Checks the record's starting values, its reset, and the small conversions it does on text: stage
 * words, a timeout in seconds, phone and fax numbers, and lists of marketing answers. The
 * conversion tests are table driven: a slot ending in _data fills rows, and Qt Test runs the slot
 * of the same name once per row. Each run builds a fresh CInternalData, so no row depends on an
 * earlier one. What the tables pin down above all is the behaviour at the edges, where some input
 * keeps the old value and other input clears it.
 */
#include "data/CInternalData.h"

#include "TestEnvironment.h"
#include "data/Utilities.h"

#include <QFile>
#include <QTest>

#include <limits>

// Being static, it is built before main runs, so the private HOME and temporary folders are in
// place before QTEST_GUILESS_MAIN creates the application object.
static TestEnvironment testEnvironment;

class tst_CInternalData : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void resetRestoresEveryDefault();
    void processStage_data();
    void processStage();
    void customTimeout_data();
    void customTimeout();
    void formattedNumbers_data();
    void formattedNumbers();
    void marketingAnswers_data();
    void marketingAnswers();
};

void tst_CInternalData::defaults()
{
    CInternalData data;
    QCOMPARE(data.m_nProcessStage, 1);
    QVERIFY(data.m_bHasZipPostal);
    // The default is a real early date, not a null QDateTime.
    QCOMPARE(data.m_newestBetaTime, QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    QVERIFY(data.m_pBenchmarkLog == nullptr);
    QVERIFY(data.m_pNetworkStatusLog == nullptr);
    QVERIFY(data.customertype.isEmpty());
    QVERIFY(data.formStPrRegData.isEmpty());
    QCOMPARE(data.m_nCustomTimeout, 0);
    // Midnight is a valid time and differs from a null QTime(), so the default has to be set
    // explicitly for this to hold.
    QCOMPARE(data.m_benchmarkStart, QTime(0, 0));
}

void tst_CInternalData::resetRestoresEveryDefault()
{
    // Declared before data, so it is destroyed after it and the pointer stored in data stays valid
    // throughout.
    Utilities utilities;
    CInternalData data;
    data.m_pUtilities = &utilities;
    // The closing slash matters: log file names are appended straight to this text.
    data.m_szRegDataPath = testEnvironment.root() + QStringLiteral("/");
    data.comp = QStringLiteral("ACME");
    data.fax2 = QStringLiteral("9");
    data.custid = QStringLiteral("C1");
    data.formCallData = QStringLiteral("call");
    data.m_szDebugOploURL = QStringLiteral("https://x.norvex.example");
    // From here on the fields get values that differ from their defaults, so the checks after the
    // reset cannot pass by chance.
    data.m_nProcessStage = 8;
    data.m_nErrorNum = 15;
    data.m_bBeta = data.m_bDebugOplo = data.m_bEmailCheck = data.m_bUserDataRead = true;
    data.m_nBenchmark = 1;
    data.m_bNetworkStatus = true;
    data.m_nCustomTimeout = 30000;
    data.m_bHasZipPostal = false;
    data.m_newestBetaTime = QDateTime::currentDateTime();
    data.m_prevProductInfo.append(CPrevProductInfo(QDateTime::currentDateTime(), QStringLiteral("P")));
    // The log is opened by the first line written, which needs the switch and the folder set
    // above.
    data.LogNetworkStatus(QStringLiteral("open the log"));
    data.m_benchmarkStart = QTime(10, 0);
    data.m_benchmarkEnd = QTime(10, 0, 1);
    data.LogBenchmark();
    // Both logs must really be open here; otherwise the null pointers checked after the reset
    // would prove nothing.
    QVERIFY(data.m_pNetworkStatusLog);
    QVERIFY(data.m_pBenchmarkLog);
    // Writing the benchmark line has already put the start back to midnight, so it is set again to
    // show that ResetData clears it too.
    data.m_benchmarkStart = QTime(11, 0);

    data.ResetData();

    // The link to the helper object is not part of the data and must survive the reset.
    QVERIFY(data.m_pUtilities == &utilities);
    QVERIFY(data.m_prevProductInfo.isEmpty());
    QVERIFY(data.m_pNetworkStatusLog == nullptr);
    QVERIFY(data.m_pBenchmarkLog == nullptr);
    QCOMPARE(data.m_nProcessStage, 1);
    QVERIFY(data.comp.isEmpty() && data.fax2.isEmpty() && data.custid.isEmpty() && data.formCallData.isEmpty());
    QVERIFY(data.m_szDebugOploURL.isEmpty() && data.m_szRegDataPath.isEmpty());
    QCOMPARE(data.m_nErrorNum, 0);
    QVERIFY(!data.m_bBeta && !data.m_bDebugOplo && !data.m_bEmailCheck && !data.m_bUserDataRead);
    QCOMPARE(data.m_nBenchmark, 0);
    QVERIFY(!data.m_bNetworkStatus);
    QCOMPARE(data.m_nCustomTimeout, 0);
    QVERIFY(data.m_bHasZipPostal);
    QCOMPARE(data.m_newestBetaTime, QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    QCOMPARE(data.m_benchmarkStart, QTime(0, 0));
}

void tst_CInternalData::processStage_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("stage");
    // Keywords match in upper, lower or mixed case, as the varied spelling of these rows shows.
    QTest::newRow("PASSIVE") << "PASSIVE" << 2;
    QTest::newRow("close") << "close" << 4;
    QTest::newRow("Failure") << "Failure" << 5;
    QTest::newRow("TIMEOUT") << "TIMEOUT" << 6;
    QTest::newRow("resend") << "resend" << 7;
    QTest::newRow("REGSUCCEED") << "REGSUCCEED" << 8;
    QTest::newRow("later") << "later" << 9;
    QTest::newRow("NEVER") << "NEVER" << 10;
    QTest::newRow("finish lower case") << "finish" << 11;
    // In this row and the next two the expected 3 is the stage set beforehand: an unknown word
    // changes nothing, and a leading space is enough to make a word unknown.
    QTest::newRow("empty keeps") << "" << 3;
    QTest::newRow("other word keeps") << "SUCCESS" << 3;
    QTest::newRow("padded keeps") << " FINISH" << 3;
}

void tst_CInternalData::processStage()
{
    QFETCH(QString, keyword);
    QFETCH(int, stage);
    CInternalData data;
    // No keyword maps to 3 and it is not the default 1, so an untouched stage can be told from a
    // reset one.
    data.m_nProcessStage = 3;
    data.SetProcessStage(keyword);
    QCOMPARE(data.m_nProcessStage, stage);
}

void tst_CInternalData::customTimeout_data()
{
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<int>("milliseconds");
    QTest::newRow("90") << "90" << 90000;
    // The sign is dropped: -30 seconds gives 30000 ms.
    QTest::newRow("minus 30") << "-30" << 30000;
    QTest::newRow("not a number") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("fraction") << "1.5" << 0;
    // 2147483647 / 1000 is 2147483 in whole numbers, which gives 2147483000 ms and still fits an
    // int. One second more gives 2147484000, which does not, so the next row expects 0.
    QTest::newRow("largest that fits") << QString::number(std::numeric_limits<int>::max() / 1000)
                                       << (std::numeric_limits<int>::max() / 1000) * 1000;
    QTest::newRow("just too large") << QString::number(std::numeric_limits<int>::max() / 1000 + 1) << 0;
    // 4294968 * 1000 is 4294968000, which 32-bit arithmetic would wrap to a believable 704. The
    // range must therefore be checked before the result is narrowed.
    QTest::newRow("wraps 32 bits") << "4294968" << 0;
    // The lowest value of a signed type has no positive counterpart in that type, so dropping its
    // sign needs care. This row and the next try it for 32 and 64 bits.
    QTest::newRow("most negative 32-bit") << "-2147483648" << 0;
    QTest::newRow("most negative 64-bit") << "-9223372036854775808" << 0;
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << 0;
}

void tst_CInternalData::customTimeout()
{
    QFETCH(QString, seconds);
    QFETCH(int, milliseconds);
    CInternalData data;
    // A nonzero start shows that refused input sets the timeout to 0, whereas SetProcessStage
    // keeps the old value.
    data.m_nCustomTimeout = 12345;
    data.SetCustomTimeout(seconds);
    QCOMPARE(data.m_nCustomTimeout, milliseconds);
    QVERIFY(data.m_nCustomTimeout >= 0);
}

void tst_CInternalData::formattedNumbers_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("formatted");
    QTest::newRow("area and number") << "12" << "345" << "" << "12-345";
    QTest::newRow("with extension") << "12" << "345" << "6" << "12-345x6";
    // The dash stays even without an area code.
    QTest::newRow("number only") << "" << "345" << "" << "-345";
    // With neither number nor extension the result is empty, although an area code is present. An
    // extension alone, as in the next row, is enough to produce output.
    QTest::newRow("area only") << "12" << "" << "" << "";
    QTest::newRow("extension without number") << "12" << "" << "6" << "12-x6";
    QTest::newRow("nothing") << "" << "" << "" << "";
    // Chained arg() calls would replace markers inside the inserted text and turn this into %2-%2.
    // The parts must go in together or be joined directly.
    QTest::newRow("placeholder-like text kept") << "%1" << "%2" << "" << "%1-%2";
}

void tst_CInternalData::formattedNumbers()
{
    QFETCH(QString, area);
    QFETCH(QString, number);
    QFETCH(QString, extension);
    QFETCH(QString, formatted);
    CInternalData data;
    // The same three parts go into the phone and the fax fields, so both formatters are held to
    // one set of rules.
    data.phone = area;
    data.phone1 = number;
    data.phone2 = extension;
    data.fax = area;
    data.fax1 = number;
    data.fax2 = extension;
    QCOMPARE(data.GetFormattedPhone(), formatted);
    QCOMPARE(data.GetFormattedFax(), formatted);
}

void tst_CInternalData::marketingAnswers_data()
{
    QTest::addColumn<QString>("appusage");
    QTest::addColumn<QString>("answers");
    // The entries 00 and select are dropped along with their commas. Each entry is compared whole
    // and by exact case, so 000 and Select in later rows stay.
    QTest::newRow("skips no-answer and select") << "00,3,select,5" << "3,5";
    QTest::newRow("select alone") << "select" << "";
    QTest::newRow("inner empty entry kept") << "3,,5" << "3,,5";
    // An empty entry at the front leaves no comma behind, while one in the middle or at the end
    // keeps its comma. This fits a comma being added just when the result already has text: for
    // 3,,5 it grows from 3 to 3, and then to 3,,5.
    QTest::newRow("leading empty entry vanishes") << ",3" << "3";
    QTest::newRow("capital Select stays") << "Select,4" << "Select,4";
    QTest::newRow("000 is not no-answer") << "000" << "000";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("trailing empty entry kept") << "3," << "3,";
}

void tst_CInternalData::marketingAnswers()
{
    QFETCH(QString, appusage);
    QFETCH(QString, answers);
    CInternalData data;
    data.appusage = appusage;
    QCOMPARE(data.GetMKQforOploBackend(), answers);
}

QTEST_GUILESS_MAIN(tst_CInternalData)
#include "tst_CInternalData.moc"
