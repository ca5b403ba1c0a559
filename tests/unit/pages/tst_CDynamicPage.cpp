/*
 * Drives the answer-page handler CDynamicPage, along with CEndingPage and the static
 * processEnding, against a CPortalWnd whose browser is replaced by a recording fake. A test builds
 * a WizardFixture for one run mode, fills a FakeContent with the fields a page would carry and
 * usually passes it to load(), which binds dialog and content before the document is processed.
 * Results are read from the addresses sent to the fake browser, from the dialog's CInternalData
 * and from the finished signal. Every data-driven row builds its own fixture, so it starts from
 * the same wizard state.
 */
#include "FakeBrowserWidget.h"
#include "TestEnvironment.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "pages/CBeginVoluntaryPage.h"
#include "pages/CConnectPage.h"
#include "pages/CCountryPage.h"
#include "pages/CDynamicPage.h"
#include "pages/CEndingPage.h"
#include "pages/CEndingTimer.h"
#include "pages/CExplorerHandler.h"
#include "pages/CKTProcessingErrorPage.h"
#include "pages/CKTTimeoutPage.h"
#include "wizard/CPortalWnd.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

// Defined at namespace scope, so it is constructed before main runs and before QTEST_MAIN creates
// the application object.
static TestEnvironment environment;

// A dialog with a fake browser, a resource folder holding every page file and a data folder.
class WizardFixture
{
public:
    // Sets up the wizard state that the handlers work on. Mode 6 is the registration-only run: it
    // turns the voluntary flag off and starts at ConnectTransferPage, while -1 gives a voluntary
    // run that starts at BeginVoluntaryPage. The resend rows expect just these two start pages, so
    // mode, flag and start page must stay in step.
    explicit WizardFixture(int mode)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("res/Webdepot"));
        QDir(m_dir.path()).mkpath(QStringLiteral("data"));
        // The page files can stay empty, because the fields a test wants a handler to read come
        // from its FakeContent and not from disk.
        for (const QString& page : {BeginVoluntaryPage, BeginRegPage, KTRegConfirmed, EndingPage, KTProcessingError,
                                    KTTimeout, ConnectPage, ConnectTransferPage, ContactNorvexPage, PlaceHolderPage,
                                    CountryPage}) {
            QFile f(m_dir.path() + QStringLiteral("/res/Webdepot/") + page);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        dialog = std::make_unique<CPortalWnd>();
        utilities = dialog->getUtilities();
        data = dialog->getInternalData();
        utilities->m_nMode = mode;
        utilities->m_bVoluntary = mode != 6;
        utilities->m_szProductCode = QStringLiteral("PRD");
        utilities->m_szRelease = QStringLiteral("9");
        utilities->m_szLocaleID = kDefaultLocaleID;
        utilities->SetResourceLocation(m_dir.path() + QStringLiteral("/res"));
        utilities->SetUserTemporaryPath();
        // The trailing slash is part of the value, since file names are appended to it directly,
        // as in m_szRegDataPath + GetRegInfoHTML().
        data->m_szRegDataPath = m_dir.path() + QStringLiteral("/data/");
        data->SetRegistryLocation();
        data->m_szStartPage = mode == 6 ? ConnectTransferPage : BeginVoluntaryPage;
        data->m_nProcessStage = 0;
        browser = new FakeBrowserWidget(dialog.get());
        dialog->setBrowserWidget(browser);
    }

    // Runs a load of url with the given page under handler, as the dialog does.
    void load(CPageHandler* handler, const QString& url, FakeContent* content)
    {
        // Dialog and content must be bound first: processDocComplete receives nothing but the
        // address and has to find the rest through the handler.
        handler->setPortalWnd(dialog.get());
        handler->setContent(content);
        handler->processDocComplete(url);
    }

    // Puts the connection state in place directly, so a test does not depend on whether the
    // machine running it is online.
    void setOnline(bool online)
    {
        utilities->m_nProxyType = 0;
        utilities->m_nInternetConnection = online ? 1 : 0;
        utilities->m_bLastProbeFailed = 0;
        // The recorded addresses equal the machine's present ones, so a comparison between the two
        // finds no change of network.
        utilities->m_hostAddresses = QNetworkInterface::allAddresses();
    }

    // Returns the file name of the latest navigation, or a null string if there was none, which is
    // how a row expresses that the shown page stays. A page reached through PlaceHolderPage is
    // named in the query instead, so the text after the first equals sign is returned: a
    // placeholder address ending in ?p=abc gives abc.
    QString lastPage() const
    {
        if (browser->navigated.isEmpty())
            return QString();
        const QUrl url(browser->navigated.last());
        const QString file = url.path().section(QLatin1Char('/'), -1);
        if (file == PlaceHolderPage)
            return url.query().section(QLatin1Char('='), 1);
        return file;
    }

    // Declared before the dialog and therefore destroyed after it, as members go in reverse order.
    // The folder is removed once the dialog that holds its paths is gone.
    QTemporaryDir m_dir;
    std::unique_ptr<CPortalWnd> dialog;
    // This pointer and the two after it are not deleted by the fixture. Use them only while the
    // dialog lives.
    Utilities* utilities = nullptr;
    CInternalData* data = nullptr;
    FakeBrowserWidget* browser = nullptr;
};

