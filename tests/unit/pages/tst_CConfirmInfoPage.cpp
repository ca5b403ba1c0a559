/*
 * Checks the confirmation page: saving on load, handing the registration document to the mail
 * program, and the links that leave the page. m_nEmailStatus ties these together: 0 means no
 * attempt, 1 a failed one and 2 a completed hand-over. Sending writes the document first, passes
 * it to the browser widget, records the outcome and refreshes the page. Leaving for another
 * address then resets a 2 to 0 but keeps a 1.
 */
#include "HandlerFixture.h"
#include "TestEnvironment.h"

#include "pages/CConfirmInfoPage.h"
#include "pages/CContactNorvexPage.h"
#include "pages/CUserInfoPage.h"

#include <QFileInfo>
#include <QSettings>
#include <QtTest>

static TestEnvironment s_environment;

namespace {

// The recipient travels in the page's formEmailData text, which the handler reads when the send
// link is followed. The caller passes the result to install().
FakeContent* confirmPage(const QString& recipient = QStringLiteral("reg@norvex.example"))
{
    auto* page = new FakeContent;
    page->title = "Confirm";
    page->texts["formEmailData"] = recipient;
    return page;
}

} // namespace

class tst_CConfirmInfoPage : public QObject
{
    Q_OBJECT

private slots:
    void everyLoadSaves();
    void sendHandsOverAFreshDocument();
    void sendWithEmptyRecipient();
    void failedHandOver();
    void unwritableDocumentIsNotHandedOver();
    void editLinkResetsStatusAndWritesDocument();
    void contactLink();
    void leavingClearsOnlyAHandOver_data();
    void leavingClearsOnlyAHandOver();
};

void tst_CConfirmInfoPage::everyLoadSaves()
{
    HandlerFixture f;
    f.data()->comp = "Acme Inc";
    auto* handler = f.install<CConfirmInfoPage>(confirmPage());
    handler->processDocComplete(QString());
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Norvex Licensing - Confirm"));
    QVERIFY(QFileInfo::exists(f.data()->m_szRegDataINI));
    // Removed between the two loads, so that its return proves the second load saved again and did
    // not merely find the first file.
    QFile::remove(f.data()->m_szRegDataINI);
    handler->processDocComplete(QString());
    QVERIFY(QFileInfo::exists(f.data()->m_szRegDataINI));
}

void tst_CConfirmInfoPage::sendHandsOverAFreshDocument()
{
    HandlerFixture f;
    f.data()->customertype = "c";
    f.data()->comp = "Acme Inc";
    const QString attachment = f.regDataPath() + f.utilities()->GetRegEmailXML();
    {
        // The inner block closes the file before the handler runs, so "stale" is really on disk.
        // If the handler attached what it found, the later check for "Acme Inc" would fail.
        QFile stale(attachment);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
    }
    // The blanks around the address must be trimmed, both in the mail call and in
    // m_szMailRecipient.
    auto* handler = f.install<CConfirmInfoPage>(confirmPage(" reg@norvex.example "));
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(SendEmailPage), cancel);
    QVERIFY(cancel);
    // The recorded call holds, in order, the trimmed recipient, the product name set by the
    // fixture, a single blank and the full path of the document.
    QCOMPARE(f.browser->mail, (QStringList{"reg@norvex.example", "Norvex Draw", " ", attachment}));
    // The content is captured at the moment of the hand-over, so the document must be complete by
    // then, not just by the end of the call.
    QVERIFY(f.browser->attachmentAtHandOver.contains("Acme Inc"));
    QCOMPARE(f.data()->m_szMailRecipient, QStringLiteral("reg@norvex.example"));
    QCOMPARE(f.data()->m_nEmailStatus, 2);
    // The refresh shows the page again with its new status; no successor is named, because the
    // user stays on this page.
    QCOMPARE(f.browser->refreshes, 1);
    QVERIFY(QFileInfo::exists(f.varFile()));
    QVERIFY(!handler->getNextPage());
}

void tst_CConfirmInfoPage::sendWithEmptyRecipient()
{
    HandlerFixture f;
    auto* handler = f.install<CConfirmInfoPage>(confirmPage(QString()));
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(SendEmailPage), cancel);
    QVERIFY(cancel);
    // An empty recipient does not stop the hand-over. The call count is checked first, because
    // value(0) also returns an empty string for an empty list.
    QCOMPARE(f.browser->mailCalls, 1);
    QCOMPARE(f.browser->mail.value(0), QString());
}

