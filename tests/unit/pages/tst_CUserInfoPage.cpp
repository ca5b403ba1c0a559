#include "HandlerFixture.h"
#include "TestEnvironment.h"

#include "pages/CConfirmInfoPage.h"
#include "pages/CCountryPage.h"
#include "pages/CUserInfoPage.h"

#include <QFileInfo>
#include <QtTest>

static TestEnvironment s_environment;

namespace {

FakeContent* validPage()
{
    auto* page = new FakeContent;
    page->title = "Your details";
    page->texts = {{"comp", "Acme Inc"}, {"dept", ""}, {"add1", "1 Main Street"}, {"add2", ""}, {"add3", ""},
                   {"city", "Springfield"}, {"zip", "12345"}, {"fname", "John"}, {"lname", "Smith"},
                   {"email", "john@example.com"}, {"phonearea", ""}, {"phonenumber", ""}, {"phoneext", ""},
                   {"faxarea", ""}, {"faxnumber", ""}, {"faxext", ""}, {"fname1", ""}, {"lname1", ""},
                   {"compkat", ""}};
    page->addSelect("state", {{"select", "Select a state"}, {"CA", "California"}}, 1);
    page->addSelect("sal", {{"", "Choose"}, {"mr", "Mr."}}, 0);
    page->addSelect("appusage", {{"00", "No answer"}, {"01", "Design"}}, 0);
    page->addChoices("mq1", {"1"});
    return page;
}

} // namespace

class tst_CUserInfoPage : public QObject
{
    Q_OBJECT

private slots:
    void loadFillsTheForm();
    void validDetailsWriteTheDocuments_data();
    void validDetailsWriteTheDocuments();
    void invalidDetailsShowTheMessage_data();
    void invalidDetailsShowTheMessage();
    void backLinkKeepsNothing();
    void gatherersUseTheStoredCountry();
};

void tst_CUserInfoPage::loadFillsTheForm()
{
    HandlerFixture f;
    FakeContent* page = validPage();
    for (auto it = page->texts.begin(); it != page->texts.end(); ++it)
        it.value().clear();
    f.utilities()->m_szUserCompany = "Host Company";
    f.data()->country = "US";
    f.data()->dept = "Research";
    f.data()->m_szConnectFailPage = ConfirmInfoPage;
    f.install<CUserInfoPage>(page)->processDocComplete(QString());
    QCOMPARE(page->texts["comp"], QStringLiteral("Host Company"));
    QCOMPARE(page->texts["dept"], QStringLiteral("Research"));
    QCOMPARE(f.data()->m_szConnectFailPage, QString());
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Norvex Licensing - Your details"));
}

void tst_CUserInfoPage::validDetailsWriteTheDocuments_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("connectFailPage");
    QTest::newRow("online") << true << "";
    QTest::newRow("offline") << false << "KTConfirm.html";
}

void tst_CUserInfoPage::validDetailsWriteTheDocuments()
{
    QFETCH(bool, online);
    QFETCH(QString, connectFailPage);
    HandlerFixture f;
    f.setOnline(online);
    f.data()->country = "US";
    f.data()->customertype = "c";
    f.data()->m_szConnectFailPage = "old";
    QFile::remove(f.varFile());
    auto* handler = f.install<CUserInfoPage>(validPage());
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(ConfirmInfoPage), cancel);
    QVERIFY(!cancel);
    QVERIFY(successorAs<CConfirmInfoPage>(handler));
    QCOMPARE(f.data()->m_szConnectFailPage, connectFailPage);
    QVERIFY(QFileInfo::exists(f.varFile()));
    QVERIFY(QFileInfo::exists(f.regDataPath() + f.utilities()->GetRegEmailXML()));
    QVERIFY(QFileInfo::exists(f.regDataPath() + f.utilities()->GetRegInfoHTML()));
}