// Address under which the answer pages are loaded. Nothing is requested from it, because the test
// supplies the content itself.
static const QString kServerPage = QStringLiteral("https://reg.example/prodreg/kantrel/beginKantrel.action");

class tst_CDynamicPage : public QObject
{
    Q_OBJECT

private slots:
    void answerPage_data();
    void answerPage();
    void errorNumber_data();
    void errorNumber();
    void finalPageStoresIdentifiers();
    void dynamicPageStoresSession();
    void customerInfo_data();
    void customerInfo();
    void oldStylePageCustomerId_data();
    void oldStylePageCustomerId();
    void regSucceedLinks_data();
    void regSucceedLinks();
    void localTargets_data();
    void localTargets();
    void backLink();
    void serverBoundNavigation_data();
    void serverBoundNavigation();
    void endingTimer();
    void endPageLoad();
    void processEndingKeepsMissingFields();
    void processEndingStateLabelAndPostalFlag_data();
    void processEndingStateLabelAndPostalFlag();

public slots:
    // Qt Test runs private slots as tests. This one is a public slot, so QDesktopServices can call
    // it by name without it being taken for a test.
    void openDesktopUrl(const QUrl& url) { m_opened << url; }

private:
    // Filled while regSucceedLinks has its URL handler registered, and cleared there before use.
    QList<QUrl> m_opened;
};

// Each row describes one answer page and what must follow from it. A null keyword or error means
// that the field is left off the page. An empty expectedPage means no navigation, and saved tells
// whether the registration INI file must exist afterwards.
void tst_CDynamicPage::answerPage_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("withForm");
    QTest::addColumn<QString>("dynamic");
    QTest::addColumn<QString>("pageType");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("expectedPage");
    QTest::addColumn<int>("expectedResult");
    QTest::addColumn<bool>("saved");

    const QString none;
    // This row and the next both carry error 0 and succeed, but the mode picks the page that
    // follows: KTRegConfirmed in a voluntary run, EndingPage in mode 6. FALSE and false together
    // show that the field is compared without regard to case.
    QTest::newRow("final, error 0, voluntary") << -1 << true << "FALSE" << none << "0" << KTRegConfirmed << 0 << true;
    QTest::newRow("final, error 0, registration only") << 6 << true << "false" << none << "0" << EndingPage << 0 << true;
    // A final page has to state its error number. Without one the result is 901, while a stated
    // number such as 10 is kept as the result. Both go to KTProcessingError and save nothing.
    QTest::newRow("final without error") << -1 << true << "FALSE" << none << none << KTProcessingError << 901 << false;
    QTest::newRow("final, error 10") << -1 << true << "FALSE" << none << "10" << KTProcessingError << 10 << false;
    // A dynamic page with no keyword, or with one the handler does not know, counts as a success
    // and saves the registration just as a final page with error 0 does.
    QTest::newRow("dynamic, no keyword, success") << -1 << true << "TRUE" << none << none << KTRegConfirmed << 0 << true;
    QTest::newRow("dynamic, unknown keyword") << 6 << true << "TRUE" << "SOMETHING" << none << EndingPage << 0 << true;
    // With this keyword and the next two the server's page stays on screen. The time-out still
    // records 15, the number that FAILURE also records before it goes to KTTimeout.
    QTest::newRow("passive stays") << -1 << true << "TRUE" << "PASSIVE" << none << QString() << 0 << false;
    QTest::newRow("regsucceed stays") << -1 << true << "TRUE" << "regsucceed" << none << QString() << 0 << false;
    QTest::newRow("timeout stays") << -1 << true << "TRUE" << "TIMEOUT" << none << QString() << 15 << false;
    QTest::newRow("close") << -1 << true << "TRUE" << "CLOSE" << none << CancelWithoutAskingPage << 0 << false;
    QTest::newRow("failure") << -1 << true << "TRUE" << "FAILURE" << none << KTTimeout << 15 << false;
    // A resend returns to the start page of the run, which is why the two modes end at different
    // pages.
    QTest::newRow("resend, voluntary") << -1 << true << "TRUE" << "RESEND" << none << BeginVoluntaryPage << 0 << false;
    QTest::newRow("resend, registration only") << 6 << true << "TRUE" << "RESEND" << none << ConnectTransferPage << 0 << false;
    QTest::newRow("later") << -1 << true << "TRUE" << "LATER" << none << QuitPage << 0 << false;
    QTest::newRow("never") << -1 << true << "TRUE" << "NEVER" << none << QuitPage << 0 << false;
    QTest::newRow("finish") << -1 << true << "TRUE" << "FINISH" << none << QuitPage << 0 << false;
    // Without the form element the process stage decides what the page means. The fixture's stage
    // 0 ends in 901; oldStylePageCustomerId covers stages 1 and 5.
    QTest::newRow("old-style page") << -1 << false << none << none << none << KTProcessingError << 901 << false;
}

