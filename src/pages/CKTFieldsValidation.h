#pragma once

#include <QChar>
#include <QString>

// Acceptance rules for single customer-data texts; a rule says only yes or no.
// Rules whose name ends in "jp" add the Japanese requirements to the general rule.
class CKTFieldsValidation
{
public:
    CKTFieldsValidation() = delete;

    static bool ValidateBasic(const QString& text, const QString& pattern);
    static bool ValidateBasic(const QString& text, int minLength, int maxLength, const QString& invalidChars);
    static bool IsMatchPattern(const QChar& ch, const QString& pattern);
    static bool IsAlphaContained(const QString& text);
    static bool IsWideNumeric(const QChar& ch);
    static bool ValidateWideNumeric(const QString& text);
    static bool IsZenkakuKatakana(const QChar& ch);
    static bool IsZenkakuKatakana(const QString& text);
    static bool IsHankakuKatakana(const QChar& ch);

    static bool ValidateName(const QString& text);
    static bool ValidateNamejp(const QString& text);
    static bool ValidateNameKatakana(const QString& text);
    static bool ValidateCompanyName(const QString& text);
    static bool ValidateCompanyNamejp(const QString& text);
    static bool ValidateCompanyNameKatakana(const QString& text);
    static bool ValidateAuthResellName(const QString& text);
    static bool ValidateAuthResellNamejp(const QString& text);
    static bool ValidateDepartment(const QString& text);
    static bool ValidateDepartmentjp(const QString& text);
    static bool ValidateAddress1(const QString& text);
    static bool ValidateAddress1jp(const QString& text, const bool& asciiOnly);
    static bool ValidateCity(const QString& text);
    static bool ValidateCityjp(const QString& text);
    static bool ValidateZip(const QString& text);
    static bool ValidateZipus(const QString& text);
    static bool ValidateZipjp(const QString& text);
    static bool ValidatePhoneNumber(const QString& text);
    static bool ValidateFaxNumber(const QString& text);
    static bool ValidateEmail(const QString& text);

    // Compiles the rules' patterns before their first use; the customer-details page calls it
    // while it waits for the user, so that the check at the click compiles nothing.
    static void Prepare();
};
