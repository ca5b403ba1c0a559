/*
 * Checks the country page: how stored choices are shown on load, and how the page is read when the
 * user moves on to the user information page. That link first copies the registration centre's
 * texts, then the country; without a real country it is refused with a message box and the user
 * stays. Other links read nothing and lead to their own successors. Conversions of single values,
 * such as the state label and the zip flag, have tables of their own.
 */
#include "HandlerFixture.h"
#include "TestEnvironment.h"

#include "pages/CBeginVoluntaryPage.h"
#include "pages/CConnectPage.h"
#include "pages/CCountryPage.h"
#include "pages/CKTProcessingErrorPage.h"
#include "pages/CRegistrationCentre.h"
#include "pages/CUserInfoPage.h"

#include <QtTest>

static TestEnvironment s_environment;

namespace {

// The argument is an index into the options below: 0 is the prompt, 1 the United States, 2 Japan,
// 3 the separator with an empty value, and -1 means nothing is selected.
FakeContent* countryPage(int selected)
{
    auto* page = new FakeContent;
    page->addSelect("country", {{"select", "Choose a country"}, {"US", "United States"}, {"JP", "Japan"}, {"", "-----"}},
                    selected);
    // No button is checked, so tests that care about the customer type have to supply the choice
    // themselves.
    page->addChoices("customertype", {"c", "i"});
    page->texts = {{"formWebData", "https://reg.example/"}, {"formEmailData", "reg@example.com"},
                   {"formFaxData", "555"}, {"formMailData", "PO Box 1"}, {"formMailDataRegister", "PO Box 2"},
                   {"formCallData", "555-1000"}, {"formStPrRegData", "State:"}, {"formHasZipPostalField", "true"}};
    return page;
}

} // namespace

class tst_CCountryPage : public QObject
{
    Q_OBJECT

private slots:
    void noCountryIsRefused_data();
    void noCountryIsRefused();
    void chosenCountryLeadsOn();
    void customerType_data();
    void customerType();
    void stateLabel_data();
    void stateLabel();
    void zipPostalFlag_data();
    void zipPostalFlag();
    void loadSelectsStoredChoices_data();
    void loadSelectsStoredChoices();
    void otherLinksReadNothing_data();
    void otherLinksReadNothing();
};

void tst_CCountryPage::noCountryIsRefused_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("stored");
    // The value read is stored even when it is refused: the prompt leaves "select" in country,
    // while the other two rows leave it empty.
    QTest::newRow("prompt option") << 0 << "select";
    QTest::newRow("empty option") << 3 << "";
    QTest::newRow("nothing selected") << -1 << "";
}

void tst_CCountryPage::noCountryIsRefused()
{
    QFETCH(int, selected);
    QFETCH(QString, stored);
    HandlerFixture f;
    // Country and long name are treated differently on a refusal: country is overwritten, but
    // countrylong must keep this earlier text.
    f.data()->countrylong = "Earlier";
    auto* handler = f.install<CCountryPage>(countryPage(selected));
    // Created before the call, because the message box appears while processBeforeNavigate() is
    // still running.
    MessageBoxAnswerer boxes;
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(UserInfoPage), cancel);
    QVERIFY(cancel);
    QVERIFY(!handler->getNextPage());
    // Comparing with a one-element list also proves that exactly one box was shown.
    QCOMPARE(boxes.texts, QStringList{"Please enter information in the required fields:\n\n    Select country\n"});
    QCOMPARE(boxes.titles, QStringList{"Norvex Licensing"});
    QCOMPARE(f.data()->country, stored);
    QCOMPARE(f.data()->countrylong, QStringLiteral("Earlier"));
    // What was read before the refusal stays.
    QCOMPARE(f.data()->formEmailData, QStringLiteral("reg@example.com"));
    QCOMPARE(f.data()->formStPrRegData, QStringLiteral("State"));
}

void tst_CCountryPage::chosenCountryLeadsOn()
{
    HandlerFixture f;
    // Index 2 is Japan, so the value "JP" goes to country and the visible text "Japan" to
    // countrylong.
    auto* handler = f.install<CCountryPage>(countryPage(2));
    bool cancel = false;
    // Small letters, so the link must be recognised whatever the case of the page name.
    handler->processBeforeNavigate(HandlerFixture::localUrl("ktuserinfo.html"), cancel);
    QVERIFY(!cancel);
    QVERIFY(successorAs<CUserInfoPage>(handler));
    QCOMPARE(f.data()->country, QStringLiteral("JP"));
    QCOMPARE(f.data()->countrylong, QStringLiteral("Japan"));
    QCOMPARE(f.data()->formWebData, QStringLiteral("https://reg.example/"));
    QCOMPARE(f.data()->formMailDataRegister, QStringLiteral("PO Box 2"));
    QCOMPARE(f.data()->formCallData, QStringLiteral("555-1000"));
    QVERIFY(f.data()->m_bHasZipPostal);
}

void tst_CCountryPage::customerType_data()
{
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    // The checked value is lowered before it is stored: "I" replaces "c" as "i". With nothing
    // checked, the type already stored stays.
    QTest::newRow("individual in capitals") << "I" << "c" << "i";
    QTest::newRow("company") << "c" << "i" << "c";
    QTest::newRow("none chosen keeps the stored type") << "" << "i" << "i";
}