void tst_CDynamicPage::answerPage()
{
    QFETCH(int, mode);
    QFETCH(bool, withForm);
    QFETCH(QString, dynamic);
    QFETCH(QString, pageType);
    QFETCH(QString, error);
    QFETCH(QString, expectedPage);
    QFETCH(int, expectedResult);
    QFETCH(bool, saved);

    WizardFixture w(mode);
    auto* content = new FakeContent;
    // The oploFormName element separates a new-style page from an old-style one, so a row without
    // a form gets neither the element nor the two fields that belong to it.
    if (withForm) {
        content->elements << oploFormName;
        content->texts[DynamicField] = dynamic;
        if (!pageType.isNull())
            content->texts[PageTypeField] = pageType;
    }
    if (!error.isNull())
        content->texts[ServerError] = error;

    // The handler is handed to the dialog and not deleted here. Tests that keep a handler on the
    // stack bind it with setPortalWnd and do not make it the current page.
    auto* handler = new CDynamicPage;
    w.dialog->setCurrentPage(handler);
    w.load(handler, kServerPage, content);

    QCOMPARE(w.lastPage(), expectedPage);
    QCOMPARE(w.data->m_nErrorNum, expectedResult);
    QCOMPARE(QFile::exists(w.data->m_szRegDataINI), saved);
    // A passive page leaves the stage at 2, but after a resend it has to be 0, the value with
    // which the fixture begins a run.
    if (pageType == QLatin1String("RESEND"))
        QCOMPARE(w.data->m_nProcessStage, 0);
}

// The accepted rows are decimal ASCII digits with an optional plus sign and whitespace around
// them, up to 2147483647, the largest 32-bit int. A text such as 1 2 is refused as a whole and not
// read up to the blank.
void tst_CDynamicPage::errorNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("number");

    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("twelve") << "12" << true << 12;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("huge") << "99999999999999999999999" << false << 0;
    QTest::newRow("negative") << "-1" << false << 0;
    QTest::newRow("plus sign") << "+1" << true << 1;
    QTest::newRow("blank before") << " 1" << true << 1;
    QTest::newRow("blanks around zero") << " 0 " << true << 0;
    QTest::newRow("tab and line end") << "\t12\r\n" << true << 12;
    QTest::newRow("blank inside") << "1 2" << false << 0;
    QTest::newRow("only blanks") << "  " << false << 0;
    // This is 2 to the 32nd power. Cut down to 32 bits it would become 0 and pass for a success,
    // so the range check has to come before any narrowing.
    QTest::newRow("beyond unsigned") << "4294967296" << false << 0;
    QTest::newRow("word") << "OK" << false << 0;
    QTest::newRow("hex") << "0x1" << false << 0;
    // Qt counts U+0661 as a digit, so a parser relying on QChar::isDigit alone would let it
    // through.
    QTest::newRow("arabic-indic digit") << QString(QChar(0x0661)) << false << 0;
}

// Tries the text on the parser alone and then as the error field of a whole page. For 12 the page
// ends with result 12 at KTProcessingError, for OK the parser refuses and the result is 901, and a
// parsed 0 leads to KTRegConfirmed.
void tst_CDynamicPage::errorNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, number);
    // No row expects -5, so an accepted text that left the output unwritten would show up. After a
    // refusal the output is not looked at.
    int parsed = -5;
    QCOMPARE(CDynamicPage::parseErrorNumber(text, &parsed), valid);
    if (valid)
        QCOMPARE(parsed, number);

    // A final page whose error is no plain number is a failure, never a success.
    WizardFixture w(-1);
    auto* content = new FakeContent;
    content->elements << oploFormName;
    content->texts[DynamicField] = szFALSE;
    content->texts[ServerError] = text;
    auto* handler = new CDynamicPage;
    w.dialog->setCurrentPage(handler);
    w.load(handler, kServerPage, content);
    QCOMPARE(w.data->m_nErrorNum, valid ? number : 901);
    QCOMPARE(w.lastPage(), valid && number == 0 ? KTRegConfirmed : KTProcessingError);
}

