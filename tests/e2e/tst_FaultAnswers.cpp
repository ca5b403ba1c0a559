/*
 * Runs the wizard against a local server that answers wrongly, late or not at all, and checks the
 * page shown, the return code, the stored customer data and the logs. Each run starts the server
 * with a scenario and the keys from runKeys(), clicks through to the answer and leaves by the
 * page's quit button. The helpers then look for damage: berLogProblem(), lostCustomerData() and
 * personalDataInLogs() return an empty text when all is well, otherwise a description that becomes
 * the failure message.
 */
#include "E2ECase.h"
#include "E2EMain.h"
#include "WizardDriver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringDecoder>
#include <QXmlStreamReader>

using Entry = WizardDriver::Entry;

namespace {

// What the registration data file holds before each run; none of it may be lost, nor appear in a log.
const QMap<QString, QString> kCustomer{
    {QStringLiteral("customertype"), QStringLiteral("c")}, {QStringLiteral("comp"), QStringLiteral("Harbour Instruments")},
    {QStringLiteral("fname"), QStringLiteral("Grace")}, {QStringLiteral("lname"), QStringLiteral("Hopperfield")},
    {QStringLiteral("add1"), QStringLiteral("12 Quayside Road")}, {QStringLiteral("city"), QStringLiteral("Arlingbury")},
    {QStringLiteral("zip"), QStringLiteral("22201")}, {QStringLiteral("country"), QStringLiteral("US")},
    {QStringLiteral("email"), QStringLiteral("grace.hopperfield@example.org")},
    {QStringLiteral("phone"), QStringLiteral("703")}, {QStringLiteral("phone1"), QStringLiteral("5550123")}};

// Texts to search for in the logs, from the host record and the customer data. Short values such
// as "c", "US" and "703" are not taken on their own, because a substring search would find them in
// ordinary log text.
QStringList personalTexts(const HostRecord& record)
{
    QStringList texts{record.firstName(), record.lastName(), record.company()};
    for (const char* key : {"comp", "fname", "lname", "add1", "city", "email", "phone1"})
        texts << kCustomer.value(QLatin1String(key));
    texts << QStringLiteral("703-5550123");
    return texts;
}

// The benchmark switch lengthens the connect time-out, so runs that wait for it leave it off.
QMap<QString, QString> runKeys(int timeoutSeconds, bool benchmark)
{
    // Works on a copy, so the run settings never become part of the customer data that
    // lostCustomerData() compares.
    QMap<QString, QString> keys = kCustomer;
    keys.insert(QStringLiteral("TimeOut"), QString::number(timeoutSeconds));
    keys.insert(QStringLiteral("networkstatus"), QStringLiteral("y"));
    if (benchmark)
        keys.insert(QStringLiteral("benchmark"), QStringLiteral("y"));
    return keys;
}

// The error-report log is one XML document whatever was appended to it.
QString berLogProblem()
{
    const QString path = E2EFixture::berLogPath();
    if (path.isEmpty())
        return QStringLiteral("no error-report log");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read ") + path;
    QXmlStreamReader xml(&file);
    int depth = 0;
    int reports = 0;
    // atEnd() also turns true on a parse error, so a damaged log ends the loop and is reported
    // below.
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // The root element is at depth 1, so only reports directly beneath it count. One
            // nested inside another report would be at depth 3 and be missed, which makes the
            // totals differ.
            if (++depth == 2 && xml.name() == QLatin1String("BERReport"))
                ++reports;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    if (xml.hasError())
        return QStringLiteral("%1: %2 (line %3)").arg(path, xml.errorString()).arg(xml.lineNumber());
    // Compares two ways of reading the same log; a report that only one of them finds means the
    // file's structure is wrong.
    if (reports != E2EFixture::berRecords().size())
        return QStringLiteral("%1 reports parsed, %2 found by pattern").arg(reports).arg(E2EFixture::berRecords().size());
    return {};
}

// Every log file below the test's own root: the error-report log, the debug logs, anything "*.log"
// but the logs of the test's own stand-ins.
QString personalDataInLogs(const QStringList& texts)
{
    // The parent of the home directory, worked out on the text alone: "/x/home/.." becomes "/x".
    const QString root = QDir::cleanPath(QDir::homePath() + QStringLiteral("/.."));
    for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        const QString name = it.fileName();
        const bool log = name.endsWith(QLatin1String(".log"), Qt::CaseInsensitive)
            || name == QLatin1String("KTNetworkStatus.txt") || name == QLatin1String("KTOploBenchmark.txt");
        if (!log || name == QLatin1String("standin.log") || name == QLatin1String("server.log"))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // A file that starts with the bytes FF FE is UTF-16 little-endian and is decoded without
        // that mark. Read as UTF-8 it would have a null character after each plain letter, and no
        // name would ever match.
        const QString text = bytes.startsWith("\xFF\xFE") ? QStringDecoder(QStringConverter::Utf16LE)(bytes.mid(2))
                                                         : QString::fromUtf8(bytes);
        for (const QString& personal : texts) {
            // Every string contains the empty one, so an empty field of the host record would
            // otherwise flag the first log looked at.
            if (!personal.isEmpty() && text.contains(personal, Qt::CaseInsensitive))
                return QStringLiteral("%1 holds \"%2\"").arg(path, personal);
        }
    }
    return {};
}

