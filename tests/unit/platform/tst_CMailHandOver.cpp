/*
 * Runs CMailHandOver::send against a shell script named xdg-email and checks the result, the error
 * text and the arguments that reached the script. Environment variables steer the script: where to
 * record, how long to wait, which status to exit with, and whether to stay open. They belong to
 * the whole process, so a test that sets a delay or the stay-open mode has to clear it again
 * before the next one runs.
 */
#include "TestEnvironment.h"
#include "platform/CMailHandOver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <signal.h>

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
    void exitSoonAfterTheStart_data();
    void exitSoonAfterTheStart();
    void programThatStaysOpenDoesNotHoldTheCaller();

private:
    QStringList recorded() const;

    // Holds the script, its record and the process id file; the folder is removed together with
    // the test object.
    QTemporaryDir m_bin;
    QByteArray m_path;
};

void tst_CMailHandOver::initTestCase()
{
    // The arguments are written first, so a failing run leaves a record too. A line "--" follows
    // each one because a body can contain line breaks. The process id is written under another
    // name and then renamed, so a reader cannot find a half-written file, and exec keeps that id
    // valid for the sleep.
    QFile script(m_bin.path() + QStringLiteral("/xdg-email"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // KT_MAIL_STAY names a file for its process id: it then stays open, as a mail program run in the
    // foreground does, until the test ends it.
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' \"$a\"; done > \"$KT_MAIL_RECORD\"\n"
                 "if [ -n \"$KT_MAIL_STAY\" ]; then echo $$ > \"$KT_MAIL_STAY.tmp\"; mv \"$KT_MAIL_STAY.tmp\" \"$KT_MAIL_STAY\";"
                 " exec sleep 60; fi\n"
                 "[ -n \"$KT_MAIL_DELAY\" ] && sleep \"$KT_MAIL_DELAY\"\n"
                 "exit \"${KT_MAIL_EXIT:-0}\"\n");
    // Closing flushes the text and must come before the first run: Linux refuses to execute a file
    // that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_path = qgetenv("PATH");
    // Put in front, not in place of the old value, since the script itself needs mv and sleep from
    // there.
    qputenv("PATH", m_bin.path().toLocal8Bit() + ':' + m_path);
    qputenv("KT_MAIL_RECORD", (m_bin.path() + QStringLiteral("/args.txt")).toLocal8Bit());
}

// Two arguments a and b are stored as "a\n--\nb\n--\n", which splits into a, b and an empty tail
// that is dropped. Without a record the list is empty, which is how a test sees that the program
// was not started.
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

    // Quotes, a semicolon and $( ) come through unchanged only if no shell reads the text on its
    // way; the body adds a line break and an ampersand.
    const QString subject = QStringLiteral("Registration; $(rm -rf ~) \"Zoë\"");
    const QString body = QStringLiteral("Line 1\nLine 2 & more");
    const QString file = QStringLiteral("/tmp/a b/KTRegEmail.xml");
    QTest::newRow("handed over") << "reg@norvex.example" << subject << body << "0" << true
                                 << QStringList{"--subject", subject, "--body", body, "--attach", file, "reg@norvex.example"};
    QTest::newRow("mail program fails") << "reg@norvex.example" << subject << body << "3" << false
                                        << QStringList{"--subject", subject, "--body", body, "--attach", file, "reg@norvex.example"};
    QTest::newRow("empty subject and body are left out") << "reg@norvex.example" << "" << "" << "0" << true
                                                         << QStringList{"--attach", file, "reg@norvex.example"};
    // The refused rows ask for status 0, so their false result cannot come from the script, and
    // the empty argument list shows that it did not run.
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
    // A record left by the row before would otherwise be taken for this one.
    QFile::remove(m_bin.path() + QStringLiteral("/args.txt"));
    qputenv("KT_MAIL_EXIT", exit.toLatin1());
    QString error;
    QCOMPARE(CMailHandOver::send(to, subject, body, QStringLiteral("/tmp/a b/KTRegEmail.xml"), &error), result);
    QCOMPARE(recorded(), args);
    // The error text is filled exactly when send fails.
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
    // The later tests find the script through PATH, so it has to be put back.
    qputenv("PATH", saved);
}

void tst_CMailHandOver::exitSoonAfterTheStart_data()
{
    QTest::addColumn<QByteArray>("exit");
    QTest::addColumn<bool>("result");
    // With the delay of 0.3 seconds the script has started well but not yet ended; send must still
    // wait long enough to report status 4 as a failure.
    QTest::newRow("failure a moment after the start") << QByteArray("4") << false;
    QTest::newRow("success a moment after the start") << QByteArray("0") << true;
}

void tst_CMailHandOver::exitSoonAfterTheStart()
{
    QFETCH(QByteArray, exit);
    QFETCH(bool, result);
    qputenv("KT_MAIL_EXIT", exit);
    qputenv("KT_MAIL_DELAY", "0.3");
    QString error;
    const bool ok = CMailHandOver::send(QStringLiteral("reg@norvex.example"), QStringLiteral("s"), QStringLiteral("b"),
                                        QStringLiteral("/tmp/x.xml"), &error);
    // Reset before the checks, because a failing QCOMPARE leaves the function at once and the
    // delay would stay on for later tests.
    qunsetenv("KT_MAIL_DELAY");
    qputenv("KT_MAIL_EXIT", "0");
    QCOMPARE(ok, result);
    QCOMPARE(error.isEmpty(), result);
    QVERIFY(!error.contains(QStringLiteral("reg@norvex.example")));
}

void tst_CMailHandOver::programThatStaysOpenDoesNotHoldTheCaller()
{
    // The stand-in stays open for a minute; the caller gets its answer long before, and the
    // timers of the application run while it waits.
    const QString pidFile = m_bin.path() + QStringLiteral("/stay.pid");
    // The file's appearance is the sign that the script is running, so an old one must go first.
    QFile::remove(pidFile);
    qputenv("KT_MAIL_STAY", pidFile.toLocal8Bit());
    int ticks = 0;
    QTimer ticker;
    // The count rises only while an event loop runs, and between start and stop that can happen
    // only inside send.
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(10);
    QElapsedTimer clock;
    clock.start();
    const bool ok = CMailHandOver::send(QStringLiteral("reg@norvex.example"), QStringLiteral("s"), QStringLiteral("b"),
                                        QStringLiteral("/tmp/x.xml"));
    const qint64 elapsed = clock.elapsed();
    ticker.stop();
    qunsetenv("KT_MAIL_STAY");
    // send may return before the script has got as far as writing its process id.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 20000);
    QFile pid(pidFile);
    QVERIFY(pid.open(QIODevice::ReadOnly));
    const qint64 standIn = pid.readAll().trimmed().toLongLong();
    // Text that is not a number converts to 0, and kill with 0 would signal the test's own process
    // group.
    QVERIFY(standIn > 0);
    ::kill(pid_t(standIn), SIGTERM);
    // The result is checked after the kill, so that a failure here does not leave the sleeping
    // process behind.
    QVERIFY(ok);
    // The limit of 15 seconds lies far below the 60 the script sleeps, so waiting for its end
    // would be noticed even on a slow machine.
    QVERIFY2(elapsed < 15000, qPrintable(QString::number(elapsed)));
    QVERIFY(ticks > 0);
}

int main(int argc, char** argv)
{
    // Built before the application object and, as a local, destroyed after it.
    TestEnvironment environment;
    QCoreApplication app(argc, argv);
    tst_CMailHandOver test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_CMailHandOver.moc"
