/*
 * Checks the static text rules of CKTFieldsValidation, with no dialog and no state kept between
 * tests. Nearly every test is a pair of slots: the _data slot lists texts with the expected
 * verdict, and its partner passes each one to one or more rules that must agree on it. The tables
 * pin the limits from both sides and show which rules trim blanks, fold full-width characters to
 * ASCII or accept an empty text. A last test feeds long texts to the patterns to see that they
 * still come to an end.
 */
#include "pages/CKTFieldsValidation.h"

#include "data/KTConstants.h"

#include <QTest>

using V = CKTFieldsValidation;

namespace {

// Builds a string from UTF-16 code units, which keeps Japanese text in the tables readable as code
// points and independent of the source file's encoding.
QString u(std::initializer_list<char16_t> units)
{
    QString s;
    for (char16_t c : units)
        s.append(QChar(c));
    return s;
}

} // namespace

class tst_CKTFieldsValidation : public QObject
{
    Q_OBJECT

private slots:
    void email_data();
    void email();
    void phone_data();
    void phone();
    void zipUs_data();
    void zipUs();
    void zipJp_data();
    void zipJp();
    void zip_data();
    void zip();
    void cityJp_data();
    void cityJp();
    void katakana_data();
    void katakana();
    void name_data();
    void name();
    void nameJp_data();
    void nameJp();
    void address_data();
    void address();
    void otherRules_data();
    void otherRules();
    void basicLengthAndCharset_data();
    void basicLengthAndCharset();
    void refusalsReturnPromptly();
};

// The local part may have 50 characters but not 51, and a final label of 64 is refused. Blanks at
// the ends are trimmed, while one inside makes the address invalid.
void tst_CKTFieldsValidation::email_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("one-letter parts") << "a@b.com" << true;
    QTest::newRow("one-letter final label") << "a@b.c" << true;
    QTest::newRow("two-letter labels after") << "john@mail.example.co.uk" << true;
    QTest::newRow("plus in local part") << "a+tag@example.com" << true;
    QTest::newRow("four-letter final") << "a@example.info" << true;
    QTest::newRow("six-letter final") << "curator@collection.museum" << true;
    QTest::newRow("five-letter final") << "me@example.email" << true;
    QTest::newRow("blanks around are trimmed") << "  a@b.com  " << true;
    QTest::newRow("full-width letter folded") << (u({0xFF41}) + "@b.com") << true;
    QTest::newRow("no dot after at") << "a@localhost" << false;
    QTest::newRow("blank inside") << "a b@c.com" << false;
    QTest::newRow("comma") << "a,b@c.com" << false;
    QTest::newRow("two dots") << "a@b..com" << false;
    QTest::newRow("trailing dot") << "a@b.com." << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no at") << "ab.com" << false;
    QTest::newRow("two at signs") << "a@b@c.com" << false;
    QTest::newRow("51-char local part") << (QString(51, 'a') + "@b.com") << false;
    QTest::newRow("50-char local part") << (QString(50, 'a') + "@b.com") << true;
    QTest::newRow("final label of 64") << ("a@b." + QString(64, 'c')) << false;
}

void tst_CKTFieldsValidation::email()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(V::ValidateEmail(text), valid);
}

// An area part of at least two digits comes first, then a separator and the number.
void tst_CKTFieldsValidation::phone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("area-number") << "03-1234567" << true;
    QTest::newRow("three-digit area") << "030-123456" << true;
    QTest::newRow("bracketed area") << "(03)-1234567" << true;
    QTest::newRow("extension") << "555-1234567x12" << true;
    QTest::newRow("dots in number") << "03-12.34.56" << true;
    QTest::newRow("plus as separator") << "03+1234567" << true;
    // The part after the area code needs six characters, and the hyphen is one of them: -34567 has
    // six and passes, whereas -1234 in the too short row has five.
    QTest::newRow("hyphen counts toward six") << "12-34567" << true;
    QTest::newRow("slash") << "03/1234567" << false;
    QTest::newRow("asterisk") << "03*1234567" << false;
    QTest::newRow("one-digit area") << "3-1234567" << false;
    QTest::newRow("leading plus") << "+49-1234567" << false;
    QTest::newRow("blanks") << "03-1234567 ext 5" << false;
    QTest::newRow("too short") << "03-1234" << false;
    // Four digits, a hyphen and fifteen digits make 20 characters, the longest text accepted; one
    // more digit is refused.
    QTest::newRow("20 characters") << "0312-345678901234567" << true;
    QTest::newRow("21 characters") << "0312-3456789012345678" << false;
    QTest::newRow("letters") << "03-12345ab" << false;
    QTest::newRow("empty") << "" << false;
}

