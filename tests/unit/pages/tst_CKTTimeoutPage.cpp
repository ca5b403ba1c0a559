/*
 * Checks the timeout page handler: the dialog title after a load, and the successor chosen for a
 * clicked link. The table rows name the expected successor with a keyword, and links() turns each
 * keyword into one cast check per page type. Start page links lead to CBeginRegPage here, so this
 * test tells three successor types apart.
 */
#include "HandlerFixture.h"
#include "TestEnvironment.h"

#include "pages/CBeginRegPage.h"
#include "pages/CCountryPage.h"
#include "pages/CDynamicPage.h"
#include "pages/CKTTimeoutPage.h"

#include <QtTest>

static TestEnvironment s_environment;

class tst_CKTTimeoutPage : public QObject
{
    Q_OBJECT

private slots:
    void loadSetsTheTitle();
    void links_data();
    void links();
};

void tst_CKTTimeoutPage::loadSetsTheTitle()
{
    HandlerFixture f;
    auto* page = new FakeContent;
    page->title = "Timed out";
    f.install<CKTTimeoutPage>(page)->processDocComplete(QString());
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Norvex Licensing - Timed out"));
}

void tst_CKTTimeoutPage::links_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("successor");

    QTest::newRow("server") << gszOploURL() << "dynamic";
    QTest::newRow("web address in capitals") << "HTTPS://other.example/x" << "dynamic";
    QTest::newRow("web address naming a local page") << "http://other.example/KTCountryPage.html" << "dynamic";
    QTest::newRow("country page") << HandlerFixture::localUrl(CountryPage) << "country";
    // Local page names are matched without regard to case, so this spelling must lead to the same
    // successor as the row before.
    QTest::newRow("country page in small letters") << HandlerFixture::localUrl("ktcountrypage.html") << "country";
    QTest::newRow("start page") << HandlerFixture::localUrl(BeginRegPage) << "start";
    QTest::newRow("other page") << HandlerFixture::localUrl(ConfirmInfoPage) << "";
}

void tst_CKTTimeoutPage::links()
{
    QFETCH(QString, url);
    QFETCH(QString, successor);

    HandlerFixture f;
    f.setOnline(false);
    auto* handler = f.install<CKTTimeoutPage>(new FakeContent);
    // Preset to the opposite of the expected value, so a handler that leaves cancel untouched
    // fails.
    bool cancel = true;
    handler->processBeforeNavigate(url, cancel);
    QVERIFY(!cancel);
    QCOMPARE(successorAs<CDynamicPage>(handler) != nullptr, successor == "dynamic");
    QCOMPARE(successorAs<CCountryPage>(handler) != nullptr, successor == "country");
    QCOMPARE(successorAs<CBeginRegPage>(handler) != nullptr, successor == "start");
    QCOMPARE(handler->getNextPage() != nullptr, !successor.isEmpty());
    // Choosing a successor must not make the browser navigate by itself, even for the web
    // addresses.
    QVERIFY(f.browser->navigated.isEmpty());
}

QTEST_MAIN(tst_CKTTimeoutPage)
#include "tst_CKTTimeoutPage.moc"
