/*
 * Checks how CUserInfoFields moves the user information between a page and CInternalData, and
 * which flags it raises on the way. A FakeContent stands in for the page: a fixture function fills
 * it with valid values for the United States or Japan, and apply() then changes single fields.
 * ReadAndValidate takes page values into the stored data and returns three flag masks, and Fill
 * goes the other way. The remaining tests cover the joining and splitting of Japanese names and
 * the country checks. Country and customer type come from the stored data, so they must be set
 * before a read.
 */
#include "FakeContent.h"
#include "TestEnvironment.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "pages/CUserInfoErrorMessage.h"
#include "pages/CUserInfoFields.h"

#include <QtTest>

using M = CUserInfoErrorMessage;

// A static object, so it is constructed before main() and exists when the first test starts.
static TestEnvironment s_environment;

namespace {

// A company in the United States with every required field filled and valid.
void fillUnitedStates(FakeContent& page)
{
    page.texts = {{"comp", "Acme Inc"},       {"dept", ""},         {"add1", "1 Main Street"},
                  {"add2", ""},               {"add3", ""},         {"city", "Springfield"},
                  {"zip", "12345"},           {"fname", "John"},    {"lname", "Smith"},
                  {"email", "john@example.com"}, {"phonearea", ""}, {"phonenumber", ""},
                  {"phoneext", ""},           {"faxarea", ""},      {"faxnumber", ""},
                  {"faxext", ""},             {"compkat", ""}};
    // The last argument is the selected position. Position 1 is California, and position 0 is a
    // prompt that counts as no state.
    page.addSelect("state", {{"select", "Select a state"}, {"CA", "California"}, {"NY", "New York"}}, 1);
    // The two prompts differ: the one here has an empty value, while the one for appusage has the
    // value "00", which is stored like an answer.
    page.addSelect("sal", {{"", "Choose"}, {"mr", "Mr."}, {"ms", "Ms."}}, 0);
    page.addSelect("appusage", {{"00", "No answer"}, {"01", "Design"}, {"02", "Print"}}, 0);
    page.addChoices("mq1", {"1"});
}

// A company in Japan with every required field filled and valid.
void fillJapan(FakeContent& page)
{
    // The field names mislead on the Japanese page. fname and fname1 hold the family and given
    // name in kanji, lname and lname1 the same two in kana. An empty fname therefore raises
    // LastNameMissing.
    page.texts = {{"comp", QString::fromUtf8("株式会社テスト")},
                  {"compkat", QString::fromUtf8("カブシキガイシャテスト")},
                  {"dept", QString::fromUtf8("営業部")},
                  {"add1", QString::fromUtf8("千代田区")},
                  {"add2", "1-2-3"},
                  {"add3", QString::fromUtf8("テストビル5F")},
                  {"city", QString::fromUtf8("東京都")},
                  {"zip", "100-0001"},
                  {"fname", QString::fromUtf8("山田")},
                  {"fname1", QString::fromUtf8("太郎")},
                  {"lname", QString::fromUtf8("ヤマダ")},
                  {"lname1", QString::fromUtf8("タロウ")},
                  {"email", "taro@example.jp"},
                  {"phonearea", ""}, {"phonenumber", ""}, {"phoneext", ""},
                  {"faxarea", ""}, {"faxnumber", ""}, {"faxext", ""}};
    page.addSelect("state", {{"select", "Select"}, {"13", QString::fromUtf8("東京")}}, 1);
    page.addSelect("sal", {{"", "Choose"}}, 0);
    page.addSelect("appusage", {{"00", "No answer"}, {"01", "Design"}}, 0);
    page.addChoices("mq1", {"1"});
}

// "name=value" writes a text field; "name#n" selects position n; "-name" removes the field.
void apply(FakeContent& page, const QStringList& changes)
{
    for (const QString& change : changes) {
        // Tested first, so a leading hyphen means removal even if the rest contains "#" or "=".
        if (change.startsWith(QLatin1Char('-'))) {
            // The name may belong to a text field or a select, so it is removed from both maps.
            // Removing an absent key does nothing.
            page.texts.remove(change.mid(1));
            page.selects.remove(change.mid(1));
        } else if (change.contains(QLatin1Char('#'))) {
            // "state#0" selects position 0 of state. Since "#" is looked for before "=", a text
            // value containing "#" can't be written this way.
            page.select(change.section(QLatin1Char('#'), 0, 0), change.section(QLatin1Char('#'), 1).toInt());
        } else {
            // Everything after the first "=" is the value, so "a=b=c" writes "b=c" to a. "comp="
            // leaves the field on the page with an empty text, which is not the same as "-comp".
            page.texts[change.section(QLatin1Char('='), 0, 0)] = change.section(QLatin1Char('='), 1);
        }
    }
}

// Empties every text field, as the page stands before the wizard fills it.
void clearTexts(FakeContent& page)
{
    // Iterates by reference to change the stored values. The keys remain, so the page still has
    // its fields.
    for (QString& value : page.texts)
        value.clear();
}

} // namespace

