/*
 * Checks the text that CUserInfoErrorMessage::Build makes from three flag masks, the customer
 * kind, the Japan switch and a state label. build() compares whole messages, so wording, order and
 * blank lines all count. The message runs in a fixed order: missing fields, refused fields, the
 * e-mail sentence, then the contact rule, with parts left out when no flag asks for them. A second
 * test swaps in a translator that returns identifiers, since equal English texts can hide a wrong
 * identifier.
 */
#include "pages/CUserInfoErrorMessage.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>

using M = CUserInfoErrorMessage;

namespace {

// This heading and kInvalid end in a newline of their own. The rows add another "\n", which gives
// a blank line between the heading and its first item.
const QString kMissing = QStringLiteral("Please enter information in the required fields:\n");
const QString kInvalid = QStringLiteral("Field contains invalid character(s) or is not formatted correctly:\n");
const QString kEmail = QStringLiteral("Invalid Email address - do not include spaces or commas.  Example: name@example.com");
const QString kContact = QStringLiteral("You must enter at least one of the following:\n\tEmail\n\tTelephone\n\tFax\n");

// Builds one list line as Build must produce it: four blanks, the label, a newline.
QString item(const char* label)
{
    return QStringLiteral("    ") + QString::fromUtf8(label) + QStringLiteral("\n");
}

// Answers every text of the context "QObject" with its identifier, so that a test sees which
// identifier each text was translated with.
class IdentifierTranslator : public QTranslator
{
public:
    // A QTranslator with no loaded data reports itself as empty, and installTranslator() then
    // returns false. Without this override the QVERIFY around that call would fail.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int) const override
    {
        // A null string tells Qt that this translator has no answer, so the lookup goes on and
        // ends at the source text.
        if (qstrcmp(context, "QObject") != 0 || !sourceText)
            return QString();
        // The identifier travels as the disambiguation argument. A text translated without one
        // would come out as "[]" and break the comparison.
        return QStringLiteral("[") + QString::fromLatin1(disambiguation) + QStringLiteral("]");
    }
};

} // namespace

class tst_CUserInfoErrorMessage : public QObject
{
    Q_OBJECT

private slots:
    void build_data();
    void build();
    void translatedWithIdentifiers();
};