// In a voluntary run a final page with error 0 hands over its identifiers, survey and message
// fields and moves the stage to 1. The message fields are stored on success too, not just along
// with an error.
void tst_CDynamicPage::finalPageStoresIdentifiers()
{
    WizardFixture w(-1);
    auto* content = new FakeContent;
    content->elements << oploFormName;
    content->texts = {{DynamicField, szFALSE}, {ServerError, QStringLiteral("0")},
                       {AssetIDField, QStringLiteral("A-1")}, {UserIDField, QStringLiteral("U-2")},
                       {SurveyTextField, QStringLiteral("Tell us")}, {SurveyURLField, QStringLiteral("https://s.example/")},
                       {ServerErrorMsg, QStringLiteral("fine")}, {ServerSubError, QStringLiteral("sub")}};
    auto* handler = new CDynamicPage;
    w.dialog->setCurrentPage(handler);
    w.load(handler, kServerPage, content);
    QCOMPARE(w.data->m_szAssetID, QStringLiteral("A-1"));
    QCOMPARE(w.data->m_szUserID, QStringLiteral("U-2"));
    QCOMPARE(w.data->m_szSurveyText, QStringLiteral("Tell us"));
    QCOMPARE(w.data->m_szSurveyURL, QStringLiteral("https://s.example/"));
    QCOMPARE(w.data->m_szErrorMsg, QStringLiteral("fine"));
    QCOMPARE(w.data->m_szErrorDetail, QStringLiteral("sub"));
    QCOMPARE(w.data->m_nProcessStage, 1);

    // A registration-only run keeps no identifiers of the server.
    WizardFixture r(6);
    auto* again = new FakeContent;
    again->elements << oploFormName;
    // Copying the texts gives both modes the same page, so a difference can only come from the
    // mode. The first content must still exist here, after its own load.
    again->texts = content->texts;
    auto* second = new CDynamicPage;
    r.dialog->setCurrentPage(second);
    r.load(second, kServerPage, again);
    QVERIFY(r.data->m_szAssetID.isEmpty());
    QVERIFY(r.data->m_szSurveyText.isEmpty());
}

// A passive page is used because it stays on screen and no further step follows. Its session
// number has to replace the older one, and the 77 on the page would show up in m_nErrorNum if the
// handler read it.
void tst_CDynamicPage::dynamicPageStoresSession()
{
    WizardFixture w(-1);
    w.data->m_szSessionID = QStringLiteral("old");
    auto* content = new FakeContent;
    content->elements << oploFormName;
    content->texts = {{DynamicField, szTRUE}, {PageTypeField, szPassive}, {SessionIDField, QStringLiteral("S-42")},
                       {ServerError, QStringLiteral("77")}};
    auto* handler = new CDynamicPage;
    w.dialog->setCurrentPage(handler);
    w.load(handler, kServerPage, content);
    QCOMPARE(w.data->m_szSessionID, QStringLiteral("S-42"));
    // Dynamic pages carry no error number.
    QCOMPARE(w.data->m_nErrorNum, 0);
    QCOMPARE(w.data->m_nProcessStage, 2);
}

// For JP the two name fields change their meaning: fname takes family and given name joined by a
// blank, and lname takes the katakana pair joined the same way. Yamada and Hanako thus give Yamada
// Hanako and YAMADA HANAKO. Without a given name fname is plain Yamada, with no blank left at its
// end.
void tst_CDynamicPage::customerInfo_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("fname");
    QTest::addColumn<QString>("expectedFirst");
    QTest::addColumn<QString>("expectedLast");

    QTest::newRow("United States") << "US" << " Ann " << "Ann" << "Lee";
    QTest::newRow("Japan: family name first") << "JP" << "Hanako" << "Yamada Hanako" << "YAMADA HANAKO";
    QTest::newRow("Japan without given name") << "JP" << "" << "Yamada" << "YAMADA HANAKO";
    QTest::newRow("jp in small letters is not Japan") << "jp" << "Hanako" << "Hanako" << "Yamada";
}

// Calls getCustomerInfo directly, without a load. Old values are set first, because whether an
// empty field overwrites them differs from field to field. Zip, phone and e-mail must lose the
// blanks around them.
void tst_CDynamicPage::customerInfo()
{
    QFETCH(QString, country);
    QFETCH(QString, fname);
    QFETCH(QString, expectedFirst);
    QFETCH(QString, expectedLast);

    WizardFixture w(-1);
    w.data->customertype = QStringLiteral("i");
    w.data->comp = QStringLiteral("Old company");
    // The form below has no long country name, so this value has to survive.
    w.data->countrylong = QStringLiteral("kept");
    FakeContent content;
    content.texts = {{ClientField, QString()}, {CompField, QString()}, {CountryField, country},
                      {FirstNameField, fname}, {LastNameField, country == QLatin1String("US") ? QStringLiteral("Lee") : QStringLiteral("Yamada")},
                      {KatLastNameField, QStringLiteral("YAMADA")}, {KatFirstNameField, QStringLiteral("HANAKO")},
                      {StateField, QStringLiteral(" CA ")}, {ZipField, QStringLiteral(" 12345 ")},
                      {QStringLiteral("phone1"), QStringLiteral(" 555 ")}, {QStringLiteral("fax2"), QStringLiteral("9")},
                      {EmailField, QStringLiteral(" a@b.example ")}};
    CDynamicPage handler;
    handler.setPortalWnd(w.dialog.get());
    handler.getCustomerInfo(&content);
    QCOMPARE(w.data->fname, expectedFirst);
    QCOMPARE(w.data->lname, expectedLast);
    QCOMPARE(w.data->customertype, QStringLiteral("i"));   // empty on the form: kept
    QCOMPARE(w.data->comp, QString());                       // empty on the form: cleared
    QCOMPARE(w.data->state, QStringLiteral(" CA "));          // stored as read
    QCOMPARE(w.data->zip, QStringLiteral("12345"));
    QCOMPARE(w.data->phone1, QStringLiteral("555"));
    QCOMPARE(w.data->fax2, QStringLiteral("9"));
    QCOMPARE(w.data->email, QStringLiteral("a@b.example"));
    QCOMPARE(w.data->countrylong, QStringLiteral("kept"));
}