class tst_CUserInfoFields : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void flags_data();
    void flags();
    void storesEveryValueTrimmed();
    void individualSkipsCompanyFields();
    void japaneseNamesAreJoined();
    void marketingFlag_data();
    void marketingFlag();
    void fillFromStoredDataAndHostDefaults();
    void fillJapaneseNamesInAnyCase();
    void fillBringsBackEveryAnswer();
    void combineFields_data();
    void combineFields();
    void countryTests();

private:
    M::Flags readAs(FakeContent& page, const QString& country, const QString& customerType);

    Utilities* m_utilities = nullptr;
    CInternalData* m_data = nullptr;
};

// Qt Test runs this before each test function and again before each data row, so no stored value
// leaks from one row into the next.
void tst_CUserInfoFields::init()
{
    m_utilities = new Utilities();
    m_data = new CInternalData();
    // The two objects point at each other, so the links can be set only after both have been
    // created.
    m_utilities->m_pInternalData = m_data;
    m_data->m_pUtilities = m_utilities;
}

// Runs after a failed row too, so the pair made in init() is released in either case.
void tst_CUserInfoFields::cleanup()
{
    delete m_data;
    delete m_utilities;
}

// Puts country and customer type into the stored data first, because the validation reads them
// from there and not from the page.
M::Flags tst_CUserInfoFields::readAs(FakeContent& page, const QString& country, const QString& customerType)
{
    m_data->country = country;
    m_data->customertype = customerType;
    return CUserInfoFields::ReadAndValidate(page, *m_data, *m_utilities);
}

