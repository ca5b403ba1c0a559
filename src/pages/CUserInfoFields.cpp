#include "pages/CUserInfoFields.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "pages/CKTFieldsValidation.h"
#include "platform/IContentController.h"

using V = CKTFieldsValidation;
using M = CUserInfoErrorMessage;

namespace {

const QString kNorthAmericanCountries = QStringLiteral("US,CA,PM");
const QString kJapanCountry = QStringLiteral("jp");
const QString kUnitedStatesCountry = QStringLiteral("us");

QString partnerOf(const QString& field)
{
    return field + QStringLiteral("1");
}

QString readText(IContentController& page, const QString& field)
{
    return page.getTextValue(FormName, field, 0);
}

struct NumberParts
{
    QString area;
    QString number;
    QString ext;
};

// Reads the three parts, stores them trimmed, and judges them as read.
NumberParts readNumber(IContentController& page, const QString& areaField, const QString& numberField,
                       const QString& extField, QString& area, QString& number, QString& ext)
{
    NumberParts parts{readText(page, areaField), readText(page, numberField), readText(page, extField)};
    area = parts.area.trimmed();
    number = parts.number.trimmed();
    ext = parts.ext.trimmed();
    return parts;
}

quint32 judgeNumber(const NumberParts& parts, const QString& formatted, bool (*validate)(const QString&),
                    bool northAmerica, quint32 incomplete, quint32 refused)
{
    if (parts.area.isEmpty())
        return (!parts.number.isEmpty() || !parts.ext.isEmpty()) ? incomplete : 0;
    if (parts.number.isEmpty() || parts.area.size() > 5)
        return incomplete;
    const int minimumLength = parts.number.contains(QLatin1Char('-')) ? 8 : 7;
    if (!validate(formatted))
        return refused;
    if (northAmerica && (parts.area.size() < 3 || parts.number.size() < minimumLength))
        return refused;
    return 0;
}

} // namespace

bool CUserInfoFields::IsJapan(const QString& countryCode)
{
    return countryCode.compare(kJapanCountry, Qt::CaseInsensitive) == 0;
}

bool CUserInfoFields::IsIndividual(const QString& customerType)
{
    return customerType == Individual;
}

bool CUserInfoFields::IsNorthAmerica(const QString& countryCode)
{
    return kNorthAmericanCountries.contains(countryCode, Qt::CaseInsensitive);
}

bool CUserInfoFields::IsUnitedStates(const QString& countryCode)
{
    return countryCode.compare(kUnitedStatesCountry, Qt::CaseInsensitive) == 0;
}

void CUserInfoFields::Fill(IContentController& page, const CInternalData& data, const Utilities& utilities)
{
    const bool japan = IsJapan(data.country);
    page.setTextValue(FormName, CompField, data.comp.isEmpty() ? utilities.m_szUserCompany : data.comp, 0);
    if (japan)
        page.setTextValue(FormName, CompKatakanaField, data.compkat, 0);
    page.setTextValue(FormName, Add1Field, data.add1, 0);
    page.setTextValue(FormName, Add2Field, data.add2, 0);
    page.setTextValue(FormName, Add3Field, data.add3, 0);
    page.setTextValue(FormName, CityField, data.city, 0);
    page.setSelectValue(FormName, StateField, data.state, 0);
    page.setTextValue(FormName, ZipField, data.zip, 0);
    page.setSelectValue(FormName, SalutationField, data.sal, 0);

    const QString firstName = data.fname.isEmpty() ? utilities.m_szUserFirstName : data.fname;
    if (japan)
        SetCombineFields(page, FirstNameField, partnerOf(FirstNameField), firstName);
    else
        page.setTextValue(FormName, FirstNameField, firstName, 0);
    const QString lastName = data.lname.isEmpty() ? utilities.m_szUserLastName : data.lname;
    if (japan)
        SetCombineFields(page, LastNameField, partnerOf(LastNameField), lastName);
    else
        page.setTextValue(FormName, LastNameField, lastName, 0);

    page.setTextValue(FormName, EmailField, data.email, 0);
    page.setTextValue(FormName, TelephoneNumberArea, data.phone, 0);
    page.setTextValue(FormName, TelephoneNumberNumber, data.phone1, 0);
    page.setTextValue(FormName, TelephoneNumberExt, data.phone2, 0);
    page.setTextValue(FormName, FaxNumberArea, data.fax, 0);
    page.setTextValue(FormName, FaxNumberNumber, data.fax1, 0);
    page.setTextValue(FormName, FaxNumberExt, data.fax2, 0);

    // Coming back from the confirmation page to edit, the user must find these answers again.
    page.setTextValue(FormName, DeptField, data.dept, 0);
    page.setSelectValue(FormName, MKQField, data.appusage, 0);
    page.setMultiChoices(FormName, partnerOf(mqFlagField),
                         utilities.m_bNoMarketingQuestion ? QStringLiteral("1") : QString(), 0);
}

