/*
 * Drives a registration wizard end to end through its local pages and checks what the user sees
 * and what is left on disk or handed to desktop tools. A test prepares stored data through an
 * E2ECase, then passes WizardDriver::run a lambda that plays the user and ends by leaving through
 * the quit page or button. After run returns, the test checks its result, the message boxes, the
 * written documents and the recorded tool calls. The page steps build on each other: chooseCountry
 * leads to the customer details, and reachConfirmation goes on from there to the confirmation
 * page.
 */
#include "E2ECase.h"
#include "E2EMain.h"
#include "WizardDriver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <signal.h>

using Entry = WizardDriver::Entry;
using Fields = QMap<QString, QString>;

namespace {
// The expected box text is built from these blocks in a fixed order: missing fields, then refused
// fields, then the contact hint. Labels are indented by four spaces and end in a newline; a second
// newline follows the last label when another block comes after it.
const QString kMissing = QStringLiteral("Please enter information in the required fields:\n\n");
const QString kInvalid = QStringLiteral("Field contains invalid character(s) or is not formatted correctly:\n\n");
const QString kEmail = QStringLiteral("Invalid Email address - do not include spaces or commas.  Example: name@example.com\n");
const QString kContact = QStringLiteral("You must enter at least one of the following:\n\tEmail\n\tTelephone\n\tFax\n\n");

// Baseline answers that pass the page's checks, so a row that changes one value gets a message
// about that value alone. Both the e-mail and the telephone are filled in, which means the contact
// rule is met unless a row breaks one of them.
Fields validUnitedStates()
{
    return {{QStringLiteral("comp"), QStringLiteral("Smith & Sons")},
            {QStringLiteral("dept"), QStringLiteral("Research")},
            {QStringLiteral("add1"), QStringLiteral("1 Main Street")},
            {QStringLiteral("city"), QStringLiteral("Springfield")},
            {QStringLiteral("state"), QStringLiteral("IL")},
            {QStringLiteral("zip"), QStringLiteral("62701")},
            {QStringLiteral("fname"), QStringLiteral("John")},
            {QStringLiteral("lname"), QStringLiteral("Smith")},
            {QStringLiteral("email"), QStringLiteral("john@example.com")},
            {QStringLiteral("phonearea"), QStringLiteral("217")},
            {QStringLiteral("phonenumber"), QStringLiteral("5550100")}};
}

// On the Japanese form the two name pairs mean something different: fname and fname1 hold the
// family and given name in Kanji, while lname and lname1 hold the same two in Kana. In the same
// way compkat repeats the company name in Kana, and the street address and building are split over
// add1 to add3.
Fields validJapan()
{
    return {{QStringLiteral("comp"), QStringLiteral("\u682a\u5f0f\u4f1a\u793e\u5c71\u7530")},
            {QStringLiteral("compkat"), QStringLiteral("\u30ab\u30d6\u30b7\u30ad\u30ac\u30a4\u30b7\u30e3")},
            {QStringLiteral("dept"), QStringLiteral("\u958b\u767a\u90e8")},
            {QStringLiteral("add1"), QStringLiteral("\u4e38\u306e\u5185")},
            {QStringLiteral("add2"), QStringLiteral("1-2-3")},
            {QStringLiteral("add3"), QStringLiteral("\u5c71\u7530\u30d3\u30eb")},
            {QStringLiteral("city"), QStringLiteral("\u5343\u4ee3\u7530\u533a")},
            {QStringLiteral("state"), QStringLiteral("13")},
            {QStringLiteral("zip"), QStringLiteral("100-0005")},
            {QStringLiteral("fname"), QStringLiteral("\u5c71\u7530")},
            {QStringLiteral("fname1"), QStringLiteral("\u592a\u90ce")},
            {QStringLiteral("lname"), QStringLiteral("\u30e4\u30de\u30c0")},
            {QStringLiteral("lname1"), QStringLiteral("\u30bf\u30ed\u30a6")},
            {QStringLiteral("email"), QStringLiteral("taro@example.jp")},
            {QStringLiteral("phonearea"), QStringLiteral("03")},
            {QStringLiteral("phonenumber"), QStringLiteral("5555-0100")}};
}

// Takes base by value, so the caller's map stays as it was. A change replaces the entry with the
// same key or adds a new one: with(us, {zip: "1234"}) keeps the other ten answers and swaps the
// postal code.
Fields with(Fields base, const Fields& changes)
{
    // An empty value is inserted like any other and does not remove the key, so the field is still
    // typed into, as empty, and later read back.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

// From the country page (shown first) to the customer-details page.
bool chooseCountry(WizardDriver& d, const QString& country, const QString& customerType)
{
    // Arrival is checked first because the fields below exist on the country page; a failed wait
    // makes the whole helper return false.
    if (!d.waitForPage(QStringLiteral("KTCountryPage.html")))
        return false;
    // The count is read before the click so that the wait below looks for a load that happens
    // after it.
    const int loads = d.loadCount();
    // The steps are chained with &&, so the first one that fails stops the rest and the caller can
    // print d.describe() for the page it got stuck on.
    return d.setField(QStringLiteral("country"), country)
        && d.setChecked(QStringLiteral("customertype"), customerType, true) && d.click(QStringLiteral("ktnext"))
        && d.waitForPage(QStringLiteral("KTUserInfo.html"), loads);
}

// The run opens on the country page with its handler.
void startOnCountryPage(E2ECase& c)
{
    // Has to be called before run, since the wizard's starting page is chosen from this stored
    // value.
    c.fixture().writeRegData(c.record(), {{QStringLiteral("displaythispageonly"), QStringLiteral("KTCountryPage.html")}});
}

}

class tst_LocalPath : public QObject
{
    Q_OBJECT

private slots:
    void countryPageRefusesPrompt();
    void userInfoMessages_data();
    void userInfoMessages();
    void validDetailsWriteDocuments();
    void japaneseDetailsAreAccepted();
    void sendMailHandsOverDocument();
    void failingMailProgramSetsStatus_data();
    void failingMailProgramSetsStatus();
    void mailProgramThatStaysOpenHasTheMessage();
    void editKeepsEveryAnswer();
    void contactPageOpensDesktop();
    void printGoesToPrintSystem();
};

// Goes through the voluntary start page instead of startOnCountryPage, because the link from there
// to the country page is part of what is tested.
void tst_LocalPath::countryPageRefusesPrompt()
{
    E2ECase c;
    // Only the address is stored here. Name and company come from the record itself, so the later
    // checks on the details page cover both sources of prefilled answers.
    c.fixture().writeRegData(c.record(), {{QStringLiteral("add1"), QStringLiteral("7 Stored Road")},
                                          {QStringLiteral("city"), QStringLiteral("Storedville")}});
    WizardDriver d;
    // A failed QVERIFY or QCOMPARE returns from the lambda, not from the test, so the statements
    // after run are still reached.
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY(d.waitForPage(QStringLiteral("KTRegVol.html")));
        QVERIFY(d.click(QStringLiteral("ktlocal")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTCountryPage.html")), qPrintable(d.describe()));
        // The untouched list has the value "select", a placeholder that must not be taken for a
        // country.
        QCOMPARE(d.field(QStringLiteral("country")), QStringLiteral("select"));
        QVERIFY(d.click(QStringLiteral("ktnext")));
        QVERIFY(d.waitForMessageBox(1));
        // A wait that is expected to fail: it gives a wrong navigation time to happen before the
        // page name is checked, and it uses up its full limit when the test passes.
        QVERIFY(!d.waitForPage(QStringLiteral("KTUserInfo.html"), -1, 1500));
        QCOMPARE(d.page(), QStringLiteral("KTCountryPage.html"));
        // An empty value counts as no country too.
        QVERIFY(d.js(QStringLiteral("(function () { var o = document.createElement('option'); o.value = '';"
                                    " o.textContent = 'none'; document.forms.KTForm.country.appendChild(o);"
                                    " document.forms.KTForm.country.value = ''; return true; })()")).toBool());
        QVERIFY(d.click(QStringLiteral("ktnext")));
        // The number is the total since the run began, so the second refusal is waited for as 2.
        QVERIFY(d.waitForMessageBox(2));
        QCOMPARE(d.page(), QStringLiteral("KTCountryPage.html"));
        // After two refusals the same page must still accept a real country and move on.
        QVERIFY(chooseCountry(d, QStringLiteral("US"), QStringLiteral("c")));
        QCOMPARE(d.field(QStringLiteral("fname")), c.record().firstName());
        QCOMPARE(d.field(QStringLiteral("lname")), c.record().lastName());
        QCOMPARE(d.field(QStringLiteral("comp")), c.record().company());
        QCOMPARE(d.field(QStringLiteral("add1")), QStringLiteral("7 Stored Road"));
        QCOMPARE(d.field(QStringLiteral("city")), QStringLiteral("Storedville"));
        QVERIFY(d.followLink(QStringLiteral("KTQuit.html")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    QCOMPARE(d.messageBoxes().size(), 2);
    // Both refusals, for the placeholder and for the empty value, have to give the same text, icon
    // and title.
    for (const auto& box : d.messageBoxes()) {
        QCOMPARE(box.text, kMissing + QStringLiteral("    Select country\n"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Norvex Licensing"));
    }
}

// Rows give a country, a customer type, the answers to type and the complete expected message. The
// message is compared as a whole, so a label too many, a label missing or a different order fails
// the row.
void tst_LocalPath::userInfoMessages_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("customerType");
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QString>("message");

    // For individuals the company answers are dropped before typing. With the first name and
    // e-mail empty and a five-digit telephone number refused, no usable contact is left, so three
    // blocks follow each other: missing, invalid, contact.
    const Fields us = validUnitedStates();
    QTest::newRow("individual: first name missing, telephone refused")
        << "US" << "i"
        << with(us, {{QStringLiteral("fname"), QString()}, {QStringLiteral("email"), QString()},
                     {QStringLiteral("phonenumber"), QStringLiteral("55501")}})
        << kMissing + QStringLiteral("    First name\n\n") + kInvalid + QStringLiteral("    Telephone\n\n") + kContact;
    // For the state list "select" counts as missing, just as it does for the country. E-mail and
    // telephone are still valid, so no contact hint is expected.
    QTest::newRow("company: company, street, city and state missing")
        << "US" << "c"
        << with(us, {{QStringLiteral("comp"), QString()}, {QStringLiteral("add1"), QString()},
                     {QStringLiteral("city"), QString()}, {QStringLiteral("state"), QStringLiteral("select")}})
        << kMissing + QStringLiteral("    Company name\n    Street address\n    City\n    State\n");
    // The telephone 217 5550100 is valid here, yet the contact hint still follows: a refused
    // e-mail is enough to bring it up. The refused address has its own sentence and is not listed
    // under the invalid fields.
    QTest::newRow("only the e-mail refused")
        << "US" << "c" << with(us, {{QStringLiteral("email"), QStringLiteral("john at example")}})
        << kEmail + QStringLiteral("\n") + kContact;
    // Four digits are refused where the baseline 62701 passes.
    QTest::newRow("US postal code refused")
        << "US" << "c" << with(us, {{QStringLiteral("zip"), QStringLiteral("1234")}})
        << kInvalid + QStringLiteral("    ZIP/Postal code\n");
    QTest::newRow("postal code missing with a state list")
        << "CA" << "c"
        << with(us, {{QStringLiteral("zip"), QString()}, {QStringLiteral("state"), QStringLiteral("ON")}})
        << kMissing + QStringLiteral("    ZIP/Postal code\n");
    // A refused third address line is reported under the label of the street address. The state is
    // emptied because the baseline's "IL" does not belong to this country.
    QTest::newRow("address line 3 refused")
        << "GB" << "c"
        << with(us, {{QStringLiteral("add3"), QStringLiteral("Suite <5>")}, {QStringLiteral("state"), QString()}})
        << kInvalid + QStringLiteral("    Street address\n");
    // The counterpart of the e-mail row: the e-mail is valid, but a refused telephone still brings
    // up the contact hint.
    QTest::newRow("North American area code too short")
        << "US" << "c" << with(us, {{QStringLiteral("phonearea"), QStringLiteral("12")}})
        << kInvalid + QStringLiteral("    Telephone\n\n") + kContact;
    // An area code of 217 with no number is a half-filled telephone, so it is reported as missing
    // rather than ignored as an empty optional field.
    QTest::newRow("area code without number")
        << "US" << "c"
        << with(us, {{QStringLiteral("phonenumber"), QString()}, {QStringLiteral("email"), QString()}})
        << kMissing + QStringLiteral("    Telephone\n\n") + kContact;
    // A first name made of blanks is listed as invalid, not as missing. A fax number without its
    // area code is missing information, and unlike a bad telephone it does not add the contact
    // hint. The missing block comes first although the fax is typed in a later field.
    QTest::newRow("names refused, fax incomplete")
        << "DE" << "c"
        << with(us, {{QStringLiteral("fname"), QStringLiteral("   ")}, {QStringLiteral("lname"), QStringLiteral("J$n")},
                     {QStringLiteral("faxnumber"), QStringLiteral("123")}, {QStringLiteral("state"), QString()}})
        << kMissing + QStringLiteral("    Fax\n\n") + kInvalid + QStringLiteral("    First name\n    Last name\n");
    // "1234567-" has the digits but a misplaced hyphen, whereas the baseline "100-0005" passes. An
    // empty fname1 is reported with its Kanji label.
    QTest::newRow("Japan: given name (Kanji) missing, postal code refused")
        << "JP" << "c"
        << with(validJapan(), {{QStringLiteral("fname1"), QString()}, {QStringLiteral("zip"), QStringLiteral("1234567-")}})
        << kMissing + QStringLiteral("    First name (Kanji)\n\n") + kInvalid + QStringLiteral("    ZIP/Postal code\n");
    // In Japan add2 is reported as the street address and add3 as the building, so the third line
    // has a label of its own here, unlike in the row for GB.
    QTest::newRow("Japan: company Kana, street and building missing")
        << "JP" << "c"
        << with(validJapan(), {{QStringLiteral("compkat"), QString()}, {QStringLiteral("add2"), QString()},
                               {QStringLiteral("add3"), QString()}})
        << kMissing + QStringLiteral("    Company name (Zenkaku Kana)\n    Street address\n"
                                     "    Building name (and Suite number)\n");
    // The building is required from companies only, so an empty add3 gives no line. Latin letters
    // in lname1 are refused because that field takes the Kana reading.
    QTest::newRow("Japan: individual without building")
        << "JP" << "i"
        << with(validJapan(), {{QStringLiteral("add3"), QString()}, {QStringLiteral("lname1"), QStringLiteral("taro")}})
        << kInvalid + QStringLiteral("    First name (Zenkaku Kana)\n");
}

// Types one row's answers, expects a single refusal and checks that the page stays open with the
// answers unchanged.
void tst_LocalPath::userInfoMessages()
{
    QFETCH(QString, country);
    QFETCH(QString, customerType);
    QFETCH(Fields, fields);
    QFETCH(QString, message);

    E2ECase c;
    startOnCountryPage(c);
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(chooseCountry(d, country, customerType), qPrintable(d.describe()));
        // The row's map is copied because the fields that this page does not use are taken out
        // before typing, and the loop that reads the answers back must go over the same reduced
        // set.
        Fields typed = fields;
        if (customerType == QLatin1String("i")) {
            typed.remove(QStringLiteral("comp"));
            typed.remove(QStringLiteral("compkat"));
        }
        // Whether there is a state field depends on the country chosen, so the page is asked
        // instead of keeping a list of countries here.
        if (!d.hasField(QStringLiteral("state")))
            typed.remove(QStringLiteral("state"));
        QVERIFY(d.setFields(typed));
        QVERIFY(d.click(QStringLiteral("ktnext")));
        QVERIFY(d.waitForMessageBox(1));
        QVERIFY(!d.waitForPage(QStringLiteral("KTConfirm.html"), -1, 1000));
        QCOMPARE(d.page(), QStringLiteral("KTUserInfo.html"));
        // A refused page must not clear or rewrite what was typed, including the values that
        // caused the refusal.
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            QCOMPARE(d.field(it.key()), it.value());
        QVERIFY(d.followLink(QStringLiteral("KTQuit.html")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    QCOMPARE(d.messageBoxes().size(), 1);
    // The text is checked after the wizard has closed; the size check before it makes at(0) valid
    // and proves that one click gave one box.
    QCOMPARE(d.messageBoxes().at(0).text, message);
    QCOMPARE(d.messageBoxes().at(0).icon, QMessageBox::Critical);
}

// Follows one set of answers full of special characters through the confirmation page, the
// registration data file, the e-mail XML and the information page, which escape text in different
// ways.
void tst_LocalPath::validDetailsWriteDocuments()
{
    // The values mix ampersands, both kinds of quotes, angle brackets, accented letters and
    // Japanese. "&amp Co" matters most: an HTML parser reads the reference even without its
    // semicolon, so text inserted unescaped would come back as "& Co".
    const Fields hostile = with(validUnitedStates(),
        {{QStringLiteral("comp"), QStringLiteral("Smith & Sons 'Ltd' \u00dcml\u00e4ut \u65e5\u672c")},
         {QStringLiteral("dept"), QStringLiteral("R&D / \"Labs\" <x>")},
         {QStringLiteral("add1"), QStringLiteral("1 Main Street & Co")},
         {QStringLiteral("add2"), QStringLiteral("Apt 'B' &amp Co")},
         {QStringLiteral("add3"), QStringLiteral("c/o O'Neil & Sons")},
         {QStringLiteral("city"), QStringLiteral("Spring-field & \u00c9t\u00e9")},
         {QStringLiteral("fname"), QStringLiteral("Jean-Luc &")},
         {QStringLiteral("lname"), QStringLiteral("O'Brien \u00dc")},
         {QStringLiteral("email"), QStringLiteral("jean.luc+reg@example.com")}});
    E2ECase c;
    startOnCountryPage(c);
    const QString folder = c.fixture().regDataFolder() + QLatin1Char('/');
    // Product code, release and locale joined without separators form the common start of both
    // document names.
    const QString base = c.record().productCode() + c.record().release() + c.record().locale();
    const QString emailXml = folder + base + QStringLiteral("RegEmail.xml");
    const QString regInfo = folder + base + QStringLiteral("RegInfo.html");
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(chooseCountry(d, QStringLiteral("US"), QStringLiteral("c")), qPrintable(d.describe()));
        QVERIFY(d.setFields(hostile));
        const int loads = d.loadCount();
        QVERIFY(d.click(QStringLiteral("ktnext")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTConfirm.html"), loads), qPrintable(d.describe()));
        QVERIFY(d.messageBoxes().isEmpty());
        QCOMPARE(d.elementText(QStringLiteral("kttype")), QStringLiteral("Company"));
        // textContent returns text after parsing. Had "<x>" in the department been inserted as
        // markup, it would have become an element and be absent from this string.
        QCOMPARE(d.js(QStringLiteral("document.querySelector('[data-kt-var=comp]').textContent")).toString(),
                 hostile.value(QStringLiteral("comp")));
        QCOMPARE(d.js(QStringLiteral("document.querySelector('[data-kt-var=dept]').textContent")).toString(),
                 hostile.value(QStringLiteral("dept")));
        // The date entry is used as the sign that the data file has been written; quitting is held
        // back until it is there.
        QVERIFY(d.waitFor([&] { return !c.fixture().regDataValue(c.record(), QStringLiteral("date")).isEmpty(); }));
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    QVERIFY(d.messageBoxes().isEmpty());

    // The registration data file keeps what was typed.
    for (const QString& key : {QStringLiteral("comp"), QStringLiteral("add1"), QStringLiteral("city"),
                               QStringLiteral("fname"), QStringLiteral("lname"), QStringLiteral("email")})
        QCOMPARE(c.fixture().regDataValue(c.record(), key), hostile.value(key));
    QCOMPARE(c.fixture().regDataValue(c.record(), QStringLiteral("country")), QStringLiteral("US"));
    QCOMPARE(c.fixture().regDataValue(c.record(), QStringLiteral("state")), QStringLiteral("IL"));

    // The e-mail document is valid against its own document type, and every text is the value.
    QVERIFY2(QFile::exists(emailXml), qPrintable(emailXml));
    KT_REQUIRE_PROGRAM(xmllint, "xmllint");
    QProcess lint;
    // --valid checks the document against the DTD it names, not just for well-formed XML, and
    // --noout keeps the parsed tree from being printed.
    lint.start(xmllint, {QStringLiteral("--valid"), QStringLiteral("--noout"), emailXml});
    QVERIFY(lint.waitForFinished(20000));
    QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());
    const auto elements = E2EFixture::xmlElements(emailXml);
    // "#error" cannot collide with a real element, as an XML name may not begin with that
    // character.
    QVERIFY2(!elements.contains(QStringLiteral("#error")), qPrintable(elements.value(QStringLiteral("#error"))));
    for (const QString& key : {QStringLiteral("comp"), QStringLiteral("dept"), QStringLiteral("add1"),
                               QStringLiteral("add2"), QStringLiteral("add3"), QStringLiteral("city"),
                               QStringLiteral("fname"), QStringLiteral("lname"), QStringLiteral("email"),
                               QStringLiteral("zip")})
        QCOMPARE(elements.value(key), hostile.value(key));
    QCOMPARE(elements.value(QStringLiteral("country")), QStringLiteral("US"));
    // Area code and number are joined by a hyphen: 217 and 5550100.
    QCOMPARE(elements.value(QStringLiteral("phone")), QStringLiteral("217-5550100"));

    // The information page: UTF-16 little-endian with one mark, one pair of markers.
    QFile info(regInfo);
    QVERIFY2(info.open(QIODevice::ReadOnly), qPrintable(regInfo));
    const QByteArray bytes = info.readAll();
    QVERIFY(bytes.startsWith("\xff\xfe"));
    // The two bytes of the mark are skipped and the rest is counted in 16-bit units, so 102 bytes
    // give a length of 50.
    const QString page = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                            (bytes.size() - 2) / 2);
    QVERIFY(!page.startsWith(QChar(0xfeff)));
    // Two pairs of markers would mean that the block between them was added a second time instead
    // of being placed once.
    QCOMPARE(page.count(QStringLiteral("<!--PREVINFO_START-->")), 1);
    QCOMPARE(page.count(QStringLiteral("<!--PREVINFO_END-->")), 1);
    // Here the page source itself is searched, so the ampersand is expected in its escaped form,
    // in contrast to the parsed text compared above.
    QVERIFY(page.contains(QStringLiteral("Smith &amp; Sons")));
}

// Checks that full Japanese answers pass without a message, and that the two-part names survive
// being joined for the confirmation page and split again for editing.
void tst_LocalPath::japaneseDetailsAreAccepted()
{
    E2ECase c;
    startOnCountryPage(c);
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(chooseCountry(d, QStringLiteral("JP"), QStringLiteral("c")), qPrintable(d.describe()));
        QVERIFY(d.hasField(QStringLiteral("fname1")));
        QVERIFY(d.setFields(validJapan()));
        const int loads = d.loadCount();
        QVERIFY(d.click(QStringLiteral("ktnext")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTConfirm.html"), loads), qPrintable(d.describe()));
        // Each pair is joined with one space, fname with fname1 and lname with lname1. That space
        // is also what the split after ktedit has to find again.
        QCOMPARE(d.pageVariable(QStringLiteral("fname")), QStringLiteral("\u5c71\u7530 \u592a\u90ce"));
        QCOMPARE(d.pageVariable(QStringLiteral("lname")), QStringLiteral("\u30e4\u30de\u30c0 \u30bf\u30ed\u30a6"));
        QCOMPARE(d.pageVariable(QStringLiteral("compkat")), validJapan().value(QStringLiteral("compkat")));
        // Editing splits the stored names into their two fields again.
        const int before = d.loadCount();
        QVERIFY(d.click(QStringLiteral("ktedit")));
        QVERIFY(d.waitForPage(QStringLiteral("KTUserInfo.html"), before));
        QCOMPARE(d.field(QStringLiteral("fname")), QStringLiteral("\u5c71\u7530"));
        QCOMPARE(d.field(QStringLiteral("fname1")), QStringLiteral("\u592a\u90ce"));
        QCOMPARE(d.field(QStringLiteral("lname1")), QStringLiteral("\u30bf\u30ed\u30a6"));
        QVERIFY(d.followLink(QStringLiteral("KTQuit.html")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    QVERIFY(d.messageBoxes().isEmpty());
    QCOMPARE(c.fixture().regDataValue(c.record(), QStringLiteral("country")), QStringLiteral("JP"));
}

namespace {
// Country page, valid US details, confirmation page.
bool reachConfirmation(WizardDriver& d)
{
    if (!chooseCountry(d, QStringLiteral("US"), QStringLiteral("c")) || !d.setFields(validUnitedStates()))
        return false;
    const int loads = d.loadCount();
    return d.click(QStringLiteral("ktnext")) && d.waitForPage(QStringLiteral("KTConfirm.html"), loads);
}
}

// Follows emailstatus through a successful hand-over: "0" before sending, "2" afterwards and "0"
// again once the user goes back to edit, since changed answers have not been sent yet.
void tst_LocalPath::sendMailHandsOverDocument()
{
    E2ECase c;
    startOnCountryPage(c);
    const QString emailXml = c.fixture().regDataFolder() + QLatin1Char('/') + c.record().productCode()
        + c.record().release() + c.record().locale() + QStringLiteral("RegEmail.xml");
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(reachConfirmation(d), qPrintable(d.describe()));
        QCOMPARE(d.pageVariable(QStringLiteral("emailstatus")), QStringLiteral("0"));
        // Sending loads the confirmation page again under the same name. Without the earlier count
        // the wait could be met by the page that is already shown.
        const int loads = d.loadCount();
        QVERIFY(d.click(QStringLiteral("ktsend")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTConfirm.html"), loads), qPrintable(d.describe()));
        QCOMPARE(d.pageVariable(QStringLiteral("emailstatus")), QStringLiteral("2"));
        QVERIFY(d.js(QStringLiteral("!document.getElementById('ktmailsent').hidden")).toBool());
        const int again = d.loadCount();
        QVERIFY(d.click(QStringLiteral("ktedit")));
        QVERIFY(d.waitForPage(QStringLiteral("KTUserInfo.html"), again));
        QCOMPARE(d.pageVariable(QStringLiteral("emailstatus")), QStringLiteral("0"));
        QVERIFY(d.followLink(QStringLiteral("KTQuit.html")));
        QVERIFY(d.waitForClosed());
    });
    const auto calls = c.fixture().toolCalls(QStringLiteral("xdg-email"));
    QCOMPARE(calls.size(), 1);
    QStringList args;
    for (const QJsonValue& v : calls.at(0).value(QStringLiteral("args")).toArray())
        args << v.toString();
    const int subject = args.indexOf(QStringLiteral("--subject"));
    // The position is checked before at() is used, because at() asserts on an index out of range;
    // on failure the whole argument list is printed.
    QVERIFY2(subject >= 0 && subject + 1 < args.size(), qPrintable(args.join(QLatin1Char('|'))));
    QCOMPARE(args.at(subject + 1), c.record().productName());
    const int attach = args.indexOf(QStringLiteral("--attach"));
    QVERIFY(attach >= 0 && attach + 1 < args.size());
    QCOMPARE(args.at(attach + 1), emailXml);
    // The document must have been there when the mail tool was called, not just be named in its
    // arguments.
    QVERIFY(calls.at(0).value(QStringLiteral("files")).toObject().contains(emailXml));
    QCOMPARE(args.constLast(), QStringLiteral("register-us@norvex.example"));
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
}

void tst_LocalPath::failingMailProgramSetsStatus_data()
{
    QTest::addColumn<bool>("missing");
    QTest::newRow("ends with a failure at once") << false;
    QTest::newRow("not installed") << true;
}

// Covers both ways the hand-over can fail, a tool that ends with status 1 and a tool that cannot
// be found. Both must end in emailstatus "1", which, unlike the "2" of a sent mail, is kept when
// the user goes back to edit.
void tst_LocalPath::failingMailProgramSetsStatus()
{
    QFETCH(bool, missing);
    E2ECase c;
    startOnCountryPage(c);
    E2EFixture::setToolStatus(QStringLiteral("xdg-email"), 1);
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir nothingInstalled;
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(reachConfirmation(d), qPrintable(d.describe()));
        int loads = d.loadCount();
        // PATH is changed only now, after the confirmation page is reached, so that the earlier
        // steps run in the normal environment.
        if (missing)
            qputenv("PATH", nothingInstalled.path().toLocal8Bit());
        QVERIFY(d.click(QStringLiteral("ktsend")));
        // A tool that is not found leaves no recorded call, so there is nothing to wait for in
        // that row.
        if (!missing)
            QVERIFY(d.waitFor([&] { return c.fixture().toolCalls(QStringLiteral("xdg-email")).size() == 1; }));
        // The page is loaded again, so that it shows the failure itself; no message box.
        QVERIFY2(d.waitForPage(QStringLiteral("KTConfirm.html"), loads), qPrintable(d.describe()));
        QCOMPARE(d.pageVariable(QStringLiteral("emailstatus")), QStringLiteral("1"));
        QVERIFY(d.js(QStringLiteral("!document.getElementById('ktmailfailed').hidden")).toBool());
        QVERIFY(d.messageBoxes().isEmpty());
        qputenv("PATH", path);
        loads = d.loadCount();
        QVERIFY(d.click(QStringLiteral("ktedit")));
        QVERIFY(d.waitForPage(QStringLiteral("KTUserInfo.html"), loads));
        QCOMPARE(d.pageVariable(QStringLiteral("emailstatus")), QStringLiteral("1"));
        QVERIFY(d.followLink(QStringLiteral("KTQuit.html")));
        QVERIFY(d.waitForClosed());
    });
    // Restored again here because a failed check inside the lambda leaves it before its own
    // restore. These two resets also come before the checks below, which would return from the
    // test and pass the changed state on to later ones.
    qputenv("PATH", path);
    E2EFixture::setToolStatus(QStringLiteral("xdg-email"), 0);
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    QCOMPARE(c.fixture().toolCalls(QStringLiteral("xdg-email")).size(), missing ? 0 : 1);
}

void tst_LocalPath::mailProgramThatStaysOpenHasTheMessage()
{
    // xdg-email stays open for a minute, as it does while the mail program it started runs in the
    // foreground: the wizard answers long before, with the message handed over.
    E2ECase c;
    startOnCountryPage(c);
    qputenv("KANTREL_STANDIN_HOLD_XDG_EMAIL", "60");
    // Declared outside the lambda so that the process can still be ended after the run, even when
    // a later check in the lambda fails.
    qint64 standIn = 0;
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(reachConfirmation(d), qPrintable(d.describe()));
        const int loads = d.loadCount();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(d.click(QStringLiteral("ktsend")));
        QVERIFY(d.waitFor([&] { return c.fixture().toolCalls(QStringLiteral("xdg-email")).size() == 1; }));
        standIn = c.fixture().toolCalls(QStringLiteral("xdg-email")).constFirst().value(QStringLiteral("pid")).toInteger();
        // The limit of 15 seconds lies far below the 60 the tool is held open, so a wizard that
        // waited for the tool to end could not pass.
        QVERIFY2(d.waitForPage(QStringLiteral("KTConfirm.html"), loads, 15000), qPrintable(d.describe()));
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(d.pageVariable(QStringLiteral("emailstatus")), QStringLiteral("2"));
        QVERIFY(d.followLink(QStringLiteral("KTQuit.html")));
        QVERIFY(d.waitForClosed());
    });
    qunsetenv("KANTREL_STANDIN_HOLD_XDG_EMAIL");
    // The guard matters: kill with a pid of 0 signals the caller's whole process group, which
    // would include this test.
    if (standIn > 0)
        ::kill(pid_t(standIn), SIGTERM);
    // Checked after the cleanup, since a failure returns at once and would otherwise leave the
    // variable set and the process running.
    QVERIFY(standIn > 0);
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
}

// Sets one answer of each kind, text, single choice, multiple choice and check box, and compares
// them on the confirmation page and again after going back to edit.
void tst_LocalPath::editKeepsEveryAnswer()
{
    E2ECase c;
    startOnCountryPage(c);
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY(chooseCountry(d, QStringLiteral("US"), QStringLiteral("c")));
        QVERIFY(d.setFields(validUnitedStates()));
        QVERIFY(d.setField(QStringLiteral("sal"), QStringLiteral("DR")));
        QVERIFY(d.selectOptions(QStringLiteral("appusage"), {QStringLiteral("01"), QStringLiteral("03")}));
        QVERIFY(d.setChecked(QStringLiteral("mq1"), QStringLiteral("1"), true));
        int loads = d.loadCount();
        QVERIFY(d.click(QStringLiteral("ktnext")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTConfirm.html"), loads), qPrintable(d.describe()));
        // The confirmation page works with derived values: the code DR becomes "Dr.", the two
        // selected options become one comma-separated string, and ticking mq1 turns optionalmq
        // into "y".
        QCOMPARE(d.pageVariable(QStringLiteral("sallong")), QStringLiteral("Dr."));
        QCOMPARE(d.pageVariable(QStringLiteral("appusage")), QStringLiteral("01,03"));
        QCOMPARE(d.pageVariable(QStringLiteral("optionalmq")), QStringLiteral("y"));
        loads = d.loadCount();
        QVERIFY(d.click(QStringLiteral("ktedit")));
        QVERIFY(d.waitForPage(QStringLiteral("KTUserInfo.html"), loads));
        QCOMPARE(d.field(QStringLiteral("dept")), QStringLiteral("Research"));
        QCOMPARE(d.field(QStringLiteral("sal")), QStringLiteral("DR"));
        QCOMPARE(d.field(QStringLiteral("appusage")), QStringLiteral("01,03"));
        QCOMPARE(d.field(QStringLiteral("mq1")), QStringLiteral("1"));
        QCOMPARE(d.field(QStringLiteral("state")), QStringLiteral("IL"));
        QCOMPARE(d.field(QStringLiteral("phonenumber")), QStringLiteral("5550100"));
        QVERIFY(d.followLink(QStringLiteral("KTQuit.html")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
}

void tst_LocalPath::contactPageOpensDesktop()
{
    // Tested before anything is set up, so a skipped run creates no fixture and starts no wizard.
    if (!qEnvironmentVariableIsSet("KANTREL_E2E_X11"))
        QSKIP("the desktop hand-over needs a display (run under xvfb-run with KANTREL_E2E_X11=1)");
    E2ECase c;
    startOnCountryPage(c);
    const QString regInfo = c.fixture().regDataFolder() + QLatin1Char('/') + c.record().productCode()
        + c.record().release() + c.record().locale() + QStringLiteral("RegInfo.html");
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(reachConfirmation(d), qPrintable(d.describe()));
        const int loads = d.loadCount();
        QVERIFY(d.click(QStringLiteral("ktcontact")));
        QVERIFY(d.waitForPage(QStringLiteral("KTContactNorvex.html"), loads));
        QVERIFY(d.click(QStringLiteral("ktmail")));
        // Waiting for the running total after each click fixes the order of the calls, which the
        // checks by index after the run depend on.
        QVERIFY(d.waitFor([&] { return c.fixture().toolCalls(QStringLiteral("xdg-open")).size() == 1; }));
        QVERIFY(d.click(QStringLiteral("ktweb")));
        QVERIFY(d.waitFor([&] { return c.fixture().toolCalls(QStringLiteral("xdg-open")).size() == 2; }));
        QVERIFY(d.click(QStringLiteral("ktprintform")));
        QVERIFY(d.waitFor([&] { return c.fixture().toolCalls(QStringLiteral("xdg-open")).size() == 3; }));
        QCOMPARE(d.page(), QStringLiteral("KTContactNorvex.html"));
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    const auto calls = c.fixture().toolCalls(QStringLiteral("xdg-open"));
    QCOMPARE(calls.size(), 3);
    auto firstArg = [&](int i) { return calls.at(i).value(QStringLiteral("args")).toArray().at(0).toString(); };
    QCOMPARE(firstArg(0), QStringLiteral("mailto:register-us@norvex.example"));
    QCOMPARE(firstArg(1), QStringLiteral("https://www.norvex.example/register"));
    // The document may be handed over as a plain path or as a file URL. toLocalFile gives an empty
    // string for other kinds of URL, so those do not match.
    QVERIFY2(firstArg(2) == regInfo || QUrl(firstArg(2)).toLocalFile() == regInfo, qPrintable(firstArg(2)));
}

void tst_LocalPath::printGoesToPrintSystem()
{
    E2ECase c;
    startOnCountryPage(c);
    WizardDriver d;
    // Has to be set before run, as the dialog opens while the lambda is waiting; the 2 is the
    // number of copies expected in the lp arguments below.
    d.acceptPrintDialogs(2);
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(reachConfirmation(d), qPrintable(d.describe()));
        QVERIFY(d.click(QStringLiteral("ktprint")));
        QVERIFY2(d.waitFor([&] { return c.fixture().toolCalls(QStringLiteral("lp")).size() == 1; }, 30000, false),
                 qPrintable(d.describe()));
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    const auto calls = c.fixture().toolCalls(QStringLiteral("lp"));
    QCOMPARE(calls.size(), 1);
    const QJsonObject files = calls.at(0).value(QStringLiteral("files")).toObject();
    QCOMPARE(files.size(), 1);
    // The recorded start of the file shows that lp was given a finished PDF and not the page's
    // HTML.
    QVERIFY(files.begin().value().toObject().value(QStringLiteral("head")).toString().startsWith(QStringLiteral("%PDF")));
    QStringList args;
    for (const QJsonValue& v : calls.at(0).value(QStringLiteral("args")).toArray())
        args << v.toString();
    QCOMPARE(d.printDialogsSeen(), 1);
    const int copies = args.indexOf(QStringLiteral("-n"));
    // An absent "-n" gives -1, and -1 + 1 would read the first argument, hence the check for >= 0.
    // value() returns an empty string past the end, so a trailing "-n" fails the comparison
    // without asserting.
    QVERIFY2(copies >= 0 && args.value(copies + 1) == QLatin1String("2"), qPrintable(args.join(QLatin1Char(' '))));
}

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// here, after the definition.
KT_E2E_MAIN(tst_LocalPath)
#include "tst_LocalPath.moc"