// Phone and fax numbers share one table, so a change to either rule alone shows up here.
void tst_CKTFieldsValidation::phone()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(V::ValidatePhoneNumber(text), valid);
    QCOMPARE(V::ValidateFaxNumber(text), valid);
}

// The valid forms have five digits, or five and four with one hyphen or blank between them.
// Position matters as well as length: 1234-56789 has the right ten characters but is refused.
void tst_CKTFieldsValidation::zipUs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("five") << "12345" << true;
    QTest::newRow("zip+4") << "12345-6789" << true;
    QTest::newRow("blank separator") << "12345 6789" << true;
    QTest::newRow("four digits first") << "1234-56789" << false;
    QTest::newRow("two hyphens, eleven characters") << "12345--6789" << false;
    QTest::newRow("four") << "1234" << false;
    QTest::newRow("six") << "123456" << false;
    QTest::newRow("short plus-four") << "12345-678" << false;
    // The text begins with a valid code, so a pattern that is not tied to the end of the text
    // needs the length check to refuse it.
    QTest::newRow("pattern ok but too long") << "12345-6789-1234" << false;
    QTest::newRow("letters") << "1234a" << false;
}

void tst_CKTFieldsValidation::zipUs()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(V::ValidateZipus(text), valid);
}

void tst_CKTFieldsValidation::zipJp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QString wide;
    // U+FF11 to U+FF17 are the full-width digits 1 to 7. The text has the same seven digits as the
    // first valid row, but this rule must not fold them.
    for (char16_t c = 0xFF11; c <= 0xFF17; ++c)
        wide.append(QChar(c));
    // Seven digits are needed, with at most one hyphen, which may stand after the third or the
    // fourth digit but not at either end.
    QTest::newRow("seven digits") << "1234567" << true;
    QTest::newRow("3-4") << "123-4567" << true;
    QTest::newRow("4-3") << "1234-567" << true;
    QTest::newRow("leading hyphen") << "-1234567" << false;
    QTest::newRow("trailing hyphen") << "1234567-" << false;
    QTest::newRow("eight digits") << "12345678" << false;
    QTest::newRow("blank inside") << "123 4567" << false;
    QTest::newRow("two hyphens") << "123--4567" << false;
    QTest::newRow("full-width digits") << wide << false;
    // The stored text is trimmed, so a blank before a leading hyphen does not hide it.
    QTest::newRow("blank then hyphen") << " -1234567" << false;
    QTest::newRow("blanks around valid") << " 123-4567 " << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank only") << "   " << false;
}

void tst_CKTFieldsValidation::zipJp()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(V::ValidateZipjp(text), valid);
}

// The length runs from 3 to 10 characters. Slash and apostrophe are refused here, though the name
// rule accepts both.
void tst_CKTFieldsValidation::zip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("two chars") << "12" << false;
    QTest::newRow("three chars") << "123" << true;
    QTest::newRow("seven with blank") << "SW1 2AB" << true;
    QTest::newRow("ten") << "1234567890" << true;
    QTest::newRow("eleven") << "12345678901" << false;
    QTest::newRow("slash") << "12/345" << false;
    QTest::newRow("apostrophe") << "12'345" << false;
    // U+FF04 folds to the dollar sign, so a forbidden character is caught in its full-width form
    // too.
    QTest::newRow("full-width dollar") << (QStringLiteral("123") + QChar(0xFF04)) << false;
}