// Reads each customer value back after a run and describes the first that differs, for example:
// city: "Arlingbury" became "".
QString lostCustomerData(E2ECase& c)
{
    for (auto it = kCustomer.cbegin(); it != kCustomer.cend(); ++it) {
        const QString stored = c.fixture().regDataValue(c.record(), it.key());
        if (stored != it.value())
            return QStringLiteral("%1: \"%2\" became \"%3\"").arg(it.key(), it.value(), stored);
    }
    return {};
}

}

class tst_FaultAnswers : public QObject
{
    Q_OBJECT

private slots:
    void malformedAnswers_data();
    void malformedAnswers();
    void repeatedFailures();
};

void tst_FaultAnswers::malformedAnswers_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("errorNumber");
    QTest::addColumn<QString>("errorMessage");
    QTest::addColumn<QString>("assetId");
    QTest::addColumn<int>("berRecords");

    const QString confirmed = QStringLiteral("KTRegConfirmed.html");
    const QString processing = QStringLiteral("KTProcessingError.html");
    const QString timeout = QStringLiteral("KTTimeout.html");
    // An empty cell means the value is not compared in that row.
    const QString any;
    QTest::newRow("final page without error") << "missingerror" << processing << "901" << any << any << 0;
    QTest::newRow("form without dynamic") << "missingdynamic" << confirmed << "0" << any << any << 0;
    QTest::newRow("doubled fields, first counts") << "doubled" << confirmed << "0" << any << "ASSET-1" << 0;
    QTest::newRow("unknown fields") << "unknown" << confirmed << "0" << any << "ASSET-U" << 0;
    QTest::newRow("empty fields") << "empty" << processing << "901" << any << any << 0;
    QTest::newRow("empty stage and session") << "emptydynamic" << confirmed << "0" << any << any << 0;
    // 1024 * 1024 is 1,048,576 characters; the page must show all of them, so a shortened message
    // fails.
    QTest::newRow("megabyte message") << "megabyte" << processing << "42.1" << QString(1024 * 1024, QLatin1Char('M'))
                                      << any << 0;
    // The same length for the identifier, which has to come back whole from the registration data
    // file.
    QTest::newRow("megabyte identifier") << "megabyteid" << confirmed << "0" << any
                                         << QString(1024 * 1024, QLatin1Char('A')) << 0;
    QTest::newRow("latin-1 page") << "latin1" << processing << "42" << QStringLiteral("Caf\u00e9 d\u00e9j\u00e0 ferm\u00e9")
                                  << any << 0;
    QTest::newRow("utf-16 page") << "utf16" << processing << "42" << QStringLiteral("\u65e5\u672c \u00e9") << any << 0;
    QTest::newRow("no form") << "noform" << processing << "901" << any << any << 0;
    QTest::newRow("not found") << "notfound" << processing << any << any << any << -1;
    QTest::newRow("server error") << "servererror" << processing << any << any << any << -1;
    // Rows that expect the time-out page also run without the benchmark key, since
    // malformedAnswers() decides that by the page name.
    QTest::newRow("page never finishes") << "unfinished" << timeout << any << any << any << 1;
    QTest::newRow("garbage") << "garbage" << processing << any << any << any << 1;
    QTest::newRow("connection closed") << "drop" << processing << any << any << any << 1;
    QTest::newRow("never answers") << "hang" << timeout << any << any << any << 1;
}

