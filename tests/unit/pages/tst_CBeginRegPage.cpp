/*
 * Checks how CBeginRegPage reacts to a finished page load and to the links a user can follow from
 * it. Loading copies title and language into the dialog and its data, while
 * processBeforeNavigate() either lets the browser go on, with a successor named, or sets cancel
 * and acts itself. Web addresses depend on the connectivity state from the fixture; local links
 * are told apart by page name. Each test function builds its own fixture, so no dialog state
 * passes between them.
 */
#include "HandlerFixture.h"
#include "TestEnvironment.h"

#include "pages/CBeginRegPage.h"
#include "pages/CConnectPage.h"
#include "pages/CDynamicPage.h"
#include "pages/CEndingPage.h"
#include "wizard/Pages.h"

#include <QtTest>

// Being a namespace-scope object, it is constructed before main() runs and so before QTEST_MAIN
// creates the application object.
static TestEnvironment s_environment;

class tst_CBeginRegPage : public QObject
{
    Q_OBJECT

private slots:
    void loadSetsTitleLanguageAndStage();
    void backLinkClosesWithBack();
    void anyWebAddressGoesOnline_data();
    void anyWebAddressGoesOnline();
    void endPageLinkStoresTheCentre();
    void otherLinksChangeNothing();
};

void tst_CBeginRegPage::loadSetsTitleLanguageAndStage()
{
    HandlerFixture f;
    auto* page = new FakeContent;
    page->title = "Register";
    page->texts["prodlang"] = "ja";
    // Starts from a value other than 0, so that the reset done by the load can be seen.
    f.data()->m_nProcessStage = 8;
    f.install<CBeginRegPage>(page)->processDocComplete(QString());
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Norvex Licensing - Register"));
    QCOMPARE(f.data()->m_szProdLang, QStringLiteral("ja"));
    QCOMPARE(f.data()->m_nProcessStage, 0);

    // The second page has neither title nor language. The data object is the same as before, so
    // "ja" must survive from the first load, while the window title falls back to the bare product
    // prefix without " - Register".
    f.install<CBeginRegPage>(new FakeContent)->processDocComplete(QString());
    QCOMPARE(f.data()->m_szProdLang, QStringLiteral("ja"));
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Norvex Licensing"));
}

void tst_CBeginRegPage::backLinkClosesWithBack()
{
    HandlerFixture f;
    QSignalSpy finished(&f.dialog, &QDialog::finished);
    auto* handler = f.install<CBeginRegPage>(new FakeContent);
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(BackPage), cancel);
    // The dialog is closed by the handler itself, so the navigation is cancelled and no successor
    // is named.
    QVERIFY(cancel);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(KTDialogBack));
    QVERIFY(!handler->getNextPage());
}

void tst_CBeginRegPage::anyWebAddressGoesOnline_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("server") << gszOploURL();
    QTest::newRow("other https") << "https://www.example.com/x";
    QTest::newRow("http in capitals") << "HTTP://www.example.com/";
}

void tst_CBeginRegPage::anyWebAddressGoesOnline()
{
    QFETCH(QString, url);
    {
        // Online, the browser carries on with the request it already has. The handler must
        // therefore leave cancel false, name CDynamicPage and start no navigation of its own.
        HandlerFixture f;
        f.setOnline(true);
        auto* handler = f.install<CBeginRegPage>(new FakeContent);
        bool cancel = false;
        handler->processBeforeNavigate(url, cancel);
        QVERIFY(!cancel);
        QVERIFY(successorAs<CDynamicPage>(handler));
        QVERIFY(f.browser->navigated.isEmpty());
    }
    {
        // A fresh fixture is offline by default. The same address is now cancelled, and the
        // handler sends the browser to the local connect page instead, which makes exactly one
        // recorded navigation.
        HandlerFixture f;
        auto* handler = f.install<CBeginRegPage>(new FakeContent);
        bool cancel = false;
        handler->processBeforeNavigate(url, cancel);
        QVERIFY(cancel);
        QVERIFY(successorAs<CConnectPage>(handler));
        QCOMPARE(f.browser->navigated.size(), 1);
        QCOMPARE(Pages::GetTargetPage(f.browser->navigated.first()), ConnectPage);
    }
}

void tst_CBeginRegPage::endPageLinkStoresTheCentre()
{
    HandlerFixture f;
    auto* page = new FakeContent;
    // Two values are changed on the way into the data: "State/Province:" loses its trailing colon
    // and becomes "State/Province", and the text "FALSE" becomes the flag value false. The others
    // are expected unaltered.
    page->texts = {{"prodlang", "en"},
                   {"formWebData", "https://reg.example/"},
                   {"formEmailData", "reg@example.com"},
                   {"formFaxData", "+1 555"},
                   {"formMailData", "PO Box 1"},
                   {"formMailDataRegister", "PO Box 2"},
                   {"formCallData", "555-1000"},
                   {"formStPrRegData", "State/Province:"},
                   {"formHasZipPostalField", "FALSE"}};
    auto* handler = f.install<CBeginRegPage>(page);
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(EndingPage), cancel);
    QVERIFY(!cancel);
    QVERIFY(successorAs<CEndingPage>(handler));
    CInternalData* d = f.data();
    QCOMPARE(d->m_szProdLang, QStringLiteral("en"));
    QCOMPARE(d->formWebData, QStringLiteral("https://reg.example/"));
    QCOMPARE(d->formEmailData, QStringLiteral("reg@example.com"));
    QCOMPARE(d->formFaxData, QStringLiteral("+1 555"));
    QCOMPARE(d->formMailData, QStringLiteral("PO Box 1"));
    QCOMPARE(d->formMailDataRegister, QStringLiteral("PO Box 2"));
    QCOMPARE(d->formCallData, QStringLiteral("555-1000"));
    QCOMPARE(d->formStPrRegData, QStringLiteral("State/Province"));
    QVERIFY(!d->m_bHasZipPostal);
}

void tst_CBeginRegPage::otherLinksChangeNothing()
{
    HandlerFixture f;
    auto* handler = f.install<CBeginRegPage>(new FakeContent);
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(CountryPage), cancel);
    // An empty address must be accepted without effect as well. The same cancel variable runs
    // through both calls, so the check below covers the two together.
    handler->processBeforeNavigate(QString(), cancel);
    QVERIFY(!cancel);
    QVERIFY(!handler->getNextPage());
    QVERIFY(f.browser->navigated.isEmpty());
}

QTEST_MAIN(tst_CBeginRegPage)
#include "tst_CBeginRegPage.moc"
