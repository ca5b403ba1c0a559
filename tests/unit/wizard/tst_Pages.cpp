#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "pages/CBeginRegPage.h"
#include "pages/CBeginVoluntaryPage.h"
#include "pages/CConfirmInfoPage.h"
#include "pages/CConnectPage.h"
#include "pages/CContactNorvexPage.h"
#include "pages/CCountryPage.h"
#include "pages/CEndingPage.h"
#include "pages/CKTProcessingErrorPage.h"
#include "pages/CKTRegConfirmedPage.h"
#include "pages/CKTTimeoutPage.h"
#include "pages/CUserInfoPage.h"
#include "wizard/CPageHandler.h"
#include "wizard/CPseudoPage.h"
#include "wizard/PageHandlerFactory.h"
#include "wizard/Pages.h"

#include <QtTest>

#include <functional>
#include <memory>

class tst_Pages : public QObject
{
    Q_OBJECT

private slots:
    void targetPage_data();
    void targetPage();
    void findHTMLPage_data();
    void findHTMLPage();
    void getPagesInDropsLeadingBackslash();
    void isVirtualPage_data();
    void isVirtualPage();
    void displayOnlyHandler();
    void displayOnlyHandlerTable_data();
    void displayOnlyHandlerTable();
    void pseudoPageCancelsEverything_data();
    void pseudoPageCancelsEverything();
};

void tst_Pages::targetPage_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("target");

    QTest::newRow("virtual page behind the placeholder")
        << "file:///r/Webdepot/KTPlaceHolder.html?page=KTQuit.html" << "KTQuit.html";
    QTest::newRow("local page with the temp-folder query")
        << "file:///opt/Res/Webdepot/KTUserInfo.html?p=/tmp/KTabc/" << "KTUserInfo.html";
    QTest::newRow("registration server") << "https://register.norvex.example/prodreg/kantrel/beginKantrel.action"
                                         << "";
    QTest::newRow("extension in capitals") << "file:///r/Webdepot/KTUserInfo.HTML" << "";
    QTest::newRow("five letters") << "file:///r/KTabc.html" << "";
    QTest::newRow("digit before the dot") << "file:///r/KTPage1.html" << "";
    QTest::newRow("only the run after a digit counts") << "file:///r/KT1Country.html" << "Country.html";
    QTest::newRow("unescaped dot matches any character") << "file:///r/KTQuitX_html" << "KTQuitX_html";
    QTest::newRow("last name wins") << "file:///r/KTRegVol.html?next=KTCountryPage.html" << "KTCountryPage.html";
    QTest::newRow("trailing placeholder is skipped")
        << "file:///r/KTAuthConfirmed.html#KTPlaceHolder.html" << "KTAuthConfirmed.html";
    QTest::newRow("placeholder only") << "file:///r/Webdepot/KTPlaceHolder.html" << "";
    QTest::newRow("placeholder in other case is skipped") << "file:///r/ktplaceholder.html" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("fifty one letters keep the last fifty")
        << "file:///r/A" + QString(50, QLatin1Char('b')) + ".html" << QString(50, QLatin1Char('b')) + ".html";
}

void tst_Pages::targetPage()
{
    QFETCH(QString, url);
    QFETCH(QString, target);
    QCOMPARE(Pages::GetTargetPage(url), target);
}