void tst_CConfirmInfoPage::failedHandOver()
{
    HandlerFixture f;
    // The document can be written here and the widget's mail call is what fails;
    // unwritableDocumentIsNotHandedOver() covers the other cause of status 1.
    f.browser->mailResult = false;
    QFile::remove(f.varFile());
    auto* handler = f.install<CConfirmInfoPage>(confirmPage());
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(SendEmailPage), cancel);
    QVERIFY(cancel);
    QCOMPARE(f.data()->m_nEmailStatus, 1);
    // The page is loaded again, so that its scripts show the failure.
    QCOMPARE(f.browser->refreshes, 1);
    QVERIFY(QFileInfo::exists(f.varFile()));

    // A failure is not cleared by leaving the page; only a hand-over is.
    handler->processBeforeNavigate(HandlerFixture::localUrl(ContactNorvexPage), cancel);
    QCOMPARE(f.data()->m_nEmailStatus, 1);
}

void tst_CConfirmInfoPage::unwritableDocumentIsNotHandedOver()
{
    HandlerFixture f;
    // The folder does not exist, so the document cannot be created. The handler must then skip the
    // mail call, yet report the failure in the same way as a refused one: status 1 and one
    // refresh.
    f.data()->m_szRegDataPath = f.regDataPath() + QStringLiteral("missing/folder/");
    auto* handler = f.install<CConfirmInfoPage>(confirmPage());
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(SendEmailPage), cancel);
    QVERIFY(cancel);
    QCOMPARE(f.browser->mailCalls, 0);
    QCOMPARE(f.data()->m_nEmailStatus, 1);
    QCOMPARE(f.browser->refreshes, 1);
}

void tst_CConfirmInfoPage::editLinkResetsStatusAndWritesDocument()
{
    HandlerFixture f;
    // Set as if a mail had been handed over before, so that the reset to 0 on the edit link is
    // visible.
    f.data()->m_nEmailStatus = 2;
    const QString document = f.regDataPath() + f.utilities()->GetRegEmailXML();
    auto* handler = f.install<CConfirmInfoPage>(confirmPage());
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(UserInfoPage), cancel);
    QVERIFY(!cancel);
    QVERIFY(successorAs<CUserInfoPage>(handler));
    // The user information page is told where to come back to, so editing returns to the
    // confirmation page.
    QCOMPARE(f.data()->m_szReturnPage, ConfirmInfoPage);
    QCOMPARE(f.data()->m_nEmailStatus, 0);
    // The document is written on the way out, although no load and no send took place in this
    // test.
    QVERIFY(QFileInfo::exists(document));
}

void tst_CConfirmInfoPage::contactLink()
{
    HandlerFixture f;
    f.data()->m_nEmailStatus = 2;
    auto* handler = f.install<CConfirmInfoPage>(confirmPage());
    bool cancel = false;
    // Small letters again, so the contact page must be recognised whatever the case of its name.
    handler->processBeforeNavigate(HandlerFixture::localUrl("ktcontactnorvex.html"), cancel);
    QVERIFY(!cancel);
    QVERIFY(successorAs<CContactNorvexPage>(handler));
    QCOMPARE(f.data()->m_nEmailStatus, 0);
}

void tst_CConfirmInfoPage::leavingClearsOnlyAHandOver_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("expected");

    // Reloading this very page must keep the 2, or the refresh after a hand-over could wipe the
    // status it is meant to show. The name is compared without regard to case, as the next row
    // checks.
    QTest::newRow("reload of the page keeps the hand-over") << HandlerFixture::localUrl(ConfirmInfoPage) << 2 << 2;
    QTest::newRow("reload in small letters") << HandlerFixture::localUrl("ktconfirm.html") << 2 << 2;
    QTest::newRow("edit link") << HandlerFixture::localUrl(UserInfoPage) << 2 << 0;
    QTest::newRow("contact link") << HandlerFixture::localUrl(ContactNorvexPage) << 2 << 0;
    QTest::newRow("another local page") << HandlerFixture::localUrl(CountryPage) << 2 << 0;
    // Any other address counts as leaving, even one that has no local page behind it: status 2
    // becomes 0 here too.
    QTest::newRow("web address") << "https://www.example.com/" << 2 << 0;
    // Statuses 1 and 0 pass through unchanged, since the reset applies to a completed hand-over
    // and not to the act of leaving.
    QTest::newRow("a failure stays") << HandlerFixture::localUrl(UserInfoPage) << 1 << 1;
    QTest::newRow("no status stays") << HandlerFixture::localUrl(CountryPage) << 0 << 0;
}

void tst_CConfirmInfoPage::leavingClearsOnlyAHandOver()
{
    QFETCH(QString, url);
    QFETCH(int, status);
    QFETCH(int, expected);

    HandlerFixture f;
    f.data()->m_nEmailStatus = status;
    auto* handler = f.install<CConfirmInfoPage>(confirmPage());
    bool cancel = false;
    handler->processBeforeNavigate(url, cancel);
    QVERIFY(!cancel);
    QCOMPARE(f.data()->m_nEmailStatus, expected);
}

QTEST_MAIN(tst_CConfirmInfoPage)
#include "tst_CConfirmInfoPage.moc"