void tst_CUserInfoErrorMessage::build_data()
{
    // The masks are uint columns, and Qt Test checks the type of each value streamed into a row.
    // That is why the rows cast enum expressions with uint() and write zero as 0u.
    QTest::addColumn<uint>("field");
    QTest::addColumn<uint>("department");
    QTest::addColumn<uint>("address");
    QTest::addColumn<bool>("individual");
    QTest::addColumn<bool>("japan");
    QTest::addColumn<QString>("stateLabel");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing") << 0u << 0u << 0u << false << false << QString() << QString();

    QTest::newRow("individual, first name missing, telephone refused")
        << uint(M::FirstNameMissing | M::PhoneInvalid | M::ContactMissing) << 0u << 0u << true << false << QString()
        << kMissing + "\n" + item("First name") + "\n" + kInvalid + "\n" + item("Telephone") + "\n" + kContact + "\n";

    // In Japan the plain FirstNameMissing bit is shown with the Kanji label, because the kana
    // names have bits of their own.
    QTest::newRow("japan company, given kanji name missing, postal code refused")
        << uint(M::FirstNameMissing | M::ZipInvalid) << 0u << 0u << false << true << QString()
        << kMissing + "\n" + item("First name (Kanji)") + "\n" + kInvalid + "\n" + item("ZIP/Postal code");

    QTest::newRow("company, company address city and state missing")
        << uint(M::CompanyMissing | M::Address1Missing | M::CityMissing | M::StateMissing) << 0u << 0u << false
        << false << QStringLiteral("State/Province")
        << kMissing + "\n" + item("Company name") + item("Street address") + item("City") + item("State/Province");

    // A refused e-mail address gets its own sentence and doesn't open the list of refused fields,
    // so kInvalid is absent here.
    QTest::newRow("only a refused e-mail address")
        << uint(M::EmailInvalid | M::ContactMissing) << 0u << 0u << false << false << QString()
        << kEmail + "\n" + "\n" + kContact + "\n";

    QTest::newRow("only the contact rule")
        << uint(M::ContactMissing) << 0u << 0u << true << false << QString() << kContact + "\n";

    QTest::newRow("address line 2 refused elsewhere")
        << uint(M::AddressInvalid) << 0u << uint(M::Address2Refused) << false << false << QString()
        << kInvalid + "\n" + item("Street address");

    QTest::newRow("address lines 2 and 3 refused in japan")
        << uint(M::AddressInvalid) << 0u << uint(M::Address2Refused | M::Address3Refused) << false << true << QString()
        << kInvalid + "\n" + item("Street address") + item("Building name (and Suite number)");

    QTest::newRow("state is listed only as missing")
        << uint(M::StateMissing | M::CityInvalid) << 0u << 0u << false << false << QStringLiteral("Province")
        << kMissing + "\n" + item("Province") + "\n" + kInvalid + "\n" + item("City");

    // For an individual the names come ahead of the address, while the company rows put them after
    // the ZIP code. The order in which the bits are combined here has no influence.
    QTest::newRow("individual: names before the address")
        << uint(M::Address1Missing | M::LastNameMissing | M::FirstNameMissing) << 0u << 0u << true << false
        << QString() << kMissing + "\n" + item("First name") + item("Last name") + item("Street address");

    // The department has a mask of its own, and a bit there must open the list even though the
    // field mask is 0.
    QTest::newRow("individual with a refused department")
        << 0u << uint(M::DepartmentInvalid) << 0u << true << false << QString() << kInvalid + "\n" + item("Department");

    QTest::newRow("japan company, department missing")
        << 0u << uint(M::DepartmentMissing) << 0u << false << true << QString() << kMissing + "\n" + item("Department");

    // The Japanese order differs from the other one: the postal code comes before prefecture and
    // city, and the last name before the first name.
    QTest::newRow("japan company, everything missing, in order")
        << uint(M::CompanyMissing | M::CompanyKanaMissing | M::Address1Missing | M::Address2Missing
                | M::Address3Missing | M::CityMissing | M::StateMissing | M::ZipMissing | M::LastNameMissing
                | M::FirstNameMissing | M::KanaLastNameMissing | M::KanaFirstNameMissing | M::PhoneIncomplete
                | M::FaxIncomplete)
        << uint(M::DepartmentMissing) << 0u << false << true << QStringLiteral("Prefecture")
        << kMissing + "\n" + item("Company name (Kanji)") + item("Company name (Zenkaku Kana)")
               + item("ZIP/Postal code") + item("Prefecture") + item("City") + item("Town")
               + item("Street address") + item("Building name (and Suite number)") + item("Last name (Kanji)")
               + item("First name (Kanji)") + item("Last name (Zenkaku Kana)") + item("First name (Zenkaku Kana)")
               + item("Department") + item("Telephone") + item("Fax");

    QTest::newRow("japan company, everything refused, in order")
        << uint(M::CompanyInvalid | M::CompanyKanaInvalid | M::AddressInvalid | M::CityInvalid | M::ZipInvalid
                | M::LastNameInvalid | M::FirstNameInvalid | M::KanaLastNameInvalid | M::KanaFirstNameInvalid
                | M::PhoneInvalid | M::FaxInvalid | M::EmailInvalid | M::ContactMissing)
        << uint(M::DepartmentInvalid) << uint(M::Address1Refused | M::Address2Refused | M::Address3Refused)
        << false << true << QString()
        << kInvalid + "\n" + item("Company name (Kanji)") + item("Company name (Zenkaku Kana)")
               + item("ZIP/Postal code") + item("City") + item("Town") + item("Street address")
               + item("Building name (and Suite number)") + item("Last name (Kanji)") + item("First name (Kanji)")
               + item("Last name (Zenkaku Kana)") + item("First name (Zenkaku Kana)") + item("Department")
               + item("Telephone") + item("Fax") + "\n" + kEmail + "\n" + "\n" + kContact + "\n";

    // Missing and refused bits are independent, so a field with both appears in both lists. The
    // state appears just once, under missing.
    QTest::newRow("company elsewhere, everything missing and refused")
        << uint(M::CompanyMissing | M::Address1Missing | M::CityMissing | M::StateMissing | M::ZipMissing
                | M::FirstNameMissing | M::LastNameMissing | M::PhoneIncomplete | M::FaxIncomplete
                | M::CompanyInvalid | M::AddressInvalid | M::CityInvalid | M::ZipInvalid | M::FirstNameInvalid
                | M::LastNameInvalid | M::PhoneInvalid | M::FaxInvalid)
        << uint(M::DepartmentInvalid) << uint(M::Address1Refused) << false << false << QStringLiteral("State")
        << kMissing + "\n" + item("Company name") + item("Street address") + item("City") + item("State")
               + item("ZIP/Postal code") + item("First name") + item("Last name") + item("Telephone") + item("Fax")
               + "\n" + kInvalid + "\n" + item("Company name") + item("Street address") + item("City")
               + item("ZIP/Postal code") + item("First name") + item("Last name") + item("Department")
               + item("Telephone") + item("Fax");
}

