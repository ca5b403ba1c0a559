/*
 * Checks registration fields by length, forbidden characters and pattern, with extra tests on
 * single characters. ValidateBasic works on trimmed text that has gone through
 * WideWidth2HalfWidth, while the single-character tests see the text they were given; a rule can
 * therefore refuse a wide digit even where the converted text passes. Patterns are cached per
 * thread and must match the whole text.
 */
#include "pages/CKTFieldsValidation.h"

#include "data/KTConstants.h"
#include "data/TextFunctions.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Qt 4 read "(", ")" and "|" inside brackets as themselves; the class keeps them.
const QString kZenkakuKatakanaPattern = QStringLiteral("[()|\\x{30A0}-\\x{30FF}\\x{31F0}-\\x{31FF}]");
const QString kHankakuKatakanaPattern = QStringLiteral("[\\x{FF61}-\\x{FF9F}]");
// The separator range ")" to ":" was written high to low (":-)") for Qt 4.
const QString kPhonePattern = QStringLiteral(
    "[(]*[0-9]{2,}[)-:._]*[(]*[0-9\\-_,.:]{6,}[)-:._]*"
    "(?:(?:[(]*[extEXT]{1,3})*[0-9\\[)-:._xX]{2,}(?:[)-:._xX]|[extEXT]{1,3})*)*");
// (L+(\.L+)*)+ accepts the same texts as L+(\.L+)* but backtracks exponentially on a refusal.
// The final label may be longer than four characters (".museum", ".email").
const QString kEmailPattern = QStringLiteral(
    "[a-zA-Z0-9_\\-+.]{1,50}@[a-zA-Z0-9_\\-%#!+]+(?:\\.[a-zA-Z0-9_\\-+%#!]+)*"
    "\\.[a-zA-Z0-9\\-_]{1,63}(?:\\.[a-zA-Z]{2})*");
// Qt 4 matched UTF-16 units, so both halves of a surrogate pair fell in U+0100..U+FFFF.
const QString kCityJpPattern = QStringLiteral("[\\x{0100}-\\x{FFFF}\\x{10000}-\\x{10FFFF}.,\\-\\s]+");
// Accepts 12345, 12345-6789, 12345 6789 and 123456789. The pattern lets the group of four repeat,
// but ValidateZip limits the length to ten.
const QString kZipUsPattern = QStringLiteral("[0-9]{5}(?:(?:-|\\s)*[0-9]{4})*");
// Checks only length and characters; the next pattern counts the digits. 123-4567 meets both,
// while 12-34-56 has the right shape but only six digits.
const QString kZipJpShapePattern = QStringLiteral("[0-9\\-]{7,8}");
const QString kZipJpDigitsPattern = QStringLiteral("[0-9]{7}");
const QString kAsciiAddressPattern = QStringLiteral("[0-9a-zA-Z-]");
const QString kAsciiNamePattern = QStringLiteral("[a-zA-Z0-9]");
// Every pattern the rules below match.
const QString* const kRulePatterns[] = {&kZenkakuKatakanaPattern, &kHankakuKatakanaPattern, &kPhonePattern,
                                        &kEmailPattern, &kCityJpPattern, &kZipUsPattern, &kZipJpShapePattern,
                                        &kZipJpDigitsPattern, &kAsciiAddressPattern, &kAsciiNamePattern};

// Compiling a pattern costs more than matching it, and a page's validation matches the same few
// patterns many times. The rules run on the GUI thread, where the patterns are prepared.
const QRegularExpression& anchored(const QString& pattern)
{
    // Each thread has its own cache, so no lock is needed. The returned reference points into the
    // hash and a later insertion may move the entry, so use it before asking for another pattern.
    thread_local QHash<QString, QRegularExpression> compiled;
    auto it = compiled.constFind(pattern);
    if (it == compiled.constEnd())
        it = compiled.insert(pattern, QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                                         QRegularExpression::UseUnicodePropertiesOption));
    return *it;
}

bool exactMatch(const QString& text, const QString& pattern)
{
    return anchored(pattern).match(text).hasMatch();
}

QString preStep(const QString& text)
{
    return WideWidth2HalfWidth(text.trimmed());
}