CUserInfoErrorMessage::Flags CUserInfoFields::ReadAndValidate(IContentController& page, CInternalData& data,
                                                              Utilities& utilities)
{
    M::Flags flags;
    const bool japan = IsJapan(data.country);
    const bool individual = IsIndividual(data.customertype);
    const bool northAmerica = IsNorthAmerica(data.country);

    bool isNumber = false;
    const qlonglong marketing = page.getMultiChoices(FormName, partnerOf(mqFlagField), 0).toLongLong(&isNumber, 10);
    utilities.m_bNoMarketingQuestion = isNumber && marketing != 0;

    if (!individual) {
        const QString comp = readText(page, CompField);
        data.comp = comp.trimmed();
        if (comp.isEmpty())
            flags.field |= M::CompanyMissing;
        else if (!V::ValidateCompanyName(comp) || (japan && !V::ValidateCompanyNamejp(comp)))
            flags.field |= M::CompanyInvalid;

        if (japan) {
            const QString compkat = readText(page, CompKatakanaField);
            data.compkat = compkat.trimmed();
            if (compkat.isEmpty())
                flags.field |= M::CompanyKanaMissing;
            else if (!V::ValidateNameKatakana(compkat))
                flags.field |= M::CompanyKanaInvalid;
        }
    }

    const QString dept = readText(page, DeptField);
    data.dept = dept.trimmed();
    if (!dept.isEmpty()) {
        if (!V::ValidateDepartment(dept) || (japan && !V::ValidateDepartmentjp(dept)))
            flags.department |= M::DepartmentInvalid;
    } else if (japan && !individual) {
        flags.department |= M::DepartmentMissing;
    }

    const QString add1 = readText(page, Add1Field);
    data.add1 = add1.trimmed();
    if (add1.isEmpty()) {
        flags.field |= M::Address1Missing;
    } else if (!V::ValidateAddress1(add1) || (japan && !V::ValidateAddress1jp(add1, false))) {
        flags.field |= M::AddressInvalid;
        flags.address |= M::Address1Refused;
    }

    const QString add2 = readText(page, Add2Field);
    data.add2 = add2.trimmed();
    if (add2.isEmpty()) {
        if (japan)
            flags.field |= M::Address2Missing;
    } else if (japan ? !V::ValidateAddress1jp(add2, true) : !V::ValidateAddress1(add2)) {
        flags.field |= M::AddressInvalid;
        flags.address |= M::Address2Refused;
    }

    const QString add3 = readText(page, Add3Field);
    data.add3 = add3.trimmed();
    if (add3.isEmpty()) {
        if (japan && !individual)
            flags.field |= M::Address3Missing;
    } else if (japan ? !V::ValidateAddress1jp(add3, false) : !V::ValidateBasic(add3, -1, -1, INVALID_CHARSET_2)) {
        flags.field |= M::AddressInvalid;
        flags.address |= M::Address3Refused;
    }

    const QString city = readText(page, CityField);
    data.city = city.trimmed();
    if (city.isEmpty())
        flags.field |= M::CityMissing;
    else if (!V::ValidateCity(city) || (japan && !V::ValidateCityjp(city)))
        flags.field |= M::CityInvalid;

    QString stateText;
    long stateIndex = -1;
    data.state = page.getSelectValue(FormName, StateField, stateText, &stateIndex);
    data.statelong = stateText;
    if (!stateText.isEmpty() && stateIndex == 0)
        flags.field |= M::StateMissing;

    const QString zip = readText(page, ZipField);
    data.zip = zip.trimmed();
    if (zip.isEmpty()) {
        if (!stateText.isEmpty())
            flags.field |= M::ZipMissing;
    } else if (!V::ValidateZip(zip) || (IsUnitedStates(data.country) && !V::ValidateZipus(zip))
               || (japan && !V::ValidateZipjp(zip))) {
        flags.field |= M::ZipInvalid;
    }

    QString salText;
    long salIndex = -1;
    const QString sal = page.getSelectValue(FormName, SalutationField, salText, &salIndex);
    if (!salText.isEmpty() && salIndex == 0)
        salText.clear();
    data.sal = sal.trimmed();
    data.sallong = salText.trimmed();

    if (japan) {
        int status = 0;
        data.fname = GetCombineFields(page, FormName, FirstNameField, &status, KanjiRule).trimmed();
        if (status & FirstEmpty)
            flags.field |= M::LastNameMissing;
        if (status & SecondEmpty)
            flags.field |= M::FirstNameMissing;
        if (status & FirstNotKanji)
            flags.field |= M::LastNameInvalid;
        if (status & SecondNotKanji)
            flags.field |= M::FirstNameInvalid;
        status = 0;
        data.lname = GetCombineFields(page, FormName, LastNameField, &status, KanaRule).trimmed();
        if (status & FirstEmpty)
            flags.field |= M::KanaLastNameMissing;
        if (status & SecondEmpty)
            flags.field |= M::KanaFirstNameMissing;
        if (status & FirstNotKana)
            flags.field |= M::KanaLastNameInvalid;
        if (status & SecondNotKana)
            flags.field |= M::KanaFirstNameInvalid;
    } else {
        const QString fname = readText(page, FirstNameField);
        data.fname = fname.trimmed();
        if (fname.isEmpty())
            flags.field |= M::FirstNameMissing;
        else if (!V::ValidateName(fname))
            flags.field |= M::FirstNameInvalid;
        const QString lname = readText(page, LastNameField);
        data.lname = lname.trimmed();
        if (lname.isEmpty())
            flags.field |= M::LastNameMissing;
        else if (!V::ValidateName(lname))
            flags.field |= M::LastNameInvalid;
    }

    QString usageText;
    long usageIndex = -1;
    const QString usage = page.getSelectValue(FormName, MKQField, usageText, &usageIndex);
    if (usage == MKQNoSelectionValue || usage.isEmpty())
        usageText.clear();
    data.appusagelong = usageText.trimmed();
    data.appusage = usage.trimmed();

    const QString email = readText(page, EmailField);
    data.email = email.trimmed();
    if (!email.isEmpty() && !V::ValidateEmail(email))
        flags.field |= M::EmailInvalid;

    const NumberParts phone = readNumber(page, TelephoneNumberArea, TelephoneNumberNumber, TelephoneNumberExt,
                                         data.phone, data.phone1, data.phone2);
    flags.field |= judgeNumber(phone, data.GetFormattedPhone(), &V::ValidatePhoneNumber, northAmerica,
                               M::PhoneIncomplete, M::PhoneInvalid);
    const NumberParts fax = readNumber(page, FaxNumberArea, FaxNumberNumber, FaxNumberExt, data.fax, data.fax1,
                                       data.fax2);
    flags.field |= judgeNumber(fax, data.GetFormattedFax(), &V::ValidateFaxNumber, northAmerica, M::FaxIncomplete,
                               M::FaxInvalid);

    if (data.email.isEmpty() && data.GetFormattedPhone().isEmpty() && data.GetFormattedFax().isEmpty())
        flags.field |= M::ContactMissing;
    else if (flags.field & (M::EmailInvalid | M::PhoneInvalid | M::FaxInvalid))
        flags.field |= M::ContactMissing;

    return flags;
}