void tst_CUserInfoFields::flags_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("customerType");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<uint>("field");
    QTest::addColumn<uint>("department");
    QTest::addColumn<uint>("address");

    // Kept as a uint so that it can be added to a cast mask. The addition equals an OR because no
    // row adds a bit that is already set.
    const uint contact = M::ContactMissing;
    QTest::newRow("us company, all valid") << "US" << "c" << QStringList() << 0u << 0u << 0u;
    // The company name is required of customer type "c" but not of an individual.
    QTest::newRow("us individual without company") << "US" << "i" << QStringList{"comp="} << 0u << 0u << 0u;
    QTest::newRow("company missing") << "US" << "c" << QStringList{"comp="} << uint(M::CompanyMissing) << 0u << 0u;
    QTest::newRow("company refused") << "US" << "c" << QStringList{"comp=Acme <Inc>"} << uint(M::CompanyInvalid) << 0u
                                     << 0u;
    // Blanks are refused, not missing: the field isn't empty as typed, although the trimmed value
    // that gets stored is.
    QTest::newRow("first name of blanks is refused")
        << "US" << "c" << QStringList{"fname=   "} << uint(M::FirstNameInvalid) << 0u << 0u;
    QTest::newRow("last name missing") << "US" << "c" << QStringList{"lname="} << uint(M::LastNameMissing) << 0u << 0u;
    QTest::newRow("address 1 missing") << "US" << "c" << QStringList{"add1="} << uint(M::Address1Missing) << 0u << 0u;
    // A refused address line sets two bits: AddressInvalid in the field mask and the bit of the
    // line in the address mask.
    QTest::newRow("address 1 refused") << "US" << "c" << QStringList{"add1=1 Main {Street}"} << uint(M::AddressInvalid)
                                       << 0u << uint(M::Address1Refused);
    QTest::newRow("address 2 refused") << "US" << "c" << QStringList{"add2=12"} << uint(M::AddressInvalid) << 0u
                                       << uint(M::Address2Refused);
    QTest::newRow("address 3 accepted") << "US" << "c" << QStringList{"add3=Suite 5"} << 0u << 0u << 0u;
    QTest::newRow("address 3 refused") << "US" << "c" << QStringList{"add3=Suite <5>"} << uint(M::AddressInvalid) << 0u
                                       << uint(M::Address3Refused);
    QTest::newRow("city missing") << "US" << "c" << QStringList{"city="} << uint(M::CityMissing) << 0u << 0u;
    QTest::newRow("city refused") << "US" << "c" << QStringList{"city=Spring|field"} << uint(M::CityInvalid) << 0u << 0u;
    QTest::newRow("department refused") << "US" << "c" << QStringList{"dept=123"} << 0u << uint(M::DepartmentInvalid)
                                        << 0u;
    QTest::newRow("individual, department refused")
        << "US" << "i" << QStringList{"dept=123"} << 0u << uint(M::DepartmentInvalid) << 0u;
    QTest::newRow("us zip plus four") << "US" << "c" << QStringList{"zip=12345-6789"} << 0u << 0u << 0u;
    QTest::newRow("us zip too short") << "US" << "c" << QStringList{"zip=1234"} << uint(M::ZipInvalid) << 0u << 0u;
    // The country code is compared without regard to case, so the ZIP rule for the United States
    // applies to "us" as well.
    QTest::newRow("us zip in lower-case country") << "us" << "c" << QStringList{"zip=1234"} << uint(M::ZipInvalid)
                                                  << 0u << 0u;
    QTest::newRow("state prompt") << "US" << "c" << QStringList{"state#0"} << uint(M::StateMissing) << 0u << 0u;
    QTest::newRow("state prompt, zip empty") << "US" << "c" << QStringList{"state#0", "zip="}
                                             << uint(M::StateMissing | M::ZipMissing) << 0u << 0u;
    QTest::newRow("state list, zip empty") << "US" << "c" << QStringList{"zip="} << uint(M::ZipMissing) << 0u << 0u;
    // Without a state list neither the state nor the postal code is demanded. The same empty zip
    // is missing in the row before, where the list exists.
    QTest::newRow("no state list, zip empty") << "DE" << "c" << QStringList{"-state", "zip="} << 0u << 0u << 0u;
    // A refused telephone raises ContactMissing as well, even though the fixture has a valid
    // e-mail address.
    QTest::newRow("north america, area too short")
        << "US" << "c" << QStringList{"phonearea=12", "phonenumber=5551234"} << uint(M::PhoneInvalid) + contact << 0u
        << 0u;
    QTest::newRow("north america, number too short")
        << "CA" << "c" << QStringList{"phonearea=212", "phonenumber=555123"} << uint(M::PhoneInvalid) + contact << 0u
        << 0u;
    // The hyphen doesn't count as a digit: "555-123" has seven characters but six digits, one too
    // few.
    QTest::newRow("north america, number with hyphen too short")
        << "US" << "c" << QStringList{"phonearea=212", "phonenumber=555-123"} << uint(M::PhoneInvalid) + contact
        << 0u << 0u;
    QTest::newRow("north america, valid telephone")
        << "US" << "c" << QStringList{"phonearea=212", "phonenumber=5551234", "phoneext=12"} << 0u << 0u << 0u;
    // The same six digits pass for DE, so the length rule belongs to North America.
    QTest::newRow("elsewhere the short number passes")
        << "DE" << "c" << QStringList{"phonearea=212", "phonenumber=555123"} << 0u << 0u << 0u;
    // An unset country gets the strict North American rule, not the lenient one.
    QTest::newRow("empty country counts as north america")
        << "" << "c" << QStringList{"phonearea=212", "phonenumber=555123"} << uint(M::PhoneInvalid) + contact << 0u
        << 0u;
    // This area code makes the number incomplete, not refused, so the valid e-mail address still
    // satisfies the contact rule.
    QTest::newRow("six-character area code is incomplete")
        << "US" << "c" << QStringList{"phonearea=123456", "phonenumber=5551234"} << uint(M::PhoneIncomplete) << 0u
        << 0u;
    QTest::newRow("number without area code is incomplete")
        << "US" << "c" << QStringList{"phonenumber=5551234"} << uint(M::PhoneIncomplete) << 0u << 0u;
    // An incomplete telephone is no contact. With the e-mail address gone too, both bits are
    // raised.
    QTest::newRow("area code alone, nothing else")
        << "US" << "c" << QStringList{"phonearea=212", "email="} << uint(M::PhoneIncomplete) + contact << 0u << 0u;
    QTest::newRow("nothing to contact") << "US" << "c" << QStringList{"email="} << contact << 0u << 0u;
    QTest::newRow("telephone alone is enough")
        << "DE" << "c" << QStringList{"email=", "phonearea=030", "phonenumber=1234567"} << 0u << 0u << 0u;
    // The domain lacks a dot. A refused address doesn't count as a contact, so ContactMissing
    // comes with it.
    QTest::newRow("e-mail refused") << "US" << "c" << QStringList{"email=john@example"} << uint(M::EmailInvalid) + contact
                                    << 0u << 0u;
    QTest::newRow("fax incomplete") << "US" << "c" << QStringList{"faxnumber=5551234"} << uint(M::FaxIncomplete) << 0u
                                    << 0u;
    // The blank inside the number is refused even outside North America, and a refused fax raises
    // ContactMissing just as a telephone does.
    QTest::newRow("fax refused") << "DE" << "c" << QStringList{"faxarea=030", "faxnumber=12 34567"}
                                 << uint(M::FaxInvalid) + contact << 0u << 0u;

    QTest::newRow("japan company, all valid") << "JP" << "c" << QStringList() << 0u << 0u << 0u;
    QTest::newRow("japan in lower case, all valid") << "jp" << "c" << QStringList() << 0u << 0u << 0u;
    // fname1 is the given name in kanji, so it maps to FirstNameMissing, while the next row shows
    // fname mapping to the last name.
    QTest::newRow("japan, given kanji name missing") << "JP" << "c" << QStringList{"fname1="}
                                                     << uint(M::FirstNameMissing) << 0u << 0u;
    QTest::newRow("japan, family kanji name missing") << "jp" << "c" << QStringList{"fname="}
                                                      << uint(M::LastNameMissing) << 0u << 0u;
    QTest::newRow("japan, latin family name refused") << "JP" << "c" << QStringList{"fname=Yamada"}
                                                      << uint(M::LastNameInvalid) << 0u << 0u;
    QTest::newRow("japan, kana names missing") << "JP" << "c" << QStringList{"lname=", "lname1="}
                                               << uint(M::KanaLastNameMissing | M::KanaFirstNameMissing) << 0u << 0u;
    // The kana fields take katakana. Hiragana is refused, with a separate bit for each half of the
    // name.
    QTest::newRow("japan, hiragana given name refused")
        << "JP" << "c" << QStringList{QString::fromUtf8("lname1=たろう")} << uint(M::KanaFirstNameInvalid) << 0u << 0u;
    QTest::newRow("japan, hiragana family name refused")
        << "JP" << "c" << QStringList{QString::fromUtf8("lname=やまだ")} << uint(M::KanaLastNameInvalid) << 0u << 0u;
    // Blanks pass here, unlike in the first name row above. Only a truly empty field counts as
    // missing.
    QTest::newRow("japan, company kana of blanks accepted") << "JP" << "c" << QStringList{"compkat=   "} << 0u << 0u
                                                            << 0u;
    QTest::newRow("japan, company kana missing") << "JP" << "c" << QStringList{"compkat="}
                                                 << uint(M::CompanyKanaMissing) << 0u << 0u;
    QTest::newRow("japan, company kana refused") << "JP" << "c" << QStringList{"compkat=Kabushiki"}
                                                 << uint(M::CompanyKanaInvalid) << 0u << 0u;
    QTest::newRow("japan company, address 3 missing") << "JP" << "c" << QStringList{"add3="}
                                                      << uint(M::Address3Missing) << 0u << 0u;
    // Building and department are demanded of a Japanese company, as the rows around this one
    // show, but not of an individual.
    QTest::newRow("japan individual, address 3 and department empty")
        << "JP" << "i" << QStringList{"add3=", "dept=", "comp=", "compkat="} << 0u << 0u << 0u;
    QTest::newRow("japan company, department missing") << "JP" << "c" << QStringList{"dept="} << 0u
                                                       << uint(M::DepartmentMissing) << 0u;
    QTest::newRow("japan, address 2 missing") << "JP" << "c" << QStringList{"add2="} << uint(M::Address2Missing) << 0u
                                              << 0u;
    QTest::newRow("japan, address 2 must be ascii")
        << "JP" << "c" << QStringList{QString::fromUtf8("add2=一丁目")} << uint(M::AddressInvalid) << 0u
        << uint(M::Address2Refused);
    // Seven digits pass without a hyphen, and the fixture's 100-0001 passes with one. A hyphen at
    // the end is refused.
    QTest::newRow("japan, zip accepted") << "JP" << "c" << QStringList{"zip=1234567"} << 0u << 0u << 0u;
    QTest::newRow("japan, zip ending in hyphen") << "jp" << "c" << QStringList{"zip=1234567-"} << uint(M::ZipInvalid)
                                                 << 0u << 0u;
    QTest::newRow("japan, latin city refused") << "JP" << "c" << QStringList{"city=Tokyo"} << uint(M::CityInvalid)
                                               << 0u << 0u;
}

