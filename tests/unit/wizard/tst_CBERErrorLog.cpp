#include "TestEnvironment.h"
#include "NetworkTestSupport.h"

#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "wizard/CBERErrorLog.h"
#include "wizard/CBERErrorRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>

namespace {

TestEnvironment* gEnvironment = nullptr;
const char kHelperMode[] = "--append-records";
const QString kNamespace = QStringLiteral("http://www.maker.test/schemas/Technical/BackofficeErrorReportingV1.0");
const QByteArray kClosing = QByteArrayLiteral("</ber:BERReports>\n");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Parses the log as XML; returns the records' elements, or fails the test.
QList<QDomElement> parseRecords(const QString& path, QString* error = nullptr)
{
    QDomDocument document;
    QString message;
    int line = 0;
    if (!document.setContent(readAll(path), true, &message, &line)) {
        if (error)
            *error = QStringLiteral("%1 at line %2").arg(message).arg(line);
        return {};
    }
    QList<QDomElement> records;
    const QDomElement root = document.documentElement();
    if (root.localName() != QStringLiteral("BERReports") || root.namespaceURI() != kNamespace)
        return {};
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        records << e;
    return records;
}

QString child(const QDomElement& record, const QString& block, const QString& name)
{
    return record.firstChildElement(block, kNamespace).firstChildElement(name, kNamespace).text();
}

void fillExample(CBERErrorRecord& record, const QString& url)
{
    record.SetProductInfo(QStringLiteral("ACD"), QStringLiteral("2010.0.0.F"), QStringLiteral("en_US"));
    record.SetServerError(url, QStringLiteral("Timeout"), QString());
}

int appendRecords(const QString& tag, int count)
{
    for (int i = 0; i < count; ++i) {
        CBERErrorRecord record;
        fillExample(record, QStringLiteral("file:///%1/%2").arg(tag).arg(i));
        if (CBERErrorLog::Log(record) != CBERErrorLog::Written)
            return 1;
    }
    return 0;
}

} // namespace

class tst_CBERErrorLog : public QObject
{
    Q_OBJECT

    QString logPath() const { return CBERErrorLog::LogPath(); }

private slots:
    void initTestCase()
    {
        useDeployment(gEnvironment->root(), {{QStringLiteral("MakerWebHost"), QStringLiteral("www.maker.test")}});
    }

    void init()
    {
        QFile::remove(logPath());
    }

    void logLivesInTheFrameworkFolder()
    {
        const QString expected = gEnvironment->home() + QStringLiteral("/.local/share/Zelq/");
        QCOMPARE(CBERErrorLog::LogLocation(), expected);
        QVERIFY(QFileInfo(expected).isDir());
        QCOMPARE(logPath(), expected + QStringLiteral("KTBERReport.log"));
    }

    // The log holds addresses with their queries, which can carry what the customer typed; its
    // folder is the one the customer files go to later.
    void logAndFolderAreOwnerOnly_data()
    {
        QTest::addColumn<bool>("olderOpenLog");
        QTest::newRow("folder and log made by the log") << false;
        QTest::newRow("older log open to everybody") << true;
    }

