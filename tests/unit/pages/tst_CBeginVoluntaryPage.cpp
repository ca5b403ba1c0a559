/*
 * Checks the start page of the voluntary path: what a load stores and writes, and where its links
 * lead. Unlike CBeginRegPage, loading leaves the window title alone, the back link closes with
 * KTDialogClosed, and web addresses other than the configured server are ignored. The server
 * address comes from gszOploURL() unless the data holds a debug address, which then takes its
 * place. For the server, the connectivity state decides between CDynamicPage and the local connect
 * page.
 */
#include "HandlerFixture.h"
#include "TestEnvironment.h"

#include "pages/CBeginVoluntaryPage.h"
#include "pages/CConnectPage.h"
#include "pages/CCountryPage.h"
#include "pages/CDynamicPage.h"
#include "wizard/Pages.h"

#include <QtTest>

static TestEnvironment s_environment;

class tst_CBeginVoluntaryPage : public QObject
{
    Q_OBJECT

private slots:
    void loadStoresLanguageAndWritesVariables();
    void loadKeepsLanguageWhenPageHasNone();
    void backLinkClosesWithoutResult();
    void countryLinkNamesCountryPage();
    void serverUrl_data();
    void serverUrl();
};

void tst_CBeginVoluntaryPage::loadStoresLanguageAndWritesVariables()
{
    HandlerFixture f;
    auto* page = new FakeContent;
    page->title = "Start";
    page->texts["prodlang"] = "fr";
    // Filled beforehand, so that the empty value expected after the load proves that the handler
    // cleared it.
    f.data()->m_szConnectFailPage = ConfirmInfoPage;
    // The variables file lies under m_szUserTempPath, which the fixture does not set or empty.
    // Without this removal, a file left by an earlier run could satisfy the existence check below.
    QFile::remove(f.varFile());
    f.dialog.setTitleBar("Previous");
    // The title is taken from the dialog after setTitleBar(), so the later comparison holds
    // whatever prefix the dialog adds to "Previous".
    const QString title = f.dialog.windowTitle();

    f.install<CBeginVoluntaryPage>(page)->processDocComplete(HandlerFixture::localUrl(BeginVoluntaryPage));
    QCOMPARE(f.data()->m_szProdLang, QStringLiteral("fr"));
    QCOMPARE(f.data()->m_szConnectFailPage, QString());
    QVERIFY(QFile::exists(f.varFile()));
    QCOMPARE(f.dialog.windowTitle(), title);
}

void tst_CBeginVoluntaryPage::loadKeepsLanguageWhenPageHasNone()
{
    HandlerFixture f;
    // The page has no prodlang text, and a missing text must not overwrite a language that is
    // already stored.
    f.data()->m_szProdLang = "de";
    f.install<CBeginVoluntaryPage>(new FakeContent)->processDocComplete(QString());
    QCOMPARE(f.data()->m_szProdLang, QStringLiteral("de"));
}

void tst_CBeginVoluntaryPage::backLinkClosesWithoutResult()
{
    HandlerFixture f;
    QSignalSpy finished(&f.dialog, &QDialog::finished);
    auto* handler = f.install<CBeginVoluntaryPage>(new FakeContent);
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(BackPage), cancel);
    QVERIFY(cancel);
    QCOMPARE(finished.count(), 1);
    // The result code differs from the KTDialogBack that CBeginRegPage gives for the same link, so
    // the two must not be merged without care.
    QCOMPARE(finished.at(0).at(0).toInt(), int(KTDialogClosed));
    QVERIFY(!handler->getNextPage());
}

void tst_CBeginVoluntaryPage::countryLinkNamesCountryPage()
{
    HandlerFixture f;
    auto* page = new FakeContent;
    page->title = "Welcome";
    auto* handler = f.install<CBeginVoluntaryPage>(page);
    bool cancel = false;
    // Written in small letters instead of using CountryPage, so the page name must be matched
    // without regard to case.
    handler->processBeforeNavigate(HandlerFixture::localUrl("ktcountrypage.html"), cancel);
    QVERIFY(!cancel);
    QVERIFY(successorAs<CCountryPage>(handler));
    // The title is set on leaving for the country page, not on loading, so it appears here
    // although processDocComplete() was never called.
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Norvex Licensing - Welcome"));
}

void tst_CBeginVoluntaryPage::serverUrl_data()
{
    QTest::addColumn<QString>("debugUrl");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("serverBound");
    // serverBound tells whether url counts as the server under the given debugUrl. An empty
    // debugUrl leaves the built-in address in force, and capitals make no difference to the match.
    const QString builtIn = gszOploURL();
    QTest::newRow("built-in server") << QString() << builtIn << true;
    QTest::newRow("built-in server in capitals") << QString() << builtIn.toUpper() << true;
    QTest::newRow("another web address") << QString() << "https://www.example.com/" << false;
    // Once a debug address is set, the built-in one is just another web address and must no longer
    // be recognised.
    QTest::newRow("debug server replaces the built-in one")
        << "https://debug.norvex.example/prodreg" << builtIn << false;
    QTest::newRow("debug server") << "https://debug.norvex.example/prodreg"
                                  << "https://debug.norvex.example/prodreg" << true;
}

void tst_CBeginVoluntaryPage::serverUrl()
{
    QFETCH(QString, debugUrl);
    QFETCH(QString, url);
    QFETCH(bool, serverBound);

    // Every row runs in both states with a fresh fixture. For the built-in server, online gives
    // cancel false and CDynamicPage, offline gives cancel true and CConnectPage. For another web
    // address both passes give cancel false and no successor.
    for (bool online : {true, false}) {
        HandlerFixture f;
        f.setOnline(online);
        f.data()->m_szDebugOploURL = debugUrl;
        auto* handler = f.install<CBeginVoluntaryPage>(new FakeContent);
        bool cancel = false;
        handler->processBeforeNavigate(url, cancel);
        // Offline, the request never goes on: the connect page is loaded instead.
        QCOMPARE(cancel, serverBound && !online);
        if (!serverBound) {
            QVERIFY(!handler->getNextPage());
            QVERIFY(f.browser->navigated.isEmpty());
        } else if (online) {
            QVERIFY(successorAs<CDynamicPage>(handler));
            QVERIFY(f.browser->navigated.isEmpty());
        } else {
            QVERIFY(successorAs<CConnectPage>(handler));
            QCOMPARE(f.browser->navigated.size(), 1);
            QCOMPARE(Pages::GetTargetPage(f.browser->navigated.first()), ConnectPage);
        }
    }
}

QTEST_MAIN(tst_CBeginVoluntaryPage)
#include "tst_CBeginVoluntaryPage.moc"
