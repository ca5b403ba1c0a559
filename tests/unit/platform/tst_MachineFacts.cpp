#include "data/OSInfo.h"
#include "data/Utilities.h"
#include "platform/MachineFacts.h"

#include <QTest>

class tst_MachineFacts : public QObject
{
    Q_OBJECT

private slots:
    void osRelease_data();
    void osRelease();
    void cpuInfo_data();
    void cpuInfo();
    void readsThisMachine();
};

void tst_MachineFacts::osRelease_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("version");

    QTest::newRow("debian") << QByteArray("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                                          "VERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\nID=debian\n")
                            << "Debian GNU/Linux" << "12 (bookworm)";
    // The version is the value after its key, whatever the rest of the file holds.
    QTest::newRow("value after the label only") << QByteArray("NAME=Fedora Linux\nVERSION=\"10.6 (Forty)\"\n")
                                                << "Fedora Linux" << "10.6 (Forty)";
    QTest::newRow("version id when no version") << QByteArray("NAME='Arch Linux'\nVERSION_ID=rolling\n")
                                                << "Arch Linux" << "rolling";
    QTest::newRow("escapes in double quotes") << QByteArray("NAME=\"My \\\"Own\\\" OS\"\nVERSION=\"1\"\n")
                                              << "My \"Own\" OS" << "1";
    QTest::newRow("comments and junk ignored") << QByteArray("# NAME=nope\n=x\nnot a line\nNAME=Real\n\r\n")
                                               << "Real" << QString();
    QTest::newRow("CRLF lines") << QByteArray("NAME=\"Alpine Linux\"\r\nVERSION_ID=3.19.1\r\n")
                                << "Alpine Linux" << "3.19.1";
    QTest::newRow("empty") << QByteArray() << QString() << QString();
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe=\x01\n", 6) << QString() << QString();
}

void tst_MachineFacts::osRelease()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, name);
    QFETCH(QString, version);
    const OSInfo info = MachineFacts::parseOsRelease(text);
    QCOMPARE(info.m_szOSName, name);
    QCOMPARE(info.m_szOSVersion, version);
}

void tst_MachineFacts::cpuInfo_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("processor");

    QTest::newRow("x86") << QByteArray("processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) "
                                       "i7-8550U CPU @ 1.80GHz\ncpu MHz\t\t: 1992.000\n\nprocessor\t: 1\n"
                                       "model name\t: Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz\n")
                         << "Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz";
    QTest::newRow("old arm") << QByteArray("Processor\t: ARMv7 Processor rev 4 (v7l)\nprocessor\t: 0\n")
                             << "ARMv7 Processor rev 4 (v7l)";
    QTest::newRow("model name wins over order") << QByteArray("cpu\t: POWER9\nmodel name\t: Better\n") << "Better";
    QTest::newRow("powerpc") << QByteArray("processor\t: 0\ncpu\t\t: POWER9 (raw), altivec supported\n")
                             << "POWER9 (raw), altivec supported";
    QTest::newRow("riscv") << QByteArray("processor\t: 0\nisa\t\t: rv64imafdc\nuarch\t\t: sifive,u74-mc\n")
                           << "sifive,u74-mc";
    QTest::newRow("arm64 without a name") << QByteArray("processor\t: 0\nBogoMIPS\t: 50.00\nCPU part\t: 0xd0c\n")
                                          << QString();
    QTest::newRow("empty value skipped") << QByteArray("model name\t:\nmodel name\t: Second\n") << "Second";
    QTest::newRow("empty") << QByteArray() << QString();
}

void tst_MachineFacts::cpuInfo()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, processor);
    QCOMPARE(MachineFacts::parseCpuInfo(text), processor);
}

void tst_MachineFacts::readsThisMachine()
{
    const OSInfo info = MachineFacts::read();
    QVERIFY(!info.m_szOSName.isEmpty());
    QVERIFY(!info.m_szOSVersion.isEmpty());
    QVERIFY(!info.m_szSystemType.isEmpty());
    // Linking the platform layer installs its reader for the utility object.
    QVERIFY(OSInfo::reader() == &MachineFacts::read);
    Utilities u;
    QCOMPARE(u.m_szOSName, info.m_szOSName);
    QCOMPARE(u.m_szSystemType, info.m_szSystemType);
}

QTEST_GUILESS_MAIN(tst_MachineFacts)
#include "tst_MachineFacts.moc"
