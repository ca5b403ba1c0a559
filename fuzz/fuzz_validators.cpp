// The acceptance rules on any text: no crash, no runaway matching (the fuzzer's time-out),
// the same answer twice, and what an accepted text must look like.
#include "FuzzSupport.h"

#include "data/KTConstants.h"
#include "data/TextFunctions.h"
#include "pages/CKTFieldsValidation.h"

using namespace FuzzSupport;
using V = CKTFieldsValidation;

namespace {

// Trims before folding, giving the form on which the checks below measure length and look for
// forbidden characters.
QString folded(const QString& s)
{
    return WideWidth2HalfWidth(s.trimmed());
}

bool hasAny(const QString& s, const QString& set)
{
    for (const QChar ch : s) {
        if (set.contains(ch))
            return true;
    }
    return false;
}

// Tests one direction only: a refused text returns at once, and an accepted one must keep the
// limits after trimming and folding. With a minimum of 3, "  AB " has to be refused, because only
// two characters remain.
void checkBasic(const QString& s, int minLength, int maxLength, const QString& invalid, const char* name)
{
    if (!V::ValidateBasic(s, minLength, maxLength, invalid))
        return;
    const QString f = folded(s);
    check(f.size() >= minLength && f.size() <= maxLength, name, s);
    check(!hasAny(f, invalid), name, s);
}

void checkAll(const QString& s)
{
    using Rule = bool (*)(const QString&);
    // A rule with this signature must be added here to get the repeat test below.
    // ValidateAddress1jp takes a second argument and so is called separately.
    static const Rule rules[] = {
        V::ValidateName, V::ValidateNamejp, V::ValidateNameKatakana, V::ValidateCompanyName,
        V::ValidateCompanyNamejp, V::ValidateCompanyNameKatakana, V::ValidateAuthResellName,
        V::ValidateAuthResellNamejp, V::ValidateDepartment, V::ValidateDepartmentjp, V::ValidateAddress1,
        V::ValidateCity, V::ValidateCityjp, V::ValidateZip, V::ValidateZipus, V::ValidateZipjp,
        V::ValidatePhoneNumber, V::ValidateFaxNumber, V::ValidateEmail, V::IsAlphaContained,
        V::ValidateWideNumeric,
    };
    // Calling each rule twice in a row shows up state that one call leaves behind for the next.
    for (Rule rule : rules)
        check(rule(s) == rule(s), "a rule gave two answers for one text", s);
    const bool ascii = true;
    const bool wide = false;
    V::ValidateAddress1jp(s, ascii);
    V::ValidateAddress1jp(s, wide);
    // Only the first 64 characters go through the per-character tests, which bounds their cost on
    // long inputs.
    for (const QChar ch : s.left(64)) {
        V::IsWideNumeric(ch);
        V::IsZenkakuKatakana(ch);
        V::IsHankakuKatakana(ch);
    }

    checkBasic(s, 1, 50, INVALID_CHARSET_2, "ValidateBasic accepted a text outside its rule");
    checkBasic(s, 3, 10, INVALID_CHARSET_1, "ValidateBasic accepted a text outside its rule");
    if (V::ValidateName(s))
        check(V::IsAlphaContained(s) && folded(s).size() <= 50, "ValidateName accepted", s);
    // The Japanese variant may be stricter than the general rule but never looser; the city check
    // below follows the same pattern.
    if (V::ValidateNamejp(s))
        check(V::ValidateName(s), "ValidateNamejp accepted what ValidateName refuses", s);
    if (V::ValidateCityjp(s))
        check(V::ValidateCity(s), "ValidateCityjp accepted what ValidateCity refuses", s);
    if (V::ValidateZipus(s)) {
        const QString f = folded(s);
        check(f.size() >= 5 && f.left(5).toInt() >= 0 && !hasAny(f, INVALID_CHARSET_1), "ValidateZipus accepted", s);
    }
    if (V::ValidateZipjp(s)) {
        // Digits are counted in the unfolded text, so full-width digits do not count: "123-4567"
        // gives seven, and what separates them is not judged here.
        QString digits;
        for (const QChar ch : s)
            if (ch >= u'0' && ch <= u'9')
                digits += ch;
        check(digits.size() == 7, "ValidateZipjp accepted a code without seven digits", s);
    }
    if (V::ValidatePhoneNumber(s)) {
        const QString f = folded(s);
        check(f.size() >= 8 && f.size() <= 20 && !hasAny(f, INVALID_CHARSET_1), "ValidatePhoneNumber accepted", s);
    }
    if (V::ValidateEmail(s)) {
        // Folding turns a full-width at sign, U+FF20, into "@", so it counts towards the single
        // one allowed. Outer spaces are trimmed away first, so a space found here lies inside the
        // address.
        const QString f = folded(s);
        check(f.count(QLatin1Char('@')) == 1 && !hasAny(f, QStringLiteral("<>\"'\\ \r\n")),
              "ValidateEmail accepted", s);
    }
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initialize();
    return 0;
}

// Both readings of the bytes go through the same checks: UTF-8 for mostly valid text, UTF-16 to
// reach units that decoded UTF-8 cannot produce.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return -1;
    checkAll(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    checkAll(fromUtf16Bytes(data, size));
    return 0;
}
