#include "platform/NetworkAddresses.h"

#include <QNetworkInterface>
#include <QProcess>
#include <QTest>

// Runs in a network namespace of its own (see tests/CMakeLists.txt), where it may change the
// loopback interface's addresses and state without touching the machine's.
class tst_NetworkAddresses : public QObject
{
    Q_OBJECT

private slots:
    void listsWhatTheInterfacesHold();
    void followsEveryChange_data();
    void followsEveryChange();
    void cleanupTestCase();

private:
    static void ip(const QStringList& arguments);
};

void tst_NetworkAddresses::ip(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral("ip"), arguments);
    QVERIFY2(p.waitForFinished(10000), qPrintable(p.errorString()));
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
             qPrintable(arguments.join(QLatin1Char(' ')) + QLatin1String(": ") + p.readAllStandardError()));
}

void tst_NetworkAddresses::listsWhatTheInterfacesHold()
{
    QCOMPARE(NetworkAddresses::current(), QNetworkInterface::allAddresses());
    QCOMPARE(NetworkAddresses::current(), QNetworkInterface::allAddresses());
}

void tst_NetworkAddresses::followsEveryChange_data()
{
    QTest::addColumn<QStringList>("change");
    // In order: each row starts from the state the one before it left.
    QTest::newRow("address added") << QStringList{"addr", "add", "10.213.0.7/32", "dev", "lo"};
    QTest::newRow("IPv6 address added") << QStringList{"addr", "add", "fd00:213::7/128", "dev", "lo", "nodad"};
    QTest::newRow("address removed") << QStringList{"addr", "del", "10.213.0.7/32", "dev", "lo"};
    QTest::newRow("interface down") << QStringList{"link", "set", "lo", "down"};
    QTest::newRow("interface up") << QStringList{"link", "set", "lo", "up"};
}

void tst_NetworkAddresses::followsEveryChange()
{
    QFETCH(QStringList, change);
    const QList<QHostAddress> before = NetworkAddresses::current();
    QCOMPARE(before, QNetworkInterface::allAddresses());
    ip(change);
    if (QTest::currentTestFailed())
        return;
    const QList<QHostAddress> after = QNetworkInterface::allAddresses();
    QVERIFY2(after != before, "the change left the list as it was");
    QCOMPARE(NetworkAddresses::current(), after);
}

void tst_NetworkAddresses::cleanupTestCase()
{
    QProcess::execute(QStringLiteral("ip"), {"link", "set", "lo", "up"});
}

QTEST_GUILESS_MAIN(tst_NetworkAddresses)
#include "tst_NetworkAddresses.moc"