void tst_CUserInfoFields::flags()
{
    QFETCH(QString, country);
    QFETCH(QString, customerType);
    QFETCH(QStringList, changes);
    QFETCH(uint, field);
    QFETCH(uint, department);
    QFETCH(uint, address);

    FakeContent page;
    // Picks the fixture with the same test as the code under test, so "jp" gets the Japanese page,
    // and DE or an empty country gets the other one.
    if (CUserInfoFields::IsJapan(country))
        fillJapan(page);
    else
        fillUnitedStates(page);
    apply(page, changes);

    const M::Flags flags = readAs(page, country, customerType);
    // Compared as hexadecimal text, so a failure prints the masks in a form where single bits can
    // be read off.
    QCOMPARE(QString::number(flags.field, 16), QString::number(field, 16));
    QCOMPARE(flags.department, quint32(department));
    QCOMPARE(flags.address, quint32(address));
}

void tst_CUserInfoFields::storesEveryValueTrimmed()
{
    FakeContent page;
    fillUnitedStates(page);
    // Mixes padded values with refused ones: the company name has angle brackets and the ZIP code
    // is too short.
    apply(page, {"comp=  Acme <Inc>  ", "fname=   ", "add1= 1 Main Street ", "zip= 1234 ", "phonearea= 212 ",
                 "phonenumber= 5551234", "email= john@example.com ", "dept= Sales "});
    page.select("sal", 1);
    page.select("appusage", 2);

    const M::Flags flags = readAs(page, "US", "c");
    // Confirms that the read found errors. The comparisons below then show that refused values are
    // stored all the same, so the user's input isn't lost.
    QVERIFY(flags.any());
    QCOMPARE(m_data->comp, QStringLiteral("Acme <Inc>"));
    QCOMPARE(m_data->fname, QString());
    QCOMPARE(m_data->add1, QStringLiteral("1 Main Street"));
    QCOMPARE(m_data->zip, QStringLiteral("1234"));
    // phone holds the area code and phone1 the number.
    QCOMPARE(m_data->phone, QStringLiteral("212"));
    QCOMPARE(m_data->phone1, QStringLiteral("5551234"));
    QCOMPARE(m_data->email, QStringLiteral("john@example.com"));
    QCOMPARE(m_data->dept, QStringLiteral("Sales"));
    QCOMPARE(m_data->state, QStringLiteral("CA"));
    QCOMPARE(m_data->statelong, QStringLiteral("California"));
    QCOMPARE(m_data->sal, QStringLiteral("mr"));
    QCOMPARE(m_data->sallong, QStringLiteral("Mr."));
    QCOMPARE(m_data->appusage, QStringLiteral("02"));
    QCOMPARE(m_data->appusagelong, QStringLiteral("Print"));

    // The prompt entries leave no label behind.
    page.select("sal", 0);
    page.select("appusage", 0);
    // The stored data still holds "Mr." and "Print" from the first read, so empty labels prove
    // that they were overwritten.
    CUserInfoFields::ReadAndValidate(page, *m_data, *m_utilities);
    QCOMPARE(m_data->sallong, QString());
    QCOMPARE(m_data->appusage, QStringLiteral("00"));
    QCOMPARE(m_data->appusagelong, QString());
}

