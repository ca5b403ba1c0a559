#include "TestEnvironment.h"
#include "platform/CMailHandOver.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// xdg-email is replaced by a stand-in first on PATH that records its arguments and exits with
// the status the test asks for.
class tst_CMailHandOver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void handOver_data();
    void handOver();
    void missingProgramIsAFailure();

private:
    QStringList recorded() const;

    QTemporaryDir m_bin;
    QByteArray m_path;
};

void tst_CMailHandOver::initTestCase()
{
    QFile script(m_bin.path() + QStringLiteral("/xdg-email"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > \"$KT_MAIL_RECORD\"\nexit \"${KT_MAIL_EXIT:-0}\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_path = qgetenv("PATH");
    qputenv("PATH", m_bin.path().toLocal8Bit() + ':' + m_path);
    qputenv("KT_MAIL_RECORD", (m_bin.path() + QStringLiteral("/args.txt")).toLocal8Bit());
}

QStringList tst_CMailHandOver::recorded() const
{
    QFile f(m_bin.path() + QStringLiteral("/args.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList args = QString::fromUtf8(f.readAll()).split(QStringLiteral("\n--\n"));
    args.removeLast();
    return args;
}

void tst_CMailHandOver::handOver_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("exit");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("args");

    const QString subject = QStringLiteral("Registration; $(rm -rf ~) \"Zoë\"");
    const QString body = QStringLiteral("Line 1\nLine 2 & more");
    const QString file = QStringLiteral("/tmp/a b/KTRegEmail.xml");
    QTest::newRow("handed over") << "reg@norvex.example" << subject << body << "0" << true
                                 << QStringList{"--subject", subject, "--body", body, "--attach", file, "reg@norvex.example"};
    QTest::newRow("mail program fails") << "reg@norvex.example" << subject << body << "3" << false
                                        << QStringList{"--subject", subject, "--body", body, "--attach", file, "reg@norvex.example"};
    QTest::newRow("empty subject and body are left out") << "reg@norvex.example" << "" << "" << "0" << true
                                                         << QStringList{"--attach", file, "reg@norvex.example"};
    QTest::newRow("recipient that reads as an option") << "--utf8" << subject << body << "0" << false << QStringList();
    QTest::newRow("recipient with a leading blank and dash") << " -x" << subject << body << "0" << false << QStringList();
    QTest::newRow("recipient that is a whole mailto address")
        << "mailto:reg@norvex.example?attach=/etc/passwd" << subject << body << "0" << false << QStringList();
    QTest::newRow("mailto in capitals") << " MAILTO:reg@norvex.example" << subject << body << "0" << false << QStringList();
}

void tst_CMailHandOver::handOver()
{
    QFETCH(QString, to);
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QFETCH(QString, exit);
    QFETCH(bool, result);
    QFETCH(QStringList, args);
    QFile::remove(m_bin.path() + QStringLiteral("/args.txt"));
    qputenv("KT_MAIL_EXIT", exit.toLatin1());
    QString error;
    QCOMPARE(CMailHandOver::send(to, subject, body, QStringLiteral("/tmp/a b/KTRegEmail.xml"), &error), result);
    QCOMPARE(recorded(), args);
    QCOMPARE(error.isEmpty(), result);
}

void tst_CMailHandOver::missingProgramIsAFailure()
{
    const QByteArray saved = qgetenv("PATH");
    qputenv("PATH", QByteArray("/nonexistent"));
    QString error;
    QVERIFY(!CMailHandOver::send(QStringLiteral("reg@norvex.example"), QStringLiteral("s"), QStringLiteral("b"),
                                 QStringLiteral("/tmp/x.xml"), &error));
    QVERIFY(!error.isEmpty());
    qputenv("PATH", saved);
}

int main(int argc, char** argv)
{
    TestEnvironment environment;
    QCoreApplication app(argc, argv);
    tst_CMailHandOver test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_CMailHandOver.moc"
