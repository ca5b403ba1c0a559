/*
 * Checks the page shown when there is no connection, from which the user can retry, go to a local
 * page or give up. Loading it stops the dialog's timeout monitor; a retry goes to CDynamicPage
 * with the monitor running when online, and comes back to the connect page when offline. Local
 * links are matched by name to a successor, and two of them close the dialog with KTDialogBack.
 */
#include "HandlerFixture.h"
#include "TestEnvironment.h"

#include "pages/CBeginRegPage.h"
#include "pages/CBeginVoluntaryPage.h"
#include "pages/CConnectPage.h"
#include "pages/CCountryPage.h"
#include "pages/CDynamicPage.h"
#include "wizard/Pages.h"

#include <QFileInfo>
#include <QtTest>

static TestEnvironment s_environment;

class tst_CConnectPage : public QObject
{
    Q_OBJECT

private slots:
    void loadStopsTheTimeout();
    void retryOnline_data();
    void retryOnline();
    void retryOffline();
    void localLinks_data();
    void localLinks();
    void closingLinks_data();
    void closingLinks();
};

void tst_CConnectPage::loadStopsTheTimeout()
{
    HandlerFixture f;
    auto* page = new FakeContent;
    page->title = "No connection";
    // The monitor has to be running first, or the check after the load would pass without the
    // handler doing anything.
    f.dialog.StartTimeoutMonitor();
    QVERIFY(f.dialog.HasTimeout());
    f.install<CConnectPage>(page)->processDocComplete(QString());
    QVERIFY(!f.dialog.HasTimeout());
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Norvex Licensing - No connection"));
}

void tst_CConnectPage::retryOnline_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("server") << gszOploURL();
    // The path ends in the name of a local page on purpose: a web address must count as a retry,
    // not as the link to the country page.
    QTest::newRow("any web address") << "http://www.example.com/KTCountryPage.html";
}

void tst_CConnectPage::retryOnline()
{
    QFETCH(QString, url);
    HandlerFixture f;
    f.setOnline(true);
    auto* handler = f.install<CConnectPage>(new FakeContent);
    // Starts as true, so the handler has to write false itself; leaving the argument untouched
    // would fail the test.
    bool cancel = true;
    handler->processBeforeNavigate(url, cancel);
    QVERIFY(!cancel);
    // The handler starts the monitor itself here, as the test never does.
    QVERIFY(f.dialog.HasTimeout());
    QVERIFY(successorAs<CDynamicPage>(handler));
    QVERIFY(f.browser->navigated.isEmpty());
}

void tst_CConnectPage::retryOffline()
{
    HandlerFixture f;
    auto* handler = f.install<CConnectPage>(new FakeContent);
    // Running beforehand, so that the offline retry can be seen to stop it.
    f.dialog.StartTimeoutMonitor();
    bool cancel = false;
    handler->processBeforeNavigate(gszOploURL(), cancel);
    QVERIFY(cancel);
    QCOMPARE(f.browser->refreshes, 1);
    QVERIFY(!f.dialog.HasTimeout());
    // The successor is again a CConnectPage, and the browser is sent to the local connect page on
    // top of the refresh. Both are expected from a single offline retry.
    QVERIFY(successorAs<CConnectPage>(handler));
    QCOMPARE(f.browser->navigated.size(), 1);
    QCOMPARE(Pages::GetTargetPage(f.browser->navigated.first()), ConnectPage);
}

void tst_CConnectPage::localLinks_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("successor");
    QTest::addColumn<bool>("writesVariables");
    QTest::newRow("country") << CountryPage << "country" << false;
    // Of the four links, the registration start is the one that must write the variables file
    // before its page opens.
    QTest::newRow("registration start") << BeginRegPage << "beginreg" << true;
    QTest::newRow("voluntary start") << "ktregvol.html" << "voluntary" << false;
    // An unknown local page is let through without a successor, which the empty name stands for.
    QTest::newRow("other page") << UserInfoPage << "" << false;
}

void tst_CConnectPage::localLinks()
{
    QFETCH(QString, page);
    QFETCH(QString, successor);
    QFETCH(bool, writesVariables);
    HandlerFixture f;
    // A file left by another test would break the rows that expect none, so it is removed first.
    QFile::remove(f.varFile());
    auto* handler = f.install<CConnectPage>(new FakeContent);
    bool cancel = true;
    handler->processBeforeNavigate(HandlerFixture::localUrl(page), cancel);
    QVERIFY(!cancel);
    // The name from the row is compared with each possible type in turn. For "country" the three
    // casts give true, false, false and getNextPage() is not null; for the empty name all three
    // are false and it is null.
    QCOMPARE(bool(successorAs<CCountryPage>(handler)), successor == "country");
    QCOMPARE(bool(successorAs<CBeginRegPage>(handler)), successor == "beginreg");
    QCOMPARE(bool(successorAs<CBeginVoluntaryPage>(handler)), successor == "voluntary");
    QCOMPARE(handler->getNextPage() == nullptr, successor.isEmpty());
    QCOMPARE(QFileInfo::exists(f.varFile()), writesVariables);
}

void tst_CConnectPage::closingLinks_data()
{
    QTest::addColumn<QString>("page");
    // The transfer link ends the dialog exactly as the back link does, with KTDialogBack, one
    // finished signal and no successor.
    QTest::newRow("transfer page") << ConnectTransferPage;
    QTest::newRow("back") << BackPage;
}

void tst_CConnectPage::closingLinks()
{
    QFETCH(QString, page);
    HandlerFixture f;
    QSignalSpy finished(&f.dialog, &QDialog::finished);
    auto* handler = f.install<CConnectPage>(new FakeContent);
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(page), cancel);
    QVERIFY(cancel);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(KTDialogBack));
    QVERIFY(!handler->getNextPage());
}

QTEST_MAIN(tst_CConnectPage)
#include "tst_CConnectPage.moc"