void tst_CCountryPage::customerType()
{
    QFETCH(QString, checked);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    HandlerFixture f;
    f.data()->customertype = stored;
    // A real country is selected, so that the refusal does not get in the way of what is being
    // tested.
    FakeContent* page = countryPage(1);
    page->addChoices("customertype", {"c", "I"}, checked);
    auto* handler = f.install<CCountryPage>(page);
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(UserInfoPage), cancel);
    QCOMPARE(f.data()->customertype, expected);
}

void tst_CCountryPage::stateLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("colon") << "Prefecture:" << "Prefecture";
    // The text is cut at the last colon, dropping what follows: "State: or: Province" becomes
    // "State: or". Without a colon it is returned unchanged.
    QTest::newRow("two colons") << "State: or: Province" << "State: or";
    QTest::newRow("no colon") << "Region" << "Region";
    QTest::newRow("empty") << "" << "";
}

void tst_CCountryPage::stateLabel()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Called directly as a static function, so no page or dialog is needed.
    QCOMPARE(CRegistrationCentre::StateLabel(text), expected);
}

void tst_CCountryPage::zipPostalFlag_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("FALSE") << "FALSE" << false;
    QTest::newRow("false") << "false" << false;
    // Nothing but the word false, in either case, switches the flag off. "no", "0" and an empty
    // text all count as true.
    QTest::newRow("no") << "no" << true;
    QTest::newRow("0") << "0" << true;
    QTest::newRow("empty") << "" << true;
}

void tst_CCountryPage::zipPostalFlag()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    HandlerFixture f;
    // Preset to the opposite of the expected value, so a handler that never wrote the flag would
    // fail.
    f.data()->m_bHasZipPostal = !expected;
    FakeContent* page = countryPage(1);
    page->texts["formHasZipPostalField"] = text;
    auto* handler = f.install<CCountryPage>(page);
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(UserInfoPage), cancel);
    QCOMPARE(f.data()->m_bHasZipPostal, expected);
}

void tst_CCountryPage::loadSelectsStoredChoices_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("listValue");
    QTest::addColumn<QString>("radio");
    // The list uses "1" for an individual and "0" for a company, the buttons use "i" and "c". With
    // no stored type, both forms fall back to company.
    QTest::newRow("individual") << "i" << "1" << "i";
    QTest::newRow("company") << "c" << "0" << "c";
    QTest::newRow("none") << "" << "0" << "c";
}

void tst_CCountryPage::loadSelectsStoredChoices()
{
    QFETCH(QString, type);
    QFETCH(QString, listValue);
    QFETCH(QString, radio);
    // The customer type may be offered as a list or as radio buttons, and the handler must cope
    // with both. For "i", the list pass expects "1" and the button pass "i".
    for (bool asList : {true, false}) {
        HandlerFixture f;
        f.data()->country = "JP";
        f.data()->customertype = type;
        // The prompt is selected at first, so finding "JP" afterwards shows that the load made the
        // selection.
        FakeContent* page = countryPage(0);
        page->title = "Country";
        if (asList)
            page->addSelect("customertype", {{"0", "Company"}, {"1", "Individual"}});
        f.install<CCountryPage>(page)->processDocComplete(QString());
        QCOMPARE(page->selectedValue("country"), QStringLiteral("JP"));
        QCOMPARE(asList ? page->selectedValue("customertype") : page->checkedValues("customertype"),
                 asList ? listValue : radio);
        QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Norvex Licensing - Country"));
    }
}

void tst_CCountryPage::otherLinksReadNothing_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("successor");
    // These links are followed with the prompt still selected, which the user information link
    // would refuse. They must pass without reading the form.
    QTest::newRow("voluntary start") << BeginVoluntaryPage << "voluntary";
    QTest::newRow("connect") << ConnectPage << "connect";
    QTest::newRow("processing error") << KTProcessingError << "processing error";
    QTest::newRow("other") << ConfirmInfoPage << "";
}

void tst_CCountryPage::otherLinksReadNothing()
{
    QFETCH(QString, page);
    QFETCH(QString, successor);
    HandlerFixture f;
    auto* handler = f.install<CCountryPage>(countryPage(0));
    bool cancel = false;
    handler->processBeforeNavigate(HandlerFixture::localUrl(page), cancel);
    QVERIFY(!cancel);
    // The fixture page does hold a country value and an address, so empty data proves that nothing
    // was copied from it.
    QCOMPARE(f.data()->country, QString());
    QCOMPARE(f.data()->formEmailData, QString());
    QCOMPARE(bool(successorAs<CBeginVoluntaryPage>(handler)), successor == "voluntary");
    QCOMPARE(bool(successorAs<CConnectPage>(handler)), successor == "connect");
    QCOMPARE(bool(successorAs<CKTProcessingErrorPage>(handler)), successor == "processing error");
    // An empty successor name must mean no next page at all, not merely one of a type missing from
    // the three casts above.
    QCOMPARE(handler->getNextPage() == nullptr, successor.isEmpty());
}

QTEST_MAIN(tst_CCountryPage)
#include "tst_CCountryPage.moc"