// At stage 5 the customer number is taken although the country was US, the country becomes JP and
// the run goes to KTTimeout. At stage 1 the number is taken for a customer already marked JP and
// ignored for US, and both end at KTProcessingError.
void tst_CDynamicPage::oldStylePageCustomerId_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("expectedId");
    QTest::addColumn<QString>("expectedCountry");
    QTest::addColumn<QString>("expectedPage");

    QTest::newRow("stage 5 sets Japan") << 5 << "US" << "C-9" << "JP" << KTTimeout;
    QTest::newRow("stage 1, Japanese customer") << 1 << "JP" << "C-9" << "JP" << KTProcessingError;
    QTest::newRow("stage 1, other customer ignored") << 1 << "US" << "" << "US" << KTProcessingError;
}

void tst_CDynamicPage::oldStylePageCustomerId()
{
    QFETCH(int, stage);
    QFETCH(QString, country);
    QFETCH(QString, expectedId);
    QFETCH(QString, expectedCountry);
    QFETCH(QString, expectedPage);

    WizardFixture w(-1);
    w.data->m_nProcessStage = stage;
    w.data->country = country;
    auto* content = new FakeContent;
    // No form element is added, which makes this an old-style page. The blanks around the number
    // must be gone in custid.
    content->texts[CustIDField] = QStringLiteral(" C-9 ");
    auto* handler = new CDynamicPage;
    w.dialog->setCurrentPage(handler);
    w.load(handler, kServerPage, content);
    QCOMPARE(w.data->custid, expectedId);
    QCOMPARE(w.data->country, expectedCountry);
    QCOMPARE(w.lastPage(), expectedPage);
}

void tst_CDynamicPage::regSucceedLinks_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain folder") << "data";
    // Left unencoded, # would start the fragment, ? would start the query and %41 would be decoded
    // to A, each giving a wrong path. The & also shows whether the visible link text is escaped
    // for HTML.
    QTest::newRow("folder that needs encoding") << QStringLiteral("d a#1%41?x=y&z;\u00e9");
}

// A success page stays on screen, but the load rewrites two of its anchors: ktreginfo to this
// run's information page and ktcontactnorvex to the contact page. The first part checks the links
// themselves, the last part follows one through the browser's before-navigate hook.
void tst_CDynamicPage::regSucceedLinks()
{
    QFETCH(QString, folder);
    WizardFixture w(-1);
    QVERIFY(QDir(w.m_dir.path()).mkpath(folder));
    // Changed before the load, because the links are built from this path while the page is
    // processed.
    w.data->m_szRegDataPath = w.m_dir.path() + QLatin1Char('/') + folder + QLatin1Char('/');
    auto* content = new FakeContent;
    content->elements << oploFormName;
    content->texts = {{DynamicField, szTRUE}, {PageTypeField, szRegSuccess}};
    auto* handler = new CDynamicPage;
    w.dialog->setCurrentPage(handler);
    w.load(handler, kServerPage, content);

    const QString infoPage = w.data->m_szRegDataPath + w.utilities->GetRegInfoHTML();
    QVERIFY(!infoPage.isEmpty());
    const QString infoHref = content->anchorHrefs.value(QStringLiteral("ktreginfo"));
    const QUrl infoLink(infoHref);
    QCOMPARE(infoLink.scheme(), FAKEFILE);
    // With the file scheme put back, toLocalFile undoes the encoding and must return the path
    // exactly, whatever characters the folder has.
    QUrl asFile = infoLink;
    asFile.setScheme(QStringLiteral("file"));
    QCOMPARE(asFile.toLocalFile(), infoPage);
    QVERIFY(infoHref.startsWith(FAKEFILE + QStringLiteral(":///")));
    QCOMPARE(content->anchorContents.value(QStringLiteral("ktreginfo")), infoPage.toHtmlEscaped());

    const QUrl contact(content->anchorHrefs.value(QStringLiteral("ktcontactnorvex")));
    QCOMPARE(contact.scheme(), FAKEFILE);
    QVERIFY(contact.path().endsWith(QStringLiteral("/Webdepot/") + ContactNorvexPage));
    // Compared in fully encoded form, as m_szEncodedTempPath is already encoded and the default
    // form of query() may decode parts of it.
    QCOMPARE(contact.query(QUrl::FullyEncoded), QStringLiteral("p=") + w.data->m_szEncodedTempPath);
    QVERIFY(w.browser->navigated.isEmpty());

    // Following the rewritten link, the dialog hands this run's information page to the desktop.
    {
        QFile page(infoPage);
        // An existing page is kept as it is, otherwise an empty one is created. The block ends the
        // life of the QFile, so the file is closed before it is handed on.
        QVERIFY(page.exists() || page.open(QIODevice::WriteOnly));
    }
    m_opened.clear();
    // File addresses now reach openDesktopUrl instead of a real program. The handler is removed
    // again ahead of the checks, because a failing check returns at once and would leave it
    // registered.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openDesktopUrl");
    const bool cancelled = w.browser->beforeNavigate(infoHref);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QVERIFY(cancelled);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.constFirst().toLocalFile(), QFileInfo(infoPage).absoluteFilePath());
}