void tst_CUserInfoFields::individualSkipsCompanyFields()
{
    FakeContent page;
    fillJapan(page);
    // The page has other company values, so finding these texts unchanged shows that an
    // individual's read doesn't touch the two fields.
    m_data->comp = "Kept";
    m_data->compkat = "Kept too";
    readAs(page, "JP", "i");
    QCOMPARE(m_data->comp, QStringLiteral("Kept"));
    QCOMPARE(m_data->compkat, QStringLiteral("Kept too"));
}

void tst_CUserInfoFields::japaneseNamesAreJoined()
{
    FakeContent page;
    fillJapan(page);
    apply(page, {"fname1="});
    readAs(page, "jp", "c");
    // With an empty second half no separating blank is left at the end. The kana name has both
    // halves and gets one blank between them.
    QCOMPARE(m_data->fname, QString::fromUtf8("山田"));
    QCOMPARE(m_data->lname, QString::fromUtf8("ヤマダ タロウ"));
}

void tst_CUserInfoFields::marketingFlag_data()
{
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<bool>("expected");
    QTest::newRow("1") << QStringList{"1"} << QStringList{"1"} << true;
    QTest::newRow("0") << QStringList{"0"} << QStringList{"0"} << false;
    QTest::newRow("not checked") << QStringList{"1"} << QStringList() << false;
    QTest::newRow("yes") << QStringList{"yes"} << QStringList{"yes"} << false;
    // Two checked boxes don't amount to a yes: the flag becomes true just when the checked value
    // is exactly "1".
    QTest::newRow("1,1") << QStringList{"1", "1"} << QStringList{"1", "1"} << false;
    QTest::newRow("no box") << QStringList() << QStringList() << false;
}