// berRecords: records the run adds to the error-report log (-1: not checked).
void tst_FaultAnswers::malformedAnswers()
{
    QFETCH(QString, scenario);
    QFETCH(QString, page);
    QFETCH(QString, errorNumber);
    QFETCH(QString, errorMessage);
    QFETCH(QString, assetId);
    QFETCH(int, berRecords);

    E2ECase c(E2ECase::Network::Online);
    // The wizard's time-out is set to 2 seconds, which keeps the rows that wait for it short.
    QVERIFY(c.startServer(scenario, runKeys(2, page != QLatin1String("KTTimeout.html"))));
    const int before = E2EFixture::berRecords().size();
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html")), qPrintable(d.describe()));
        QVERIFY(d.click(QStringLiteral("ktonline")));
        // Any load count will do, because the expected page is never the one the script starts
        // from. The wait is twice the default length.
        QVERIFY2(d.waitForPage(page, -1, 40000), qPrintable(d.describe()));
        if (!errorNumber.isEmpty())
            QCOMPARE(d.pageVariable(QStringLiteral("kterrnum")), errorNumber);
        if (!errorMessage.isEmpty())
            QCOMPARE(d.pageVariable(QStringLiteral("errormsg")), errorMessage);
        // Leaving by the page's own button returns 0 even after an error, so the return code below
        // is the same for all rows.
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY2(d.waitForClosed(), qPrintable(d.describe()));
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    const QString lost = lostCustomerData(c);
    QVERIFY2(lost.isEmpty(), qPrintable(lost));
    // QVERIFY reports only the expression, so a mismatch does not print the megabyte identifier.
    if (!assetId.isEmpty())
        QVERIFY(c.fixture().regDataValue(c.record(), QStringLiteral("assetid")) == assetId);
    if (berRecords >= 0)
        QCOMPARE(E2EFixture::berRecords().size(), before + berRecords);
    // Only a run that must have added a record is sure to have a log; berLogProblem() treats a
    // missing one as a problem.
    if (berRecords > 0) {
        const QString problem = berLogProblem();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    const QString leaked = personalDataInLogs(personalTexts(c.record()));
    QVERIFY2(leaked.isEmpty(), qPrintable(leaked));
}

// KANTREL_FAULT_RUNS runs (20 unless told) against a server that answers garbage, closes the
// connection or never answers, in turn, in one process.
void tst_FaultAnswers::repeatedFailures()
{
    // The variable is read as an integer, and 0 means no runs.
    const int runs = qEnvironmentVariableIsSet("KANTREL_FAULT_RUNS") ? qEnvironmentVariableIntValue("KANTREL_FAULT_RUNS") : 20;
    const QStringList scenarios{QStringLiteral("garbage"), QStringLiteral("drop"), QStringLiteral("hang")};
    for (int i = 0; i < runs; ++i) {
        // Takes the scenarios in turn: run 0 is garbage, 1 drop, 2 hang, 3 garbage again. Twenty
        // runs give 7, 7 and 6 of them.
        const QString scenario = scenarios.at(i % scenarios.size());
        const bool hang = scenario == QLatin1String("hang");
        const QString page = hang ? QStringLiteral("KTTimeout.html") : QStringLiteral("KTProcessingError.html");
        // The case, server and driver are new in each round, while the process stays the same;
        // anything that builds up in it carries over to later rounds.
        E2ECase c(E2ECase::Network::Online);
        QVERIFY(c.startServer(scenario, runKeys(1, !hang)));
        // Read anew in each round, so the check below expects one more record than the round
        // before left behind.
        const int before = E2EFixture::berRecords().size();
        WizardDriver d;
        const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
            QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html")), qPrintable(d.describe()));
            QVERIFY(d.click(QStringLiteral("ktonline")));
            // The run number and scenario go into the message, because the loop has no data rows
            // to tell a failing round by.
            QVERIFY2(d.waitForPage(page, -1, 30000), qPrintable(QStringLiteral("run %1, %2: %3").arg(i).arg(scenario, d.describe())));
            QVERIFY(d.click(QStringLiteral("ktquit")));
            QVERIFY2(d.waitForClosed(), qPrintable(d.describe()));
        });
        QVERIFY2(d.ranCleanly(), qPrintable(QStringLiteral("run %1, %2").arg(i).arg(scenario)));
        QCOMPARE(rc, 0);
        const auto records = E2EFixture::berRecords();
        QCOMPARE(records.size(), before + 1);
        // Compares two truth values, so it works both ways: a hang must be logged as "Timeout",
        // and the other scenarios must not be.
        QCOMPARE(records.constLast().value(QStringLiteral("ErrorCode")) == QLatin1String("Timeout"), hang);
        // A time-out is logged with an empty message, the other two with the navigation error
        // text.
        QCOMPARE(records.constLast().value(QStringLiteral("ErrorMessage")),
                 hang ? QString() : QStringLiteral("Navigation Error"));
        // Checked after every round, since each one appends to the log and a bad append is then
        // tied to the run that made it.
        const QString problem = berLogProblem();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QString lost = lostCustomerData(c);
        QVERIFY2(lost.isEmpty(), qPrintable(lost));
        const QString leaked = personalDataInLogs(personalTexts(c.record()));
        QVERIFY2(leaked.isEmpty(), qPrintable(leaked));
    }
}

// The moc include has to stay in this file, because the test class is declared here and not in a
// header.
KT_E2E_MAIN(tst_FaultAnswers)
#include "tst_FaultAnswers.moc"