void tst_CUserInfoPage::invalidDetailsShowTheMessage_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("message");

    const QString missing = "Please enter information in the required fields:\n\n";
    const QString invalid = "Field contains invalid character(s) or is not formatted correctly:\n\n";
    const QString contact = "You must enter at least one of the following:\n\tEmail\n\tTelephone\n\tFax\n\n";
    QTest::newRow("individual, first name missing, telephone refused")
        << "US" << "i" << QStringList{"fname=", "email=", "phonearea=12", "phonenumber=5551234"}
        << missing + "    First name\n\n" + invalid + "    Telephone\n\n" + contact;
    QTest::newRow("company, company address and city missing")
        << "DE" << "c" << QStringList{"comp=", "add1=", "city="}
        << missing + "    Company name\n    Street address\n    City\n";
    QTest::newRow("individual with a refused department")
        << "US" << "i" << QStringList{"dept=42"} << invalid + "    Department\n";
    QTest::newRow("japan in small letters, kana names missing")
        << "jp" << "i"
        << QStringList{QString::fromUtf8("fname=山田"), QString::fromUtf8("fname1=太郎"), QString::fromUtf8("add1=千代田区"),
                       "add2=1-2-3", QString::fromUtf8("city=東京都"), "zip=100-0001", "lname="}
        << missing + "    Last name (Zenkaku Kana)\n    First name (Zenkaku Kana)\n";
}

void tst_CUserInfoPage::invalidDetailsShowTheMessage()
{
    QFETCH(QString, country);
    QFETCH(QString, type);
    QFETCH(QStringList, changes);
    QFETCH(QString, message);
    HandlerFixture f;
    f.data()->country = country;
    f.data()->customertype = type;
    f.data()->m_szConnectFailPage = "kept";
    FakeContent* page = validPage();
    for (const QString& change : changes)
        page->texts[change.section('=', 0, 0)] = change.section('=', 1);
    auto* handler = f.install<CUserInfoPage>(page);
    MessageBoxAnswerer boxes;
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(ConfirmInfoPage), cancel);
    QVERIFY(cancel);
    QVERIFY(!handler->getNextPage());
    QCOMPARE(boxes.texts, QStringList{message});
    QCOMPARE(boxes.titles, QStringList{"Norvex Licensing"});
    QCOMPARE(f.data()->m_szConnectFailPage, QStringLiteral("kept"));
    QVERIFY(!QFileInfo::exists(f.regDataPath() + f.utilities()->GetRegEmailXML()));
    QVERIFY(!QFileInfo::exists(f.regDataPath() + f.utilities()->GetRegInfoHTML()));
}

void tst_CUserInfoPage::backLinkKeepsNothing()
{
    HandlerFixture f;
    auto* handler = f.install<CUserInfoPage>(validPage());
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(CountryPage), cancel);
    QVERIFY(!cancel);
    QVERIFY(successorAs<CCountryPage>(handler));
    QCOMPARE(f.data()->comp, QString());
    QCOMPARE(f.data()->fname, QString());
}

void tst_CUserInfoPage::gatherersUseTheStoredCountry()
{
    HandlerFixture f;
    f.data()->formStPrRegData = "Prefecture";
    auto* handler = f.install<CUserInfoPage>(new FakeContent);
    QString text;
    f.data()->country = "jp";
    handler->GatherAddressErrorMessages(text, 0x2 | 0x40, 0, true);
    handler->GatherCompanyNameErrorMessages(text, 0x1, true);
    QCOMPARE(text, QStringLiteral("    Prefecture\n    Town\n    Company name (Kanji)\n"));
    text.clear();
    f.data()->country = "FR";
    handler->GatherNameErrorMessages(text, 0x10, true);
    handler->GatherDeptErrorMessages(text, 0x01, false);
    handler->GatherEmailPhoneFaxErrorMessages(text, 0x4000000, false);
    QCOMPARE(text, QStringLiteral("    First name\n    Department\n    Fax\n"));
}

QTEST_MAIN(tst_CUserInfoPage)
#include "tst_CUserInfoPage.moc"