void tst_CDynamicPage::localTargets_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expectedHandler");

    QTest::newRow("voluntary start") << BeginVoluntaryPage << "CBeginVoluntaryPage";
    QTest::newRow("start") << BeginRegPage << "CBeginRegPage";
    QTest::newRow("confirmed") << KTRegConfirmed << "CKTRegConfirmedPage";
    QTest::newRow("end") << EndingPage << "CEndingPage";
    QTest::newRow("processing error") << KTProcessingError << "CKTProcessingErrorPage";
    QTest::newRow("time-out") << KTTimeout << "CKTTimeoutPage";
    QTest::newRow("country, other case") << QStringLiteral("ktcountrypage.html") << "CCountryPage";
    QTest::newRow("contact") << ContactNorvexPage << "CContactNorvexPage";
    QTest::newRow("confirmation names none") << ConfirmInfoPage << "";
}

// The file name in the address picks the next handler; its case and the query do not matter.
// Compilers differ in what typeid puts before a class name, so only the end is compared. An empty
// expected name asks for no successor at all.
void tst_CDynamicPage::localTargets()
{
    QFETCH(QString, page);
    QFETCH(QString, expectedHandler);

    WizardFixture w(-1);
    CDynamicPage handler;
    handler.setPortalWnd(w.dialog.get());
    bool cancel = false;
    handler.processBeforeNavigate(QStringLiteral("file:///res/Webdepot/") + page + QStringLiteral("?p=x"), cancel);
    QVERIFY(!cancel);
    CPageHandler* next = handler.getNextPage();
    const QString named = next ? QString::fromLatin1(typeid(*next).name()) : QString();
    if (expectedHandler.isEmpty())
        QVERIFY2(!next, qPrintable(named));
    else
        QVERIFY2(named.endsWith(expectedHandler), qPrintable(named));
}

// The back page works as a command: the navigation is cancelled and the dialog finishes once, with
// result 4. The spy keeps one argument list per emission, so first().first() is the result code.
void tst_CDynamicPage::backLink()
{
    WizardFixture w(-1);
    QSignalSpy finished(w.dialog.get(), &QDialog::finished);
    CDynamicPage handler;
    handler.setPortalWnd(w.dialog.get());
    bool cancel = false;
    handler.processBeforeNavigate(QStringLiteral("file:///res/Webdepot/") + BackPage, cancel);
    QVERIFY(cancel);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), 4);
}

