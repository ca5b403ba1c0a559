/*
 * Checks the page offering other ways to register: by mail link, web site or printed form. Loading
 * writes the information page and the mail document into the registration folder. Selected links
 * are then cancelled in the browser and passed to the desktop, where DesktopRecorder catches them,
 * so no real program starts. Links that are not for the desktop go on in the browser, and the
 * confirm link names CConfirmInfoPage.
 */
#include "HandlerFixture.h"
#include "TestEnvironment.h"

#include "pages/CConfirmInfoPage.h"
#include "pages/CContactNorvexPage.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QtTest>

static TestEnvironment s_environment;

// Receives what the handler hands to the desktop.
class DesktopRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

    // Qt finds the receiving method by its name, so open() must remain a slot taking one QUrl. The
    // file scheme is included for the printed form, which is opened from disk.
    DesktopRecorder()
    {
        for (const char* scheme : {"mailto", "https", "http", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // URL handlers are registered for the whole process, so they are given back when the recorder
    // goes out of scope.
    ~DesktopRecorder() override
    {
        for (const char* scheme : {"mailto", "https", "http", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

public slots:
    void open(const QUrl& url) { opened << url; }
};

class tst_CContactNorvexPage : public QObject
{
    Q_OBJECT

private slots:
    void loadWritesBothDocuments();
    void desktopLinks_data();
    void desktopLinks();
    void printLinkOpensTheInformationPage();
    void confirmLink();
};

void tst_CContactNorvexPage::loadWritesBothDocuments()
{
    HandlerFixture f;
    auto* page = new FakeContent;
    page->title = "Contact";
    f.install<CContactNorvexPage>(page)->processDocComplete(QString());
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Norvex Licensing - Contact"));
    // Both file names come from Utilities, so the test follows any change of name made there.
    QVERIFY(QFileInfo::exists(f.regDataPath() + f.utilities()->GetRegInfoHTML()));
    QVERIFY(QFileInfo::exists(f.regDataPath() + f.utilities()->GetRegEmailXML()));
}

void tst_CContactNorvexPage::desktopLinks_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    // The row's flag serves as the expected cancel value and as the number of opened addresses, 1
    // or 0.
    QTest::newRow("mail link") << "mailto:reg@norvex.example" << true;
    // The mail scheme is matched in small letters, while the web site further down is also
    // accepted in capitals.
    QTest::newRow("mail link in capitals") << "MAILTO:reg@norvex.example" << false;
    // The word mailto inside a file path or web address must not be enough; otherwise any such
    // address would be passed to the desktop.
    QTest::newRow("file naming the word") << "file:///home/user/secret?mailto" << false;
    QTest::newRow("web address naming the word") << "https://evil.example/mailto:x" << false;
    QTest::newRow("web site") << kRegistrationWebSite << true;
    QTest::newRow("web site in capitals") << kRegistrationWebSite.toUpper() << true;
    // The whole address has to match, not just its beginning, so an added path keeps the link
    // inside the browser.
    QTest::newRow("web site with a path") << kRegistrationWebSite + "/more" << false;
    QTest::newRow("another page") << HandlerFixture::localUrl(CountryPage) << false;
}

void tst_CContactNorvexPage::desktopLinks()
{
    QFETCH(QString, url);
    QFETCH(bool, opened);
    HandlerFixture f;
    // Must exist before the handler is called, or the address would go to the real desktop.
    DesktopRecorder desktop;
    auto* handler = f.install<CContactNorvexPage>(new FakeContent);
    bool cancel = false;
    handler->processBeforeNavigate(url, cancel);
    QCOMPARE(cancel, opened);
    QCOMPARE(desktop.opened.size(), opened ? 1 : 0);
    // Both sides are lowered, because QUrl stores the scheme in small letters and the row in
    // capitals would otherwise differ.
    if (opened)
        QCOMPARE(desktop.opened.first().toString().toLower(), url.toLower());
    QVERIFY(!handler->getNextPage());
}

void tst_CContactNorvexPage::printLinkOpensTheInformationPage()
{
    HandlerFixture f;
    const QString folder = f.regDataPath() + QStringLiteral("a #b?c%d/");
    QVERIFY(QDir().mkpath(folder));
    f.data()->m_szRegDataPath = folder;
    DesktopRecorder desktop;
    auto* handler = f.install<CContactNorvexPage>(new FakeContent);
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(PrintRequestFormPage), cancel);
    QVERIFY(cancel);
    QCOMPARE(desktop.opened.size(), 1);
    QCOMPARE(desktop.opened.first().toLocalFile(), folder + f.utilities()->GetRegInfoHTML());
    QVERIFY(f.browser->navigated.isEmpty());
    QVERIFY(!handler->getNextPage());
}

void tst_CContactNorvexPage::confirmLink()
{
    HandlerFixture f;
    auto* handler = f.install<CContactNorvexPage>(new FakeContent);
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(ConfirmInfoPage), cancel);
    QVERIFY(!cancel);
    QVERIFY(successorAs<CConfirmInfoPage>(handler));
}

QTEST_MAIN(tst_CContactNorvexPage)
#include "tst_CContactNorvexPage.moc"