void tst_CUserInfoFields::marketingFlag()
{
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, checked);
    QFETCH(bool, expected);
    FakeContent page;
    fillUnitedStates(page);
    // Drops the fixture's own box first, since the loop appends. In the last row nothing is
    // appended and the page has no such box.
    page.choices.remove("mq1");
    // Only the length of checked matters: the first that many boxes are checked.
    for (int i = 0; i < boxes.size(); ++i)
        page.choices["mq1"].append({boxes[i], i < checked.size()});
    m_data->country = "US";
    // Starts at the opposite of the expected value, so a read that never writes the flag fails in
    // both directions.
    m_utilities->m_bNoMarketingQuestion = !expected;
    CUserInfoFields::ReadAndValidate(page, *m_data, *m_utilities);
    QCOMPARE(m_utilities->m_bNoMarketingQuestion, expected);
}

void tst_CUserInfoFields::fillFromStoredDataAndHostDefaults()
{
    FakeContent page;
    fillUnitedStates(page);
    clearTexts(page);
    // Position -1 leaves nothing selected, so NY can only come from Fill.
    page.select("state", -1);
    m_utilities->m_szUserCompany = "Host Company";
    m_utilities->m_szUserFirstName = "Host";
    m_utilities->m_szUserLastName = "User";
    m_data->country = "US";
    // Takes precedence over the host's "User". Company and first name have no stored value, so
    // there the host defaults are used.
    m_data->lname = "Stored";
    m_data->add1 = "1 Main Street";
    m_data->state = "NY";
    m_data->zip = "12345";
    m_data->phone = "212";
    m_data->phone1 = "5551234";
    m_data->fax2 = "9";
    // Has a value on purpose: the field exists on the page but must stay empty outside Japan.
    m_data->compkat = "not for this country";

    CUserInfoFields::Fill(page, *m_data, *m_utilities);
    QCOMPARE(page.texts["comp"], QStringLiteral("Host Company"));
    QCOMPARE(page.texts["fname"], QStringLiteral("Host"));
    QCOMPARE(page.texts["lname"], QStringLiteral("Stored"));
    QCOMPARE(page.texts["add1"], QStringLiteral("1 Main Street"));
    QCOMPARE(page.texts["zip"], QStringLiteral("12345"));
    QCOMPARE(page.texts["phonearea"], QStringLiteral("212"));
    QCOMPARE(page.texts["phonenumber"], QStringLiteral("5551234"));
    QCOMPARE(page.texts["faxext"], QStringLiteral("9"));
    QCOMPARE(page.texts["compkat"], QString());
    QCOMPARE(page.selectedValue("state"), QStringLiteral("NY"));
}