void tst_CKTFieldsValidation::zip()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(V::ValidateZip(text), valid);
}

// Kanji may be joined by a blank, an ideographic space or a hyphen. One digit, Latin letter or
// half-width kana is enough to refuse the text, wherever it stands.
void tst_CKTFieldsValidation::cityJp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    const QString tokyo = u({0x6771, 0x4EAC});
    QTest::newRow("kanji") << tokyo << true;
    QTest::newRow("kanji with blank") << (tokyo.left(1) + " " + tokyo.mid(1)) << true;
    QTest::newRow("kanji with ideographic space") << (tokyo.left(1) + QChar(0x3000) + tokyo.mid(1)) << true;
    QTest::newRow("kanji with hyphen") << (tokyo + "-" + tokyo) << true;
    QTest::newRow("latin") << "Tokyo" << false;
    QTest::newRow("kanji then digit") << (tokyo + "1") << false;
    QTest::newRow("kanji then wide digit") << (tokyo + QChar(0xFF11)) << false;
    QTest::newRow("full-width latin") << u({0xFF34, 0xFF4F}) << false;
    QTest::newRow("e acute") << QString(QChar(0x00E9)) << false;
    QTest::newRow("half-width katakana") << (tokyo + QChar(0xFF71)) << false;
    // U+20B9F lies outside the basic plane and is stored as the two units D842 and DF9F. The rule
    // must judge the whole character, since neither unit is a kanji by itself.
    QTest::newRow("supplementary kanji") << (tokyo + QString::fromUcs4(U"\U00020B9F")) << true;
    QTest::newRow("empty") << "" << false;
}

void tst_CKTFieldsValidation::cityJp()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(V::ValidateCityjp(text), valid);
}

// The accepted code points come from the main katakana block and from the extension that starts at
// U+31F0.
void tst_CKTFieldsValidation::katakana_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("U+30A1") << u({0x30A1}) << true;
    QTest::newRow("U+31F0") << u({0x31F0}) << true;
    QTest::newRow("U+30FF") << u({0x30FF}) << true;
    QTest::newRow("hiragana") << u({0x3041}) << false;
    QTest::newRow("half-width") << u({0xFF71}) << false;
    QTest::newRow("parentheses and bar") << "()|" << true;
    QTest::newRow("ideographic space between") << u({0x30AB, 0x30CA, 0x3000, 0x30BF, 0x30ED}) << true;
    QTest::newRow("latin") << "Kana" << false;
    // An empty text passes here, unlike in the name and city rules, so a caller that needs a value
    // has to check for one separately.
    QTest::newRow("empty") << "" << true;
}

void tst_CKTFieldsValidation::katakana()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(V::IsZenkakuKatakana(text), valid);
    QCOMPARE(V::ValidateNameKatakana(text), valid);
    QCOMPARE(V::ValidateCompanyNameKatakana(text), valid);
    // One-character rows also go through the overloads that take a single QChar, which must agree
    // with the string rule. U+FF71 is the one half-width sample among them.
    if (text.size() == 1) {
        QCOMPARE(V::IsZenkakuKatakana(text.at(0)), valid);
        QCOMPARE(V::IsHankakuKatakana(text.at(0)), text.at(0).unicode() == 0xFF71);
    }
}

// Digits alone do not make a name. The limit of 50 applies after trimming: 50 letters with two
// blanks on each side are 54 characters and still pass.
void tst_CKTFieldsValidation::name_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "Anna" << true;
    QTest::newRow("digits only") << "12345" << false;
    QTest::newRow("apostrophe") << "O'Brien" << true;
    QTest::newRow("slash") << "A/B" << true;
    QTest::newRow("less-than") << "Ann<a" << false;
    // U+FF1C folds to the less-than sign and is refused for the same reason as the row before.
    QTest::newRow("full-width less-than") << (QStringLiteral("Ann") + QChar(0xFF1C)) << false;
    QTest::newRow("50 letters") << QString(50, 'a') << true;
    QTest::newRow("50 letters with blanks") << ("  " + QString(50, 'a') + "  ") << true;
    QTest::newRow("51 letters") << QString(51, 'a') << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << " " << false;
}