template <typename Pred>
bool anyChar(const QString& text, Pred pred)
{
    // An empty text gives false, so the rules that negate this result accept it.
    for (const QChar& ch : text) {
        if (pred(ch))
            return true;
    }
    return false;
}

} // namespace

void CKTFieldsValidation::Prepare()
{
    // Call this on the thread that validates: another thread would fill only its own cache.
    for (const QString* pattern : kRulePatterns)
        anchored(*pattern).optimize();
}

bool CKTFieldsValidation::ValidateBasic(const QString& text, const QString& pattern)
{
    return exactMatch(preStep(text), pattern);
}

bool CKTFieldsValidation::ValidateBasic(const QString& text, int minLength, int maxLength,
                                        const QString& invalidChars)
{
    const QString folded = preStep(text);
    // A negative limit switches that check off. The length is counted after preStep, so the blanks
    // around a text do not count.
    if (minLength >= 0 && folded.size() < minLength)
        return false;
    if (maxLength >= 0 && folded.size() > maxLength)
        return false;
    return !anyChar(folded, [&](QChar ch) { return invalidChars.contains(ch); });
}

bool CKTFieldsValidation::IsMatchPattern(const QChar& ch, const QString& pattern)
{
    return exactMatch(QString(ch), pattern);
}

bool CKTFieldsValidation::IsAlphaContained(const QString& text)
{
    // Goes through whole code points, so a letter such as U+20BB7 counts; its two UTF-16 halves
    // taken singly are not letters.
    for (const char32_t cp : text.toUcs4()) {
        if (QChar::isLetter(cp))
            return true;
    }
    return false;
}

bool CKTFieldsValidation::IsWideNumeric(const QChar& ch)
{
    // The bound keeps out the ASCII digits. U+FF15 counts as wide, and so do decimal digits of
    // other scripts above it, such as U+0665.
    return ch.unicode() > 0x100 && ch.category() == QChar::Number_DecimalDigit;
}

bool CKTFieldsValidation::ValidateWideNumeric(const QString& text)
{
    // Passes when no wide digit is present, so an empty text passes too.
    return !anyChar(text, [](QChar ch) { return IsWideNumeric(ch); });
}

bool CKTFieldsValidation::IsZenkakuKatakana(const QChar& ch)
{
    return IsMatchPattern(ch, kZenkakuKatakanaPattern);
}

bool CKTFieldsValidation::IsZenkakuKatakana(const QString& text)
{
    // Spaces are skipped, so an empty or blank text passes; one Latin letter among the katakana is
    // enough to fail.
    return !anyChar(text, [](QChar ch) { return !ch.isSpace() && !IsZenkakuKatakana(ch); });
}

bool CKTFieldsValidation::IsHankakuKatakana(const QChar& ch)
{
    return IsMatchPattern(ch, kHankakuKatakanaPattern);
}

bool CKTFieldsValidation::ValidateName(const QString& text)
{
    // The basic check does not ask for a letter; the second test does, so "123" is refused.
    return ValidateBasic(text, 1, 50, INVALID_CHARSET_2) && IsAlphaContained(text);
}

bool CKTFieldsValidation::ValidateNamejp(const QString& text)
{
    // One wide digit, half-width katakana, or ASCII letter or digit is enough to refuse the name,
    // as in 山田1.
    return ValidateName(text) && !anyChar(text, [](QChar ch) {
        return IsWideNumeric(ch) || IsHankakuKatakana(ch) || IsMatchPattern(ch, kAsciiNamePattern);
    });
}

bool CKTFieldsValidation::ValidateNameKatakana(const QString& text)
{
    // Accepts empty text; whether the field must be filled in is not decided here.
    return IsZenkakuKatakana(text);
}

bool CKTFieldsValidation::ValidateCompanyName(const QString& text)
{
    return ValidateBasic(text, 1, 50, INVALID_CHARSET_2) && IsAlphaContained(text);
}

bool CKTFieldsValidation::ValidateCompanyNamejp(const QString& text)
{
    // Unlike ValidateNamejp, this does not refuse ASCII letters and digits, which company names
    // may contain.
    return ValidateCompanyName(text)
        && !anyChar(text, [](QChar ch) { return IsWideNumeric(ch) || IsHankakuKatakana(ch); });
}