    void logAndFolderAreOwnerOnly()
    {
        QFETCH(bool, olderOpenLog);
        const QString folder = gEnvironment->home() + QStringLiteral("/.local/share/Zelq");
        QVERIFY(QDir(folder).removeRecursively());
        CBERErrorLog::m_szBERLogLocation.clear();
        OpenUmask open;
        if (olderOpenLog) {
            QVERIFY(QDir().mkpath(folder));
            writeAll(logPath(), QByteArray());
            QVERIFY(QFile::setPermissions(logPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                         | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
        }
        CBERErrorRecord record;
        fillExample(record, QStringLiteral("https://reg.test/prodreg/next?fname=Grace"));
        QCOMPARE(CBERErrorLog::Log(record), int(CBERErrorLog::Written));
        QCOMPARE(TestEnvironment::modeOf(logPath()), mode_t(0600));
        if (!olderOpenLog)
            QCOMPARE(TestEnvironment::modeOf(folder), mode_t(0700));
    }

    void headerAndFirstRecord()
    {
        CBERErrorRecord record;
        fillExample(record, QStringLiteral("file:///res/Webdepot/KTConnect.html?p=%2Ftmp%2FKT1"));
        QCOMPARE(CBERErrorLog::Log(record), int(CBERErrorLog::Written));

        QStringList lines = QString::fromUtf8(readAll(logPath())).split(QLatin1Char('\n'));
        QCOMPARE(lines.takeLast(), QString());
        const QRegularExpression stamp(QStringLiteral("^\\t\\t<ber:ReportTimestamp>\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d</ber:ReportTimestamp>$"));
        QVERIFY2(stamp.match(lines.value(3)).hasMatch(), qPrintable(lines.value(3)));
        lines[3] = QStringLiteral("STAMP");
        const QStringList expected = {
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
            QStringLiteral("<ber:BERReports xsi:schemaLocation=\"%1 BackofficeErrorReporting-1.0.xsd\" xmlns:ber=\"%1\" "
                           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">").arg(kNamespace),
            QStringLiteral("\t<ber:BERReport>"),
            QStringLiteral("STAMP"),
            QStringLiteral("\t\t<ber:ProductInfoType>"),
            QStringLiteral("\t\t\t<ber:ProductLine>ACD</ber:ProductLine>"),
            QStringLiteral("\t\t\t<ber:Release>2010.0.0.F</ber:Release>"),
            QStringLiteral("\t\t\t<ber:Module>Kantrel</ber:Module>"),
            QStringLiteral("\t\t\t<ber:Language>en_US</ber:Language>"),
            QStringLiteral("\t\t</ber:ProductInfoType>"),
            QStringLiteral("\t\t<ber:ErrorInfoType>"),
            QStringLiteral("\t\t\t<ber:ServerURL>file:///res/Webdepot/KTConnect.html?p=%2Ftmp%2FKT1</ber:ServerURL>"),
            QStringLiteral("\t\t\t<ber:ErrorCode>Timeout</ber:ErrorCode>"),
            QStringLiteral("\t\t\t<ber:ErrorMessage></ber:ErrorMessage>"),
            QStringLiteral("\t\t</ber:ErrorInfoType>"),
            QStringLiteral("\t</ber:BERReport>"),
            QStringLiteral("</ber:BERReports>"),
        };
        QCOMPARE(lines, expected);
        QVERIFY(!readAll(logPath()).contains('\r'));
    }

    void appendsKeepOneDocument()
    {
        for (int i = 0; i < 5; ++i) {
            CBERErrorRecord record;
        fillExample(record, QStringLiteral("https://reg.test/%1").arg(i));
            QCOMPARE(CBERErrorLog::Log(record), int(CBERErrorLog::Written));
            const QByteArray bytes = readAll(logPath());
            QVERIFY(bytes.endsWith(kClosing));
            QCOMPARE(bytes.count("<?xml"), 1);
            QCOMPARE(bytes.count("<ber:BERReports "), 1);
            QString error;
            const QList<QDomElement> records = parseRecords(logPath(), &error);
            QVERIFY2(records.size() == i + 1, qPrintable(error));
            QCOMPARE(child(records.last(), QStringLiteral("ErrorInfoType"), QStringLiteral("ServerURL")),
                     QStringLiteral("https://reg.test/%1").arg(i));
        }
    }

    void valuesAreEscaped_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("ampersand") << QStringLiteral("a&b") << QStringLiteral("a&amp;b");
        QTest::newRow("entity stays literal") << QStringLiteral("&amp;") << QStringLiteral("&amp;amp;");
        QTest::newRow("markup") << QStringLiteral("<x>") << QStringLiteral("&lt;x&gt;");
        QTest::newRow("quotes") << QStringLiteral("\"'") << QStringLiteral("&quot;&apos;");
        QTest::newRow("percent") << QStringLiteral("%41%2F%%1") << QStringLiteral("%41%2F%%1");
        QTest::newRow("non-ASCII") << QStringLiteral("Gr\u00fc\u00dfe \u65e5\u672c") << QStringLiteral("Gr\u00fc\u00dfe \u65e5\u672c");
        QTest::newRow("control characters") << QStringLiteral("a\u0001b\u0000c") << QStringLiteral("abc");
    }

    void valuesAreEscaped()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        CBERErrorRecord record;
        record.SetProductInfo(value, value, value);
        record.SetServerError(value, value, value);
        record.SetProperty(value, value);
        const QString text = record.CreateBERRecord();
        for (const QString& tag : {QStringLiteral("ProductLine"), QStringLiteral("Release"), QStringLiteral("Language"),
                                   QStringLiteral("ServerURL"), QStringLiteral("ErrorCode"), QStringLiteral("ErrorMessage"),
                                   QStringLiteral("Name"), QStringLiteral("Value")}) {
            const QString element = QStringLiteral("<ber:%1>%2</ber:%1>\n").arg(tag, written);
            QVERIFY2(text.contains(element), qPrintable(tag + QLatin1Char(' ') + text));
        }

        QCOMPARE(CBERErrorLog::Log(record), int(CBERErrorLog::Written));
        const QList<QDomElement> records = parseRecords(logPath());
        QCOMPARE(records.size(), 1);
        QString expectedText = value;
        expectedText.remove(QChar(0)).remove(QChar(1));
        QCOMPARE(child(records.first(), QStringLiteral("ErrorInfoType"), QStringLiteral("ErrorMessage")), expectedText);
        QCOMPARE(child(records.first(), QStringLiteral("ProductInfoType"), QStringLiteral("ProductLine")), expectedText);
    }