void tst_CUserInfoErrorMessage::build()
{
    QFETCH(uint, field);
    QFETCH(uint, department);
    QFETCH(uint, address);
    QFETCH(bool, individual);
    QFETCH(bool, japan);
    QFETCH(QString, stateLabel);
    QFETCH(QString, expected);

    M::Flags flags;
    flags.field = field;
    flags.department = department;
    flags.address = address;
    QCOMPARE(M::Build(flags, individual, japan, stateLabel), expected);
}

void tst_CUserInfoErrorMessage::translatedWithIdentifiers()
{
    IdentifierTranslator translator;
    // The texts are looked up while Build runs, so the translator has to be installed before the
    // first call.
    QVERIFY(QCoreApplication::installTranslator(&translator));

    M::Flags flags;
    flags.field = M::CompanyMissing | M::CompanyKanaMissing | M::Address1Missing | M::Address2Missing
        | M::Address3Missing | M::CityMissing | M::StateMissing | M::ZipMissing | M::FirstNameMissing
        | M::KanaFirstNameMissing | M::PhoneIncomplete | M::FaxIncomplete | M::EmailInvalid | M::ContactMissing;
    flags.department = M::DepartmentMissing;
    const QString japan = M::Build(flags, false, true, QStringLiteral("Prefecture"));

    // flags.address stays 0, yet the address is expected in the refused list: outside Japan
    // AddressInvalid is enough without a bit for the line.
    flags.field = M::CompanyMissing | M::Address1Missing | M::LastNameMissing | M::CityInvalid | M::AddressInvalid;
    flags.department = 0;
    const QString elsewhere = M::Build(flags, false, false, QStringLiteral("State"));
    // Removed ahead of the comparisons, because a failing QCOMPARE returns from the function at
    // once and would skip a later removal.
    QCoreApplication::removeTranslator(&translator);

    // "Street address" is IDS_JPADDR2 here but IDS_ADDR in the other message, a difference that
    // build() can't see. Prefecture has no brackets because the state label is passed in as
    // finished text.
    QCOMPARE(japan,
             QStringLiteral("[IDS_REQUIRED_MISSING_TEXT]\n"
                            "    [IDS_COMPJ]\n    [IDS_COMPK]\n    [IDS_ZIP]\n    Prefecture\n    [IDS_CITY]\n"
                            "    [IDS_JPADDR1]\n    [IDS_JPADDR2]\n    [IDS_JPADDR3]\n    [IDS_FNAMEJ]\n"
                            "    [IDS_FNAMEK]\n    [IDS_DEPT]\n    [IDS_PHONE]\n    [IDS_FAX]\n"
                            "\n[IDS_INVALID_EMAIL]\n\n[IDS_REQCONTACT]\n"));
    QCOMPARE(elsewhere,
             QStringLiteral("[IDS_REQUIRED_MISSING_TEXT]\n    [IDS_COMP]\n    [IDS_ADDR]\n    [IDS_LNAME]\n"
                            "\n[IDS_INVALID_TEXT]\n    [IDS_ADDR]\n    [IDS_CITY]\n"));
}

QTEST_GUILESS_MAIN(tst_CUserInfoErrorMessage)
#include "tst_CUserInfoErrorMessage.moc"
