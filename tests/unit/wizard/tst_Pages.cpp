#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "pages/CBeginRegPage.h"
#include "pages/CUserInfoPage.h"
#include "wizard/CPageHandler.h"
#include "wizard/CPseudoPage.h"
#include "wizard/PageHandlerFactory.h"
#include "wizard/Pages.h"

#include <QtTest>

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