// The stage is the one in force when the user follows a link, and shownIsServer tells whether the
// page on screen was loaded under the server's address. An expectedResult of -1 means that the
// dialog does not finish.
void tst_CDynamicPage::serverBoundNavigation_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("stage");
    QTest::addColumn<bool>("shownIsServer");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expectedPage");
    QTest::addColumn<bool>("expectedCancel");
    QTest::addColumn<int>("expectedResult");
    QTest::addColumn<int>("expectedStage");
    QTest::addColumn<bool>("connectHandler");

    // The scheme is in capitals so that a case-sensitive test for a web address would fail these
    // rows.
    const QString web = QStringLiteral("HTTPS://reg.example/next");
    const QString local = QStringLiteral("file:///res/Webdepot/") + ConfirmInfoPage + QStringLiteral("?p=x");
    // Being offline outranks the stage: at stage 4 the connect page comes up as well, although the
    // same stage closes the dialog with result 1 when online.
    QTest::newRow("offline goes to the connect page") << false << 2 << false << web << ConnectPage << true << -1 << 2 << true;
    QTest::newRow("offline even at stage close") << false << 4 << false << web << ConnectPage << true << -1 << 4 << true;
    // The browser is sent back to the start page and the stage returns to 0, yet the cancel flag
    // stays false.
    QTest::newRow("online after timeout posts again") << true << 6 << false << web << BeginVoluntaryPage << false << -1 << 0 << false;
    QTest::newRow("online at close") << true << 4 << false << web << QString() << true << 1 << 4 << false;
    QTest::newRow("online at finish") << true << 11 << false << web << QString() << true << 1 << 11 << false;
    QTest::newRow("online, passive goes on") << true << 2 << false << web << QString() << false << -1 << 2 << false;
    // Here the target is local, but the page on screen came from the server, so the same online
    // check and stage rules apply. The last row, with both pages local, passes through untouched
    // even though it is offline.
    QTest::newRow("local page shown from the server URL") << true << 4 << true << local << QString() << true << 1 << 4 << false;
    QTest::newRow("local page shown from the server URL, offline") << false << 2 << true << local << ConnectPage << true << -1 << 2 << true;
    QTest::newRow("local page from a local page") << false << 4 << false << local << QString() << false << -1 << 4 << false;
}

void tst_CDynamicPage::serverBoundNavigation()
{
    QFETCH(bool, online);
    QFETCH(int, stage);
    QFETCH(bool, shownIsServer);
    QFETCH(QString, url);
    QFETCH(QString, expectedPage);
    QFETCH(bool, expectedCancel);
    QFETCH(int, expectedResult);
    QFETCH(int, expectedStage);
    QFETCH(bool, connectHandler);

    WizardFixture w(-1);
    w.setOnline(online);
    auto* handler = new CDynamicPage;
    w.dialog->setCurrentPage(handler);
    auto* content = new FakeContent;
    content->elements << oploFormName;
    // A passive page serves as the starting point because loading it does not navigate or finish
    // the dialog.
    content->texts = {{DynamicField, szTRUE}, {PageTypeField, szPassive}};
    w.load(handler, shownIsServer ? w.dialog->serverURL() : QStringLiteral("file:///res/Webdepot/") + ConnectTransferPage,
           content);
    // What the load left behind is cleared, and the stage is set after it, since loading a passive
    // page can set the stage to 2 by itself.
    w.browser->navigated.clear();
    w.data->m_nProcessStage = stage;
    w.data->m_nEmailStatus = 2;
    // Started before the navigation, so that HasTimeout being false in the offline rows is a
    // result of the move to the connect page.
    w.dialog->StartTimeoutMonitor();

    QSignalSpy finished(w.dialog.get(), &QDialog::finished);
    bool cancel = false;
    handler->processBeforeNavigate(url, cancel);
    QCOMPARE(cancel, expectedCancel);
    QCOMPARE(w.lastPage(), expectedPage);
    QCOMPARE(finished.isEmpty() ? -1 : finished.first().first().toInt(), expectedResult);
    QCOMPARE(w.data->m_nProcessStage, expectedStage);
    // Only the offline case names a successor; otherwise this handler stays.
    QCOMPARE(dynamic_cast<CConnectPage*>(handler->getNextPage()) != nullptr, connectHandler);
    QCOMPARE(handler->getNextPage() != nullptr, connectHandler);
    if (connectHandler)
        QVERIFY(!w.dialog->HasTimeout());
    if (stage == 6 && online)
        QCOMPARE(w.data->m_nEmailStatus, 0);
}

// The ending page starts a delayed redirect when the browser is about to open the server's
// address. With a query added the address does not match and no timer is created, while the same
// address in capitals matches.
void tst_CDynamicPage::endingTimer()
{
    WizardFixture w(6);
    auto* handler = new CEndingPage;
    handler->setPortalWnd(w.dialog.get());
    w.dialog->setCurrentPage(handler);
    bool cancel = false;
    const QString server = w.dialog->serverURL();

    handler->processBeforeNavigate(server + QStringLiteral("?x=1"), cancel);
    QVERIFY(!handler->redirectTimer());
    handler->processBeforeNavigate(server.toUpper(), cancel);
    QVERIFY(!cancel);
    QVERIFY(handler->redirectTimer() && handler->redirectTimer()->isActive());
    // A second match while the timer is running must not navigate at once.
    handler->processBeforeNavigate(server, cancel);
    QVERIFY(w.browser->navigated.isEmpty());
    // Waits up to five seconds with the event loop running, which the timer needs in order to
    // fire. Afterwards it must be idle, so the redirect does not repeat.
    QTRY_COMPARE_WITH_TIMEOUT(w.browser->navigated.size(), 1, 5000);
    QCOMPARE(w.lastPage(), EndingPage);
    QVERIFY(!handler->redirectTimer()->isActive());
}