void tst_Pages::findHTMLPage_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("page");

    QTest::newRow("placeholder before quit") << "file:///r/KTPlaceHolder.html?page=KTQuit.html"
                                              << "KTPlaceHolder.html";
    QTest::newRow("small letters, table spelling") << "file:///r/ktuserinfo.html?p=x" << "KTUserInfo.html";
    QTest::newRow("server address unchanged") << "https://reg.localhost:8443/a" << "https://reg.localhost:8443/a";
    QTest::newRow("begin reg before voluntary") << "KTRegVol.html/KTBeginReg.html" << "KTBeginReg.html";
    QTest::newRow("cancel without asking") << "file:///r/ktcancelwithoutasking.html" << "KTcancelWithoutAsking.html";
    QTest::newRow("timeout") << "file:///r/KTTimeout.html" << "KTTimeout.html";
    QTest::newRow("unknown page") << "file:///r/KTFailure.html" << "file:///r/KTFailure.html";

    // Every row of the known-page table, found in small letters and returned in its own spelling.
    const char* const known[] = {
        "KTBeginReg.html", "KTRegVol.html", "KTCountryPage.html", "KTUserInfo.html", "KTConfirm.html",
        "KTRegConfirmed.html", "KTAuthConfirmed.html", "KTSavedReg.html", "KTConnect.html",
        "KTPlaceHolder.html", "KTQuit.html", "KTPrint.html", "KTRunNow.html", "KTcancel.html",
        "KTcancelWithoutAsking.html", "KTBack.html", "KTSendEmail.html", "KTPrintRequestForm.html",
        "KTProcessingError.html", "KTTimeout.html",
    };
    for (const char* name : known) {
        const QString page = QString::fromLatin1(name);
        QTest::addRow("row %s", name) << QStringLiteral("file:///r/Webdepot/") + page.toLower() + QStringLiteral("?p=x")
                                      << page;
    }
    // Earlier rows win over later ones contained in the same address.
    QTest::newRow("confirm before reg-confirmed") << "file:///r/KTRegConfirmed.html?b=KTConfirm.html"
                                                  << "KTConfirm.html";
    QTest::newRow("placeholder before print") << "file:///r/KTPrint.html?x=KTPlaceHolder.html" << "KTPlaceHolder.html";
}

void tst_Pages::findHTMLPage()
{
    QFETCH(QString, url);
    QFETCH(QString, page);
    QCOMPARE(Pages::FindHTMLPage(url), page);
}

void tst_Pages::getPagesInDropsLeadingBackslash()
{
    QCOMPARE(Pages::GetPagesIn(QStringLiteral("a\\x b\\y c"), QStringLiteral("(\\\\?[a-z])")),
             QStringList({"a", "x", "b", "y", "c"}));
    QCOMPARE(Pages::GetPagesIn(QStringLiteral("KTRegVol.html KTConfirm.html"), kPageNamePattern),
             QStringList({"KTRegVol.html", "KTConfirm.html"}));
    QVERIFY(Pages::GetPagesIn(QStringLiteral("nothing"), kPageNamePattern).isEmpty());
}

void tst_Pages::isVirtualPage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("isVirtual");
    QTest::newRow("quit") << "KTQuit.html" << true;
    QTest::newRow("quit in small letters") << "ktquit.html" << true;
    QTest::newRow("failure") << "KTFailure.html" << true;
    QTest::newRow("cancel without asking") << "KTcancelWithoutAsking.html" << true;
    QTest::newRow("quit with a query") << "KTQuit.html?x=1" << false;
    QTest::newRow("cancel") << "KTcancel.html" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_Pages::isVirtualPage()
{
    QFETCH(QString, page);
    QFETCH(bool, isVirtual);
    QCOMPARE(Utilities::IsVirtualPage(page), isVirtual);
}

void tst_Pages::displayOnlyHandler()
{
    std::unique_ptr<CPageHandler> userInfo(GetPageHandlerForDisplayOnlyPage(UserInfoPage));
    QVERIFY(dynamic_cast<CUserInfoPage*>(userInfo.get()));
    QVERIFY(!userInfo->getPortalWnd());
    QVERIFY(!userInfo->getNextPage());

    for (const QString& other : {QStringLiteral("ktuserinfo.html"), QString(), QStringLiteral("KTQuit.html")}) {
        std::unique_ptr<CPageHandler> handler(GetPageHandlerForDisplayOnlyPage(other));
        QVERIFY2(dynamic_cast<CBeginRegPage*>(handler.get()), qPrintable(other));
    }
}