void CUserInfoFields::SetCombineFields(IContentController& page, const QString& field1, const QString& field2,
                                       const QString& value)
{
    if (value.isEmpty())
        return;
    const int blank = value.indexOf(QLatin1Char(' '));
    if (blank < 0) {
        page.setTextValue(FormName, field1, value, 0);
        return;
    }
    page.setTextValue(FormName, field1, value.left(blank), 0);
    page.setTextValue(FormName, field2, value.mid(blank + 1), 0);
}

QString CUserInfoFields::GetCombineFields(IContentController& page, const QString& form, const QString& field,
                                          int* status, int kind)
{
    const QString first = page.getTextValue(form, field, 0);
    const QString second = page.getTextValue(form, partnerOf(field), 0);
    QString result = first;
    int bits = 0;
    if (first.isEmpty())
        bits |= FirstEmpty;
    else if (kind == KanaRule && !V::ValidateNameKatakana(first))
        bits |= FirstNotKana;
    else if (kind == KanjiRule && !V::ValidateNamejp(first))
        bits |= FirstNotKanji;
    if (second.isEmpty()) {
        bits |= SecondEmpty;
    } else {
        result += QLatin1Char(' ') + second;
        if (kind == KanaRule && !V::ValidateNameKatakana(second))
            bits |= SecondNotKana;
        else if (kind == KanjiRule && !V::ValidateNamejp(second))
            bits |= SecondNotKanji;
    }
    if (status)
        *status = bits;
    return result;
}