void tst_CDynamicPage::endPageLoad()
{
    WizardFixture w(6);
    auto* handler = new CEndingPage;
    w.dialog->setCurrentPage(handler);
    const QString info = w.data->m_szRegDataPath + w.utilities->GetRegInfoHTML();
    const QString mail = w.data->m_szRegDataPath + w.utilities->GetRegEmailXML();
    // The same handler is loaded twice, with both files removed before each load, so the second
    // load has to write them again and cannot rely on work done by the first.
    for (int load = 0; load < 2; ++load) {
        QFile::remove(info);
        QFile::remove(mail);
        auto* content = new FakeContent;
        content->title = QStringLiteral("Done");
        content->texts[CountryLongField] = QStringLiteral("Canada");
        w.load(handler, QStringLiteral("file:///res/Webdepot/") + EndingPage, content);
        QVERIFY(QFileInfo::exists(info));
        QVERIFY(QFileInfo::exists(mail));
    }
    QVERIFY(w.dialog->windowTitle().endsWith(QStringLiteral(" - Done")));
    QCOMPARE(w.data->countrylong, QStringLiteral("Canada"));
}

// A field missing from the page keeps the stored value, while a field that is present but empty
// clears it: the long country name stays Japan, but the call text goes from old to empty. The
// state label loses its last colon and what follows, not the colon inside.
void tst_CDynamicPage::processEndingKeepsMissingFields()
{
    WizardFixture w(-1);
    w.data->countrylong = QStringLiteral("Japan");
    w.data->formEmailData = QStringLiteral("centre@example.com");
    w.data->m_bHasZipPostal = false;
    FakeContent page;
    page.texts = {{formWebDataField, QStringLiteral("www.centre.example")},
                   {formStPrRegDataField, QStringLiteral("State: extra:")},
                   {formCallDataField, QString()}};
    w.data->formCallData = QStringLiteral("old");
    CExplorerHandler::processEnding(w.dialog.get(), &page);
    QCOMPARE(w.data->countrylong, QStringLiteral("Japan"));
    QCOMPARE(w.data->formEmailData, QStringLiteral("centre@example.com"));
    QCOMPARE(w.data->formWebData, QStringLiteral("www.centre.example"));
    QCOMPARE(w.data->formStPrRegData, QStringLiteral("State: extra"));
    QCOMPARE(w.data->formCallData, QString());
    QCOMPARE(w.data->m_bHasZipPostal, false);
}

void tst_CDynamicPage::processEndingStateLabelAndPostalFlag_data()
{
    QTest::addColumn<QString>("label");     // null: the page has no such field
    QTest::addColumn<QString>("postal");    // null: the page has no such field
    QTest::addColumn<QString>("expectedLabel");
    QTest::addColumn<bool>("expectedPostal");

    const QString absent;
    // The stored label has a colon of its own. If the cut were applied to it when the page has no
    // label field, it would shrink to Region.
    const QString stored = QStringLiteral("Region: State");
    QTest::newRow("no label field keeps the stored label whole") << absent << absent << stored << false;
    QTest::newRow("label cut at its last colon") << "State: extra:" << absent << "State: extra" << false;
    QTest::newRow("label without colon") << "Prefecture" << absent << "Prefecture" << false;
    // A "" literal arrives in the QString column as an empty but non-null string, so isNull()
    // still tells an empty field from an absent one.
    QTest::newRow("empty label field") << "" << absent << "" << false;
    QTest::newRow("postal field FALSE in capitals") << absent << "FALSE" << stored << false;
    // Only the word false turns the flag off in these rows; other text, even none at all, turns it
    // on.
    QTest::newRow("postal field no") << absent << "no" << stored << true;
    QTest::newRow("postal field empty") << absent << "" << stored << true;
}

void tst_CDynamicPage::processEndingStateLabelAndPostalFlag()
{
    QFETCH(QString, label);
    QFETCH(QString, postal);
    QFETCH(QString, expectedLabel);
    QFETCH(bool, expectedPostal);

    WizardFixture w(6);
    w.data->formStPrRegData = QStringLiteral("Region: State");
    w.data->m_bHasZipPostal = false;
    FakeContent page;
    if (!label.isNull())
        page.texts[formStPrRegDataField] = label;
    if (!postal.isNull())
        page.texts[formHasZipPostalField] = postal;
    // The second pass works on data the first has already changed and must give the same result,
    // so nothing may be cut or flipped twice.
    for (int load = 0; load < 2; ++load) {
        CExplorerHandler::processEnding(w.dialog.get(), &page);
        QCOMPARE(w.data->formStPrRegData, expectedLabel);
        QCOMPARE(w.data->m_bHasZipPostal, expectedPostal);
    }
}

// The dialog is a widget and needs the QApplication that QTEST_MAIN sets up when Qt Widgets is in
// use.
QTEST_MAIN(tst_CDynamicPage)
#include "tst_CDynamicPage.moc"
