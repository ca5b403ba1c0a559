#include "TestEnvironment.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include <csignal>
#include <cstdio>

namespace {

// Large values, so that a save takes long enough for the kill to land inside it.
QString generationValue(int generation, int field)
{
    return QStringLiteral("gen-%1-field-%2-").arg(generation).arg(field) + QString(20000, QLatin1Char('x'));
}

QList<QString*> fields(CInternalData& d)
{
    return {&d.customertype, &d.comp, &d.compkat, &d.dept, &d.add1, &d.add2, &d.add3, &d.city, &d.state,
            &d.statelong, &d.zip, &d.country, &d.countrylong, &d.sal, &d.sallong, &d.fname, &d.lname, &d.email,
            &d.appusage, &d.appusagelong, &d.phone, &d.phone1, &d.phone2, &d.fax, &d.fax1, &d.fax2, &d.dealer,
            &d.custid};
}

const char* const kKeys[] = {"customertype", "comp", "compkat", "dept", "add1", "add2", "add3", "city", "state",
                             "statelong", "zip", "country", "countrylong", "sal", "sallong", "fname", "lname",
                             "email", "appusage", "appusagelong", "phone", "phone1", "phone2", "fax", "fax1", "fax2",
                             "dealer", "custid"};

// The child: saves ever newer records into path, announcing each save on its output first.
int saveLoop(const QString& path)
{
    CInternalData d;
    d.m_szRegDataINI = path;
    d.m_szUserDataSection = USER_DATA_SECTION_KEY;
    for (int generation = 1;; ++generation) {
        const QList<QString*> list = fields(d);
        for (int i = 0; i < list.size(); ++i)
            *list.at(i) = generationValue(generation, i);
        std::fputs("S\n", stdout);
        std::fflush(stdout);
        d.Save();
    }
}

}

class tst_RegDataSaveKill : public QObject
{
    Q_OBJECT

private slots:
    void killDuringSaveLeavesWholeFile();
};

// A save killed at any moment leaves the previous file or the new one, each whole: every field of
// one generation, and no format error. A kill that lands inside a save leaves the save's temporary
// file beside it; some must, or the test proved nothing.
void tst_RegDataSaveKill::killDuringSaveLeavesWholeFile()
{
    // At least 24 kills, and on until one landed inside a save (a busy machine may need more).
    constexpr int kMinimumRounds = 24;
    constexpr int kMaximumRounds = 240;
    int insideSave = 0;
    int rounds = 0;
    for (; rounds < kMaximumRounds && (rounds < kMinimumRounds || insideSave == 0); ++rounds) {
        const int announcements = 2 + rounds % kMinimumRounds;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("KTKillRegData.ini"));
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-loop"), path});
        QVERIFY(child.waitForStarted());
        int seen = 0;
        while (seen < announcements) {
            QVERIFY(child.waitForReadyRead(20000));
            seen += child.readAll().count('S');
        }
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(10000));
        // The child goes on saving until the signal lands: count what it announced meanwhile.
        seen += child.readAll().count('S');

        QVERIFY(QFile::exists(path));
        if (QDir(dir.path()).entryList(QDir::Files).size() > 1)
            ++insideSave;
        QSettings ini(path, QSettings::IniFormat);
        QCOMPARE(ini.status(), QSettings::NoError);
        ini.beginGroup(USER_DATA_SECTION_KEY);
        const QString prefix = ini.value(QLatin1String(kKeys[0])).toString().section(QLatin1Char('-'), 0, 1);
        bool ok = false;
        const int generation = prefix.section(QLatin1Char('-'), 1, 1).toInt(&ok);
        QVERIFY2(ok && generation >= 1 && generation <= seen, qPrintable(prefix));
        for (int i = 0; i < int(std::size(kKeys)); ++i)
            QVERIFY2(ini.value(QLatin1String(kKeys[i])).toString() == generationValue(generation, i),
                     qPrintable(QStringLiteral("%1 is not of generation %2").arg(QLatin1String(kKeys[i])).arg(generation)));
        QVERIFY(!ini.value(DATE_KEY).toString().isEmpty());
    }
    qInfo("%d of %d kills landed inside a save", insideSave, rounds);
    QVERIFY(insideSave > 0);
}

int main(int argc, char** argv)
{
    static TestEnvironment environment;
    if (argc == 3 && qstrcmp(argv[1], "--save-loop") == 0)
        return saveLoop(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    tst_RegDataSaveKill test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_RegDataSaveKill.moc"
