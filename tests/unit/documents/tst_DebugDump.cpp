#include "DocumentTestSupport.h"

#include "data/KTConstants.h"

class tst_DebugDump : public QObject
{
    Q_OBJECT

private slots:
    void dumpHoldsLastText();
    void nothingWrittenWhenSwitchedOff();
    void unwritableFolder();
    void insertIntoPage_data();
    void insertIntoPage();
};

void tst_DebugDump::dumpHoldsLastText()
{
    DocumentRun run;
    run.data.m_bDebugOplo = true;
    const QString path = run.data.m_szRegDataPath + KTDebugOploPage;
    QCOMPARE(run.utilities.CreateDebugOploHTML(QStringLiteral("<html>first answer</html>")), 0);
    QCOMPARE(run.utilities.CreateDebugOploHTML(QStringLiteral("Navigation Error\r\nhttps://reg.localhost/x")), 0);
    QVERIFY(readAll(path).startsWith(QByteArray("\xFF\xFEN\0a\0v\0", 8)));
    QCOMPARE(utf16Text(readAll(path)), QStringLiteral("Navigation Error\r\nhttps://reg.localhost/x"));
    QCOMPARE(run.utilities.CreateDebugOploHTML(QString()), 0);
    QCOMPARE(readAll(path), QByteArray("\xFF\xFE"));
}

void tst_DebugDump::nothingWrittenWhenSwitchedOff()
{
    DocumentRun run;
    run.data.m_bDebugOplo = false;
    QCOMPARE(run.utilities.CreateDebugOploHTML(QStringLiteral("server page")), 1);
    QVERIFY(!QFile::exists(run.data.m_szRegDataPath + KTDebugOploPage));
}

void tst_DebugDump::unwritableFolder()
{
    DocumentRun run;
    run.data.m_bDebugOplo = true;
    run.data.m_szRegDataPath = run.regFolder + QStringLiteral("/missing/");
    QCOMPARE(run.utilities.CreateDebugOploHTML(QStringLiteral("x")), 1);
}

void tst_DebugDump::insertIntoPage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("expected");

    const QString frame = HTMLFrameTag;
    QTest::newRow("after the marker") << "ab" + frame + "cd" << frame << "ab" + frame + "Xcd";
    QTest::newRow("first of two") << "a" + frame + "b" + frame << frame << "a" + frame + "Xb" + frame;
    QTest::newRow("marker at the start") << frame + "cd" << frame << frame + "Xcd";
    QTest::newRow("no marker") << QStringLiteral("abcd") << frame << "abcd";
    QTest::newRow("other marker") << "ab" + HTMLEditStart << HTMLEditEnd << "ab" + HTMLEditStart;
    QTest::newRow("data marker") << HTMLEditStart + HTMLDataEnd + HTMLEditEnd << HTMLDataEnd
                                 << HTMLEditStart + HTMLDataEnd + "X" + HTMLEditEnd;
}

void tst_DebugDump::insertIntoPage()
{
    QFETCH(QString, page);
    QFETCH(QString, marker);
    QFETCH(QString, expected);
    Utilities::insertIntoPage(page, marker, QStringLiteral("X"));
    QCOMPARE(page, expected);
}

QTEST_MAIN(tst_DebugDump)
#include "tst_DebugDump.moc"
