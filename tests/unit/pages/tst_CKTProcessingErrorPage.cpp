/*
 * Checks how the error page handler reacts to a finished load and to a clicked link. Both tests
 * install the handler in a HandlerFixture with a FakeContent page and call it directly. links()
 * takes a URL and a keyword from links_data(), and the keyword says which successor type must
 * result.
 */
#include "HandlerFixture.h"
#include "TestEnvironment.h"

#include "pages/CCountryPage.h"
#include "pages/CDynamicPage.h"
#include "pages/CKTProcessingErrorPage.h"

#include <QtTest>

static TestEnvironment s_environment;

class tst_CKTProcessingErrorPage : public QObject
{
    Q_OBJECT

private slots:
    void loadSetsTheTitle();
    void links_data();
    void links();
};

void tst_CKTProcessingErrorPage::loadSetsTheTitle()
{
    HandlerFixture f;
    auto* page = new FakeContent;
    page->title = "Error";
    f.install<CKTProcessingErrorPage>(page)->processDocComplete(QString());
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Norvex Licensing - Error"));
}

void tst_CKTProcessingErrorPage::links_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("successor");

    QTest::newRow("server") << gszOploURL() << "dynamic";
    QTest::newRow("web address in capitals") << "HTTP://other.example/x" << "dynamic";
    // The address ends like a local page but has a web scheme, and the scheme must win: dynamic,
    // not country.
    QTest::newRow("web address naming a local page") << "https://other.example/KTCountryPage.html" << "dynamic";
    QTest::newRow("country page") << HandlerFixture::localUrl(CountryPage) << "country";
    QTest::newRow("start page names none") << HandlerFixture::localUrl(BeginRegPage) << "";
    QTest::newRow("other page") << HandlerFixture::localUrl(ConfirmInfoPage) << "";
}

void tst_CKTProcessingErrorPage::links()
{
    QFETCH(QString, url);
    QFETCH(QString, successor);

    HandlerFixture f;
    f.setOnline(false);
    auto* handler = f.install<CKTProcessingErrorPage>(new FakeContent);
    // Starts as true, so the later check proves that the handler itself wrote false.
    bool cancel = true;
    handler->processBeforeNavigate(url, cancel);
    QVERIFY(!cancel);
    QCOMPARE(successorAs<CDynamicPage>(handler) != nullptr, successor == "dynamic");
    QCOMPARE(successorAs<CCountryPage>(handler) != nullptr, successor == "country");
    // For an empty keyword this also rules out successor types that the two casts above don't
    // test.
    QCOMPARE(handler->getNextPage() != nullptr, !successor.isEmpty());
    QVERIFY(f.browser->navigated.isEmpty());
}

QTEST_MAIN(tst_CKTProcessingErrorPage)
#include "tst_CKTProcessingErrorPage.moc"