void tst_Pages::displayOnlyHandlerTable_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("handler");
    QTest::newRow("user info") << "KTUserInfo.html" << "CUserInfoPage";
    QTest::newRow("timeout") << "KTTimeout.html" << "CKTTimeoutPage";
    QTest::newRow("voluntary start") << "KTRegVol.html" << "CBeginVoluntaryPage";
    QTest::newRow("registration confirmed") << "KTRegConfirmed.html" << "CKTRegConfirmedPage";
    QTest::newRow("processing error") << "KTProcessingError.html" << "CKTProcessingErrorPage";
    QTest::newRow("country") << "KTCountryPage.html" << "CCountryPage";
    QTest::newRow("connect") << "KTConnect.html" << "CConnectPage";
    QTest::newRow("contact") << "KTContactNorvex.html" << "CContactNorvexPage";
    QTest::newRow("confirm") << "KTConfirm.html" << "CConfirmInfoPage";
    QTest::newRow("end page") << "KTAuthConfirmed.html" << "CEndingPage";
    QTest::newRow("registration start") << "KTBeginReg.html" << "CBeginRegPage";
    QTest::newRow("connect in small letters") << "ktconnect.html" << "CBeginRegPage";
    QTest::newRow("with a query") << "KTConfirm.html?p=x" << "CBeginRegPage";
    QTest::newRow("empty") << "" << "CBeginRegPage";
}

void tst_Pages::displayOnlyHandlerTable()
{
    QFETCH(QString, page);
    QFETCH(QString, handler);
    using Check = std::function<bool(CPageHandler*)>;
    const QHash<QString, Check> isA = {
        {"CUserInfoPage", [](CPageHandler* h) { return dynamic_cast<CUserInfoPage*>(h) != nullptr; }},
        {"CKTTimeoutPage", [](CPageHandler* h) { return dynamic_cast<CKTTimeoutPage*>(h) != nullptr; }},
        {"CBeginVoluntaryPage", [](CPageHandler* h) { return dynamic_cast<CBeginVoluntaryPage*>(h) != nullptr; }},
        {"CKTRegConfirmedPage", [](CPageHandler* h) { return dynamic_cast<CKTRegConfirmedPage*>(h) != nullptr; }},
        {"CKTProcessingErrorPage",
         [](CPageHandler* h) { return dynamic_cast<CKTProcessingErrorPage*>(h) != nullptr; }},
        {"CCountryPage", [](CPageHandler* h) { return dynamic_cast<CCountryPage*>(h) != nullptr; }},
        {"CConnectPage", [](CPageHandler* h) { return dynamic_cast<CConnectPage*>(h) != nullptr; }},
        {"CContactNorvexPage", [](CPageHandler* h) { return dynamic_cast<CContactNorvexPage*>(h) != nullptr; }},
        {"CConfirmInfoPage", [](CPageHandler* h) { return dynamic_cast<CConfirmInfoPage*>(h) != nullptr; }},
        {"CEndingPage", [](CPageHandler* h) { return dynamic_cast<CEndingPage*>(h) != nullptr; }},
        {"CBeginRegPage", [](CPageHandler* h) { return dynamic_cast<CBeginRegPage*>(h) != nullptr; }},
    };
    std::unique_ptr<CPageHandler> made(GetPageHandlerForDisplayOnlyPage(page));
    QVERIFY(made);
    QVERIFY(isA.contains(handler));
    for (auto it = isA.cbegin(); it != isA.cend(); ++it)
        QCOMPARE(it.value()(made.get()), it.key() == handler);
}

void tst_Pages::pseudoPageCancelsEverything_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("empty") << "";
    QTest::newRow("server") << "https://reg.localhost/x";
    QTest::newRow("local page") << "file:///r/Webdepot/KTCountryPage.html?p=x";
}

void tst_Pages::pseudoPageCancelsEverything()
{
    QFETCH(QString, url);
    CPseudoPage page;
    bool cancel = false;
    page.processBeforeNavigate(url, cancel);
    QVERIFY(cancel);
}

QTEST_GUILESS_MAIN(tst_Pages)
#include "tst_Pages.moc"