void tst_CKTFieldsValidation::name()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(V::ValidateName(text), valid);
    QCOMPARE(V::ValidateCompanyName(text), valid);
    QCOMPARE(V::ValidateAddress1(text), valid);
}

// Latin letters pass in full-width form but not in ASCII, the reverse of what one might expect
// from rules that fold. Digits are refused in both forms.
void tst_CKTFieldsValidation::nameJp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    const QString yamada = u({0x5C71, 0x7530});
    QTest::newRow("kanji") << yamada << true;
    QTest::newRow("ascii letters") << "Yamada" << false;
    QTest::newRow("ascii digit") << (yamada + "2") << false;
    QTest::newRow("full-width upper") << u({0xFF21, 0xFF3A}) << true;
    QTest::newRow("full-width lower") << u({0xFF41, 0xFF5A}) << true;
    QTest::newRow("wide digit") << (yamada + QChar(0xFF12)) << false;
    QTest::newRow("half-width katakana") << (yamada + QChar(0xFF71)) << false;
    QTest::newRow("empty") << "" << false;
}

void tst_CKTFieldsValidation::nameJp()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(V::ValidateNamejp(text), valid);
}

// With asciiOnly set, kanji and even a dot are refused, while letters, digits, blank and hyphen
// pass. Without it kanji are welcome, but full-width digits and half-width kana are not.
void tst_CKTFieldsValidation::address_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("asciiOnly");
    QTest::addColumn<bool>("valid");
    const QString chome = u({0x4E01, 0x76EE});
    QTest::newRow("kanji, any") << (chome + " 3") << false << true;
    QTest::newRow("kanji, ascii only") << chome << true << false;
    QTest::newRow("ascii with hyphen and blank") << "Bldg 3-2" << true << true;
    QTest::newRow("ascii with dot") << "Bldg. 3" << true << false;
    QTest::newRow("wide digit") << (chome + QChar(0xFF13)) << false << false;
    QTest::newRow("half-width katakana") << (chome + QChar(0xFF71)) << false << false;
    // Digits and hyphens are enough for this rule, whereas ValidateAddress1 refuses a text of
    // digits alone.
    QTest::newRow("digits only allowed") << "3-2-1" << false << true;
    QTest::newRow("forbidden character") << (chome + "$") << false << false;
    QTest::newRow("empty") << "" << false << false;
}

void tst_CKTFieldsValidation::address()
{
    QFETCH(QString, text);
    QFETCH(bool, asciiOnly);
    QFETCH(bool, valid);
    QCOMPARE(V::ValidateAddress1jp(text, asciiOnly), valid);
}

// Collects rules that need just a few rows each. They differ in small ways: a reseller or a city
// may consist of digits, a department may not, and the Japanese company rule takes ASCII text that
// the Japanese name rule refuses.
void tst_CKTFieldsValidation::otherRules_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("company jp kanji") << "companyjp" << u({0x682A, 0x5F0F}) << true;
    QTest::newRow("company jp ascii") << "companyjp" << "ACME 2" << true;
    QTest::newRow("company jp wide digit") << "companyjp" << (QStringLiteral("ACME") + QChar(0xFF12)) << false;
    QTest::newRow("company jp half-width kana") << "companyjp" << (QStringLiteral("ACME") + QChar(0xFF71)) << false;
    QTest::newRow("reseller digits") << "resell" << "1234" << true;
    QTest::newRow("reseller empty") << "resell" << "" << false;
    QTest::newRow("reseller jp wide digit") << "reselljp" << u({0xFF11}) << false;
    QTest::newRow("department letter") << "dept" << "R&D 2" << true;
    QTest::newRow("department digits") << "dept" << "42" << false;
    QTest::newRow("department empty") << "dept" << "" << false;
    QTest::newRow("department jp wide digit") << "deptjp" << (QStringLiteral("R") + QChar(0xFF12)) << false;
    QTest::newRow("city") << "city" << "St. John's" << true;
    QTest::newRow("city forbidden") << "city" << "City?" << false;
    QTest::newRow("city digits allowed") << "city" << "10115" << true;
}