    void blocksFollowTheirFields_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QStringList>("blocks");
        QTest::newRow("all") << "ACD" << "https://x.test/" << "name" << QStringList{"ProductInfoType", "ErrorInfoType", "PropertyInfoType"};
        QTest::newRow("no product") << "" << "https://x.test/" << "" << QStringList{"ErrorInfoType"};
        QTest::newRow("no url") << "ACD" << "" << "" << QStringList{"ProductInfoType"};
        QTest::newRow("none") << "" << "" << "" << QStringList{};
    }

    void blocksFollowTheirFields()
    {
        QFETCH(QString, product);
        QFETCH(QString, url);
        QFETCH(QString, property);
        QFETCH(QStringList, blocks);
        CBERErrorRecord record;
        record.SetProductInfo(product, QStringLiteral("1.0.0.F"), QStringLiteral("en_US"));
        record.SetServerError(url, QStringLiteral("-3"), QStringLiteral("Navigation Error"));
        record.SetProperty(property, QStringLiteral("value"));
        const QString text = record.CreateBERRecord();
        QStringList found;
        for (const QString& block : {QStringLiteral("ProductInfoType"), QStringLiteral("ErrorInfoType"), QStringLiteral("PropertyInfoType")}) {
            if (text.contains(QStringLiteral("\t\t<ber:%1>\n").arg(block)))
                found << block;
        }
        QCOMPARE(found, blocks);
        QVERIFY(text.startsWith(QStringLiteral("\t<ber:BERReport>\n\t\t<ber:ReportTimestamp>")));
        QVERIFY(text.endsWith(QStringLiteral("\t</ber:BERReport>\n")));
        if (!property.isEmpty()) {
            QVERIFY(text.contains(QStringLiteral("\t\t\t<ber:Property>\n\t\t\t\t<ber:Name>name</ber:Name>\n"
                                                 "\t\t\t\t<ber:Value>value</ber:Value>\n\t\t\t</ber:Property>\n")));
        }
    }

    void runRecordCarriesTheRunsData_data()
    {
        QTest::addColumn<QChar>("releaseType");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("release");
        QTest::newRow("time-out") << QChar(u'F') << kBERTimeoutCode << QString() << QStringLiteral("2010.0.0.F");
        QTest::newRow("load failure") << QChar(u'B') << QStringLiteral("-3") << kBERNavigationErrorMessage << QStringLiteral("2010.0.0.B");
        QTest::newRow("no release type") << QChar() << kBERTimeoutCode << QString() << QStringLiteral("2010.0.0.");
    }

    void runRecordCarriesTheRunsData()
    {
        QFETCH(QChar, releaseType);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, release);
        Utilities utilities;
        utilities.m_szProductCode = QStringLiteral("ACD");
        utilities.m_szRelease = QStringLiteral("2010");
        utilities.m_szSubRelease = QStringLiteral("0");
        utilities.m_szMinorRelease = QStringLiteral("0");
        utilities.m_chReleaseType = releaseType;
        utilities.m_szLocaleID = QStringLiteral("ja_JP");
        utilities.LogBERError(QStringLiteral("https://reg.test/a?b=1&c=%3D"), code, message);

        const QList<QDomElement> records = parseRecords(logPath());
        QCOMPARE(records.size(), 1);
        const QDomElement r = records.first();
        QCOMPARE(child(r, QStringLiteral("ProductInfoType"), QStringLiteral("ProductLine")), QStringLiteral("ACD"));
        QCOMPARE(child(r, QStringLiteral("ProductInfoType"), QStringLiteral("Release")), release);
        QCOMPARE(child(r, QStringLiteral("ProductInfoType"), QStringLiteral("Module")), QStringLiteral("Kantrel"));
        QCOMPARE(child(r, QStringLiteral("ProductInfoType"), QStringLiteral("Language")), QStringLiteral("ja_JP"));
        QCOMPARE(child(r, QStringLiteral("ErrorInfoType"), QStringLiteral("ServerURL")), QStringLiteral("https://reg.test/a?b=1&c=%3D"));
        QCOMPARE(child(r, QStringLiteral("ErrorInfoType"), QStringLiteral("ErrorCode")), code);
        QCOMPARE(child(r, QStringLiteral("ErrorInfoType"), QStringLiteral("ErrorMessage")), message);
        QVERIFY(readAll(logPath()).contains("<ber:ServerURL>https://reg.test/a?b=1&amp;c=%3D</ber:ServerURL>"));
    }

    void credentialsInAddressesAreNotLogged_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("logged");
        QTest::newRow("user and password") << "https://user:pa55word@reg.test:8443/path?x=%41" << "https://reg.test:8443/path?x=%41";
        QTest::newRow("at sign in the path") << "https://reg.test/a@b?c=d@e" << "https://reg.test/a@b?c=d@e";
        QTest::newRow("local page") << "file:///res/KTConnect.html?p=%2Ftmp" << "file:///res/KTConnect.html?p=%2Ftmp";
    }

    void credentialsInAddressesAreNotLogged()
    {
        QFETCH(QString, url);
        QFETCH(QString, logged);
        Utilities utilities;
        utilities.m_szProductCode = QStringLiteral("ACD");
        utilities.LogBERError(url, kBERTimeoutCode, QString());
        const QList<QDomElement> records = parseRecords(logPath());
        QCOMPARE(records.size(), 1);
        QCOMPARE(child(records.first(), QStringLiteral("ErrorInfoType"), QStringLiteral("ServerURL")), logged);
        QVERIFY(!readAll(logPath()).contains("pa55word"));
    }

    void damagedLogIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("cut short") << QByteArray("<?xml version=\"1.0\"?>\n<ber:BERReports>\n\t<ber:BERReport>\n");
        QTest::newRow("no final line feed") << QByteArray("<ber:BERReports>\n</ber:BERReports>");
        QTest::newRow("other software") << QByteArray("plain text log\n");
        QTest::newRow("shorter than the tag") << QByteArray("x");
    }

    void damagedLogIsSetAside()
    {
        QFETCH(QByteArray, content);
        const QDir folder(CBERErrorLog::LogLocation());
        for (const QString& old : folder.entryList({QStringLiteral("KTBERReport.log.damaged-*")}))
            QFile::remove(folder.filePath(old));
        writeAll(logPath(), content);

        CBERErrorRecord record;
        fillExample(record, QStringLiteral("https://reg.test/"));
        QCOMPARE(CBERErrorLog::Log(record), int(CBERErrorLog::Written));
        QCOMPARE(parseRecords(logPath()).size(), 1);

        const QStringList aside = folder.entryList({QStringLiteral("KTBERReport.log.damaged-*")});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readAll(folder.filePath(aside.first())), content);
    }

    void openAndWriteFailuresAreReported()
    {
        const QString saved = CBERErrorLog::m_szBERLogLocation;
        QTemporaryDir folder(gEnvironment->root() + QStringLiteral("/failXXXXXX"));
        CBERErrorLog::m_szBERLogLocation = folder.path() + QLatin1Char('/');
        CBERErrorRecord record;
        fillExample(record, QStringLiteral("https://reg.test/"));

        QVERIFY(QDir().mkpath(CBERErrorLog::LogPath()));
        QCOMPARE(CBERErrorLog::Log(record), int(CBERErrorLog::OpenFailed));
        QVERIFY(QDir().rmdir(CBERErrorLog::LogPath()));

        if (QFile::exists(QStringLiteral("/dev/full"))) {
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), CBERErrorLog::LogPath()));
            QCOMPARE(CBERErrorLog::Log(record), int(CBERErrorLog::WriteFailed));
        }
        CBERErrorLog::m_szBERLogLocation = saved;
    }

    void twoProcessesDoNotInterleave()
    {
        const int perProcess = 100;
        QList<QProcess*> writers;
        for (const QString& tag : {QStringLiteral("first"), QStringLiteral("second")}) {
            auto* writer = new QProcess(this);
            writer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            writer->start(QCoreApplication::applicationFilePath(),
                          {QString::fromLatin1(kHelperMode), tag, QString::number(perProcess)});
            QVERIFY(writer->waitForStarted());
            writers << writer;
        }
        // Both report ready and then wait on their input, so that their appends overlap.
        for (QProcess* writer : writers) {
            QTRY_VERIFY_WITH_TIMEOUT(writer->canReadLine(), 60000);
            QCOMPARE(writer->readLine().trimmed(), QByteArray("ready"));
        }
        for (QProcess* writer : writers)
            writer->write("go\n");
        for (QProcess* writer : writers)
            writer->closeWriteChannel();
        for (QProcess* writer : writers) {
            QVERIFY(writer->waitForFinished(120000));
            QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
            QCOMPARE(writer->exitCode(), 0);
        }

        QString error;
        const QList<QDomElement> records = parseRecords(logPath(), &error);
        QVERIFY2(records.size() == 2 * perProcess, qPrintable(error));
        QSet<QString> urls;
        for (const QDomElement& r : records)
            urls.insert(child(r, QStringLiteral("ErrorInfoType"), QStringLiteral("ServerURL")));
        for (const QString& tag : {QStringLiteral("first"), QStringLiteral("second")}) {
            for (int i = 0; i < perProcess; ++i)
                QVERIFY(urls.contains(QStringLiteral("file:///%1/%2").arg(tag).arg(i)));
        }
        const QByteArray bytes = readAll(logPath());
        QCOMPARE(bytes.count("<?xml"), 1);
        QVERIFY(bytes.endsWith(kClosing));
    }
};

int main(int argc, char** argv)
{
    // Helper mode: append records to the log of the environment the parent test prepared.
    if (argc == 4 && qstrcmp(argv[1], kHelperMode) == 0) {
        QCoreApplication app(argc, argv);
        // Each helper its own settings file: one rewriting a shared file while the other reads it
        // would leave the other with the built-in settings now and then.
        const QString settings = qEnvironmentVariable("TMPDIR") + QStringLiteral("/helper-") + QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(settings);
        useDeployment(settings, {{QStringLiteral("MakerWebHost"), QStringLiteral("www.maker.test")}});
        CBERErrorLog::LogLocation();
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly) || input.readLine().trimmed() != "go")
            return 2;
        return appendRecords(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    }
    TestEnvironment environment;
    gEnvironment = &environment;
    QCoreApplication app(argc, argv);
    tst_CBERErrorLog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CBERErrorLog.moc"
