/*
 * Checks that the files written with customer data or network settings end up with mode 0600 and
 * are not empty. writeOnce turns a writer's name into the matching call and returns the path of
 * the file, while ownerOnly runs each name once on a new file and once over a file that everybody
 * may read and write. The names in the data rows and in writeOnce must agree, because an unknown
 * name gives an empty path and fails the row.
 */
#include "DocumentTestSupport.h"

#include "data/KTConstants.h"

#include <QTime>

namespace {

// Writes the named file of the registration data folder once; returns its path, or an empty
// text when the writer reported a failure.
QString writeOnce(DocumentRun& run, const QString& writer)
{
    // The Utilities writers return 0 for success. The two logs further down are judged by their
    // flag instead, which must still be set after the write.
    Utilities& u = run.utilities;
    CInternalData& d = run.data;
    const QString folder = d.m_szRegDataPath;
    if (writer == QLatin1String("e-mail document"))
        return u.CreateRegEmailXML() == 0 ? folder + u.GetRegEmailXML() : QString();
    if (writer == QLatin1String("information page"))
        return u.CreateRegInfoHTML() == 0 ? folder + u.GetRegInfoHTML() : QString();
    if (writer == QLatin1String("information page update")) {
        // One more character on each call, so that "Acme+" becomes "Acme++" and the second write
        // never has the same content as the first.
        d.comp += QLatin1Char('+');
        return u.UpdateRegInfoHTML() == 0 ? folder + u.GetRegInfoHTML() : QString();
    }
    if (writer == QLatin1String("script variable file")) {
        // Makes the content differ between the two writes, as for the page update.
        d.comp += QLatin1Char('+');
        return u.CreateVarInputFile() == 0 ? u.m_szUserTempPath + ConfirmVars : QString();
    }
    if (writer == QLatin1String("hidden form")) {
        // The session ID is the part of the form that is varied between the two writes.
        d.m_szSessionID += QLatin1Char('+');
        return u.CreateThinPackage() == 0 ? u.m_szUserTempPath + ThinPackageJS : QString();
    }
    if (writer == QLatin1String("debug dump"))
        return u.CreateDebugOploHTML(QStringLiteral("<html>answer</html>")) == 0 ? folder + KTDebugOploPage : QString();
    if (writer == QLatin1String("benchmark file"))
        return u.BenchmarkLog(250, QDateTime::currentDateTime()) == 0 ? folder + KTBenchmarkLogPage : QString();
    // A log stays open for its data record's life: each write here is a run of its own.
    CInternalData logs;
    // The separate record points at the same folder, so the log lands where the path returned
    // below says.
    logs.m_szRegDataPath = folder;
    if (writer == QLatin1String("network log")) {
        logs.m_bNetworkStatus = true;
        logs.LogNetworkStatus(QStringLiteral("Final proxy: proxy.example:3128"));
        return logs.m_bNetworkStatus ? folder + KTNetworkStatusPage : QString();
    }
    if (writer == QLatin1String("benchmark log")) {
        logs.m_nBenchmark = 1;
        // From 12:00:00.250 to 12:00:01 the measured time is 750 ms.
        logs.m_benchmarkStart = QTime(12, 0, 0, 250);
        logs.m_benchmarkEnd = QTime(12, 0, 1);
        logs.LogBenchmark();
        return logs.m_nBenchmark != 0 ? folder + KTBenchmarkLogPage : QString();
    }
    // Reached only for a name that no branch above knows.
    return QString();
}

}

class tst_PrivateFiles : public QObject
{
    Q_OBJECT

private slots:
    void ownerOnly_data();
    void ownerOnly();
};

void tst_PrivateFiles::ownerOnly_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("replace");
    // Nine writers with two rows each make 18 rows.
    for (const char* writer : {"e-mail document", "information page", "information page update", "debug dump",
                               "network log", "benchmark log", "benchmark file", "script variable file", "hidden form"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, new").arg(QLatin1String(writer)))) << QString::fromLatin1(writer) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, replacing a readable file").arg(QLatin1String(writer))))
            << QString::fromLatin1(writer) << true;
    }
}

// These files hold the customer's name, address, e-mail and telephone, or the wizard's network
// settings: under a umask that lets everybody read, they are still the owner's alone.
void tst_PrivateFiles::ownerOnly()
{
    QFETCH(QString, writer);
    QFETCH(bool, replace);
    DocumentRun run;
    fillSmallRecord(run);
    run.data.m_bDebugOplo = true;
    QString path;
    {
        // The umask belongs to the whole process, so the object lives only for this block, which
        // covers both writes and ends before the checks.
        OpenUmask open;
        path = writeOnce(run, writer);
        if (replace && !path.isEmpty()) {
            // Opens the file to mode 0666. If the second write kept the old file's mode, the last
            // check would see 0666 instead of 0600.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                            | QFile::ReadOther | QFile::WriteOther);
            writeOnce(run, writer);
        }
    }
    QVERIFY2(!path.isEmpty(), "the writer reported a failure");
    QVERIFY(QFileInfo(path).size() > 0);
    QCOMPARE(TestEnvironment::modeOf(path), mode_t(0600));
}

QTEST_GUILESS_MAIN(tst_PrivateFiles)
#include "tst_PrivateFiles.moc"