void tst_CUserInfoFields::fillJapaneseNamesInAnyCase()
{
    for (const QString& country : {QStringLiteral("JP"), QStringLiteral("jp")}) {
        FakeContent page;
        fillJapan(page);
        clearTexts(page);
        m_data->country = country;
        // Split at the first blank: "Aaa" goes to the first field and "Bbb Ccc", with its own
        // blank, to the second.
        m_data->fname = "Aaa Bbb Ccc";
        // Has no blank, so the whole name goes to the first field and the second stays empty.
        m_data->lname = QString::fromUtf8("ヤマダ");
        m_data->compkat = QString::fromUtf8("カブシキ");
        CUserInfoFields::Fill(page, *m_data, *m_utilities);
        QCOMPARE(page.texts["fname"], QStringLiteral("Aaa"));
        QCOMPARE(page.texts["fname1"], QStringLiteral("Bbb Ccc"));
        QCOMPARE(page.texts["lname"], QString::fromUtf8("ヤマダ"));
        QCOMPARE(page.texts["lname1"], QString());
        QCOMPARE(page.texts["compkat"], QString::fromUtf8("カブシキ"));
    }
}

// Returning from the confirmation page to edit: what was answered comes back.
void tst_CUserInfoFields::fillBringsBackEveryAnswer()
{
    FakeContent page;
    fillUnitedStates(page);
    apply(page, {"dept=Research", "sal#2", "appusage#1"});
    page.choices["mq1"][0].checked = true;
    // This read also fills m_data, which Fill uses below. No value may be refused, or the round
    // trip wouldn't start from a valid page.
    QVERIFY(!readAs(page, "US", "c").any());

    FakeContent fresh;
    fillUnitedStates(fresh);
    clearTexts(fresh);
    // Clears the fixture's preselected California, which would otherwise match without any work by
    // Fill.
    fresh.select("state", -1);
    CUserInfoFields::Fill(fresh, *m_data, *m_utilities);
    // Compares the complete maps, so a field that Fill forgets, alters or adds is caught.
    QCOMPARE(fresh.texts, page.texts);
    QCOMPARE(fresh.selectedValue("state"), QStringLiteral("CA"));
    QCOMPARE(fresh.selectedValue("sal"), QStringLiteral("ms"));
    QCOMPARE(fresh.selectedValue("appusage"), QStringLiteral("01"));
    QCOMPARE(fresh.checkedValues("mq1"), QStringLiteral("1"));
}