void tst_CKTFieldsValidation::otherRules()
{
    QFETCH(QString, rule);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // The rule column selects the function to call. A new rule name needs its own branch, since
    // without one the result stays false and a row expecting true fails.
    bool result = false;
    if (rule == "companyjp")
        result = V::ValidateCompanyNamejp(text);
    else if (rule == "resell")
        result = V::ValidateAuthResellName(text);
    else if (rule == "reselljp")
        result = V::ValidateAuthResellNamejp(text);
    else if (rule == "dept")
        result = V::ValidateDepartment(text);
    else if (rule == "deptjp")
        result = V::ValidateDepartmentjp(text);
    else if (rule == "city")
        result = V::ValidateCity(text);
    QCOMPARE(result, valid);
}

// Covers the check with explicit limits, where -1 switches a length limit off and an empty set
// forbids no characters.
void tst_CKTFieldsValidation::basicLengthAndCharset_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minLength");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("valid");
    QTest::newRow("no limits") << "" << -1 << -1 << QString() << true;
    // Trimming comes before counting: the four characters shrink to ab, which is below the minimum
    // of 3.
    QTest::newRow("min after trim") << " ab " << 3 << -1 << QString() << false;
    QTest::newRow("max") << "abcd" << -1 << 3 << QString() << false;
    QTest::newRow("backquote in set 1") << "a`b" << -1 << -1 << INVALID_CHARSET_1 << false;
    QTest::newRow("backquote not in set 2") << "a`b" << -1 << -1 << INVALID_CHARSET_2 << true;
    // 0xFF5E less 0xFEE0 is 0x7E, the ASCII tilde, so the folded character is found in the set.
    QTest::newRow("full-width tilde folded") << (QStringLiteral("a") + QChar(0xFF5E)) << -1 << -1
                                            << INVALID_CHARSET_2 << false;
}

void tst_CKTFieldsValidation::basicLengthAndCharset()
{
    QFETCH(QString, text);
    QFETCH(int, minLength);
    QFETCH(int, maxLength);
    QFETCH(QString, set);
    QFETCH(bool, valid);
    QCOMPARE(V::ValidateBasic(text, minLength, maxLength, set), valid);
    // The sizes of both sets are pinned, so a character added or dropped by mistake fails here
    // even if no row uses it.
    QCOMPARE(INVALID_CHARSET_1.size(), 21);
    QCOMPARE(INVALID_CHARSET_2.size(), 18);
}

// Long hostile texts must be refused, not stall the page: the patterns must not backtrack
// exponentially.
void tst_CKTFieldsValidation::refusalsReturnPromptly()
{
    QVERIFY(!V::ValidateEmail("a@" + QString(5000, 'b') + ","));
    QVERIFY(!V::ValidateEmail("a@" + QString(60, 'b') + "!" + QString(60, 'c') + " "));
    // Two digits, a hyphen, sixteen digits and a letter make 20 characters, which is within the
    // length limit, so the refusal has to come from the pattern.
    QVERIFY(!V::ValidatePhoneNumber("12-" + QString(16, '1') + "a"));
    // Only the last of 100001 characters is wrong, so the pattern has to run through the whole
    // text before it can refuse it.
    QVERIFY(!V::ValidateCityjp(QString(100000, QChar(0x6771)) + "1"));
}

// The rules work on plain strings, so a core application without a display is enough.
QTEST_GUILESS_MAIN(tst_CKTFieldsValidation)
#include "tst_CKTFieldsValidation.moc"