bool CKTFieldsValidation::ValidateCompanyNameKatakana(const QString& text)
{
    return IsZenkakuKatakana(text);
}

bool CKTFieldsValidation::ValidateAuthResellName(const QString& text)
{
    // No letter is required, unlike in ValidateCompanyName.
    return ValidateBasic(text, 1, 50, INVALID_CHARSET_2);
}

bool CKTFieldsValidation::ValidateAuthResellNamejp(const QString& text)
{
    return ValidateAuthResellName(text) && ValidateWideNumeric(text);
}

bool CKTFieldsValidation::ValidateDepartment(const QString& text)
{
    // Neither length nor forbidden characters are checked; empty text fails because it has no
    // letter.
    return IsAlphaContained(text);
}

bool CKTFieldsValidation::ValidateDepartmentjp(const QString& text)
{
    return ValidateDepartment(text) && ValidateWideNumeric(text);
}

bool CKTFieldsValidation::ValidateAddress1(const QString& text)
{
    return ValidateBasic(text, 1, 50, INVALID_CHARSET_2) && IsAlphaContained(text);
}

bool CKTFieldsValidation::ValidateAddress1jp(const QString& text, const bool& asciiOnly)
{
    if (!ValidateBasic(text, 1, 50, INVALID_CHARSET_2))
        return false;
    // Spaces pass in both modes. With asciiOnly the rest must be ASCII letters, digits or hyphens;
    // otherwise only wide digits and half-width katakana are refused. No letter is required,
    // unlike in ValidateAddress1.
    return !anyChar(text, [&](QChar ch) {
        if (ch.isSpace())
            return false;
        if (asciiOnly)
            return !IsMatchPattern(ch, kAsciiAddressPattern);
        return IsWideNumeric(ch) || IsHankakuKatakana(ch);
    });
}

bool CKTFieldsValidation::ValidateCity(const QString& text)
{
    return ValidateBasic(text, 1, 50, INVALID_CHARSET_2);
}

bool CKTFieldsValidation::ValidateCityjp(const QString& text)
{
    // The pattern leaves out ASCII letters and digits, so "Tokyo" fails while 東京 matches it.
    return ValidateCity(text) && ValidateWideNumeric(text) && ValidateBasic(text, kCityJpPattern)
        && !anyChar(text, [](QChar ch) { return IsHankakuKatakana(ch); });
}

bool CKTFieldsValidation::ValidateZip(const QString& text)
{
    return ValidateBasic(text, 3, 10, INVALID_CHARSET_1);
}

bool CKTFieldsValidation::ValidateZipus(const QString& text)
{
    return ValidateZip(text) && ValidateBasic(text, kZipUsPattern);
}

// Checked on the trimmed text, which is what the page stores.
bool CKTFieldsValidation::ValidateZipjp(const QString& text)
{
    const QString zip = text.trimmed();
    if (zip.isEmpty() || !ValidateZip(zip))
        return false;
    // The later checks would not catch this: -1234567 has eight permitted characters and seven
    // digits.
    if (zip.startsWith(QLatin1Char('-')) || zip.endsWith(QLatin1Char('-')))
        return false;
    if (!ValidateBasic(zip, kZipJpShapePattern))
        return false;
    QString digits = zip;
    // Keeps ASCII digits only. In 12３-4567 the wide digit is dropped, which leaves six digits and
    // fails the count.
    digits.removeIf([](QChar ch) { return ch < u'0' || ch > u'9'; });
    return ValidateBasic(digits, kZipJpDigitsPattern) && ValidateWideNumeric(zip);
}

bool CKTFieldsValidation::ValidatePhoneNumber(const QString& text)
{
    // The pattern's two required digit groups need two and six digits, which agrees with the
    // minimum of eight; the maximum of twenty comes from the length check alone.
    return ValidateBasic(text, 8, 20, INVALID_CHARSET_1) && ValidateBasic(text, kPhonePattern);
}

bool CKTFieldsValidation::ValidateFaxNumber(const QString& text)
{
    return ValidatePhoneNumber(text);
}

bool CKTFieldsValidation::ValidateEmail(const QString& text)
{
    return ValidateBasic(text, kEmailPattern);
}