void tst_CUserInfoFields::combineFields_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("joined");
    // Bit 0x01 marks an empty first part and 0x02 an empty second part, so 0x03 means both. Two
    // Latin parts give 0x0C under kind 1 and 0x30 under kind 2.
    QTest::addColumn<int>("status");
    QTest::newRow("both, no rule") << "a" << "b" << 0 << "a b" << 0;
    QTest::newRow("both empty") << "" << "" << 0 << "" << 0x03;
    QTest::newRow("second empty") << "a" << "" << 0 << "a" << 0x02;
    // The separating blank depends on the second part alone: an empty first part leaves " b", an
    // empty second part leaves "a".
    QTest::newRow("first empty") << "" << "b" << 0 << " b" << 0x01;
    QTest::newRow("kana rule refuses latin") << "a" << "b" << 1 << "a b" << 0x0C;
    QTest::newRow("kana rule accepts kana") << QString::fromUtf8("ヤマダ") << QString::fromUtf8("タロウ") << 1
                                            << QString::fromUtf8("ヤマダ タロウ") << 0;
    QTest::newRow("kanji rule refuses latin") << "Yamada" << "Taro" << 2 << "Yamada Taro" << 0x30;
    QTest::newRow("kanji rule accepts kanji") << QString::fromUtf8("山田") << QString::fromUtf8("太郎") << 2
                                              << QString::fromUtf8("山田 太郎") << 0;
    QTest::newRow("not trimmed") << " a" << "b " << 0 << " a b " << 0;
}

void tst_CUserInfoFields::combineFields()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, kind);
    QFETCH(QString, joined);
    QFETCH(int, status);
    FakeContent page;
    page.texts = {{"lname", first}, {"lname1", second}};
    // No expected status is -1, so a call that doesn't write the status fails.
    int bits = -1;
    // Only the first field is named. The second is found by appending "1", here lname1.
    QCOMPARE(CUserInfoFields::GetCombineFields(page, FormName, "lname", &bits, kind), joined);
    QCOMPARE(bits, status);

    FakeContent target;
    target.texts = {{"x", "old"}, {"x1", "old1"}};
    // An empty name changes nothing, so the old text has to survive.
    CUserInfoFields::SetCombineFields(target, "x", "x1", QString());
    QCOMPARE(target.texts["x"], QStringLiteral("old"));
    // Without a blank only the first field is written, and x1 keeps what it had.
    CUserInfoFields::SetCombineFields(target, "x", "x1", "Alone");
    QCOMPARE(target.texts["x"], QStringLiteral("Alone"));
    QCOMPARE(target.texts["x1"], QStringLiteral("old1"));
    // Only the first blank is consumed, so the second one stays at the start of x1.
    CUserInfoFields::SetCombineFields(target, "x", "x1", "A  B C");
    QCOMPARE(target.texts["x"], QStringLiteral("A"));
    QCOMPARE(target.texts["x1"], QStringLiteral(" B C"));
}

void tst_CUserInfoFields::countryTests()
{
    QVERIFY(CUserInfoFields::IsJapan("JP") && CUserInfoFields::IsJapan("jp") && CUserInfoFields::IsJapan("Jp"));
    // The whole code must match, so a longer code that begins with JP doesn't count.
    QVERIFY(!CUserInfoFields::IsJapan("JPN") && !CUserInfoFields::IsJapan(""));
    // North America is wider than the United States and Canada, since PM belongs to it, but MX
    // does not.
    QVERIFY(CUserInfoFields::IsNorthAmerica("ca") && CUserInfoFields::IsNorthAmerica("PM"));
    QVERIFY(!CUserInfoFields::IsNorthAmerica("MX"));
    QVERIFY(CUserInfoFields::IsUnitedStates("Us") && !CUserInfoFields::IsUnitedStates("CA"));
    // The customer type is case-sensitive, unlike the country codes.
    QVERIFY(CUserInfoFields::IsIndividual("i") && !CUserInfoFields::IsIndividual("I"));
}

QTEST_GUILESS_MAIN(tst_CUserInfoFields)
#include "tst_CUserInfoFields.moc"
