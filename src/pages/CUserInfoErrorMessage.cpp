#include "pages/CUserInfoErrorMessage.h"

#include <QObject>

namespace {

void addItem(QString& text, const QString& label)
{
    text += QStringLiteral("    ") + label + QStringLiteral("\n");
}

bool has(quint32 flags, quint32 bit)
{
    return (flags & bit) != 0;
}

} // namespace

QString CUserInfoErrorMessage::Build(const Flags& flags, bool individual, bool japan, const QString& stateLabel)
{
    QString text;
    // The department is listed for individuals too: a refused department must not leave the
    // invalid heading standing without a line.
    auto gatherSection = [&](bool required) {
        if (!individual) {
            GatherCompanyName(text, flags.field, required, japan);
            GatherAddress(text, flags.field, flags.address, required, japan, stateLabel);
            GatherName(text, flags.field, required, japan);
            GatherDept(text, flags.department, required);
        } else {
            GatherName(text, flags.field, required, japan);
            GatherAddress(text, flags.field, flags.address, required, japan, stateLabel);
            GatherDept(text, flags.department, required);
        }
        GatherEmailPhoneFax(text, flags.field, required);
    };

    if (has(flags.field, MissingFieldMask) || has(flags.department, MissingDepartmentMask)) {
        text = QObject::tr("Please enter information in the required fields:\n", "IDS_REQUIRED_MISSING_TEXT")
            + QStringLiteral("\n");
        gatherSection(true);
    }
    if (has(flags.field, InvalidFieldMask) || has(flags.department, InvalidDepartmentMask)) {
        if (!text.isEmpty())
            text += QStringLiteral("\n");
        text += QObject::tr("Field contains invalid character(s) or is not formatted correctly:\n", "IDS_INVALID_TEXT")
            + QStringLiteral("\n");
        gatherSection(false);
    }
    if (has(flags.field, EmailInvalid)) {
        if (!text.isEmpty())
            text += QStringLiteral("\n");
        text += QObject::tr("Invalid Email address - do not include spaces or commas.  Example: name@example.com",
                            "IDS_INVALID_EMAIL")
            + QStringLiteral("\n");
    }
    if (has(flags.field, ContactMissing)) {
        if (!text.isEmpty())
            text += QStringLiteral("\n");
        text += QObject::tr("You must enter at least one of the following:\n\tEmail\n\tTelephone\n\tFax\n", "IDS_REQCONTACT")
            + QStringLiteral("\n");
    }
    return text;
}

void CUserInfoErrorMessage::GatherCompanyName(QString& text, quint32 fieldFlags, bool required, bool japan)
{
    if (has(fieldFlags, required ? CompanyMissing : CompanyInvalid))
        addItem(text, japan ? QObject::tr("Company name (Kanji)", "IDS_COMPJ") : QObject::tr("Company name", "IDS_COMP"));
    if (has(fieldFlags, required ? CompanyKanaMissing : CompanyKanaInvalid))
        addItem(text, QObject::tr("Company name (Zenkaku Kana)", "IDS_COMPK"));
}

void CUserInfoErrorMessage::GatherAddress(QString& text, quint32 fieldFlags, quint32 addressFlags, bool required,
                                          bool japan, const QString& stateLabel)
{
    if (japan) {
        if (has(fieldFlags, required ? ZipMissing : ZipInvalid))
            addItem(text, QObject::tr("ZIP/Postal code", "IDS_ZIP"));
        if (required && has(fieldFlags, StateMissing))
            addItem(text, stateLabel);
        if (has(fieldFlags, required ? CityMissing : CityInvalid))
            addItem(text, QObject::tr("City", "IDS_CITY"));
        if (required ? has(fieldFlags, Address1Missing) : has(addressFlags, Address1Refused))
            addItem(text, QObject::tr("Town", "IDS_JPADDR1"));
        if (required ? has(fieldFlags, Address2Missing) : has(addressFlags, Address2Refused))
            addItem(text, QObject::tr("Street address", "IDS_JPADDR2"));
        if (required ? has(fieldFlags, Address3Missing) : has(addressFlags, Address3Refused))
            addItem(text, QObject::tr("Building name (and Suite number)", "IDS_JPADDR3"));
        return;
    }
    if (has(fieldFlags, required ? Address1Missing : AddressInvalid))
        addItem(text, QObject::tr("Street address", "IDS_ADDR"));
    if (has(fieldFlags, required ? CityMissing : CityInvalid))
        addItem(text, QObject::tr("City", "IDS_CITY"));
    if (required && has(fieldFlags, StateMissing))
        addItem(text, stateLabel);
    if (has(fieldFlags, required ? ZipMissing : ZipInvalid))
        addItem(text, QObject::tr("ZIP/Postal code", "IDS_ZIP"));
}

void CUserInfoErrorMessage::GatherName(QString& text, quint32 fieldFlags, bool required, bool japan)
{
    if (japan) {
        if (has(fieldFlags, required ? LastNameMissing : LastNameInvalid))
            addItem(text, QObject::tr("Last name (Kanji)", "IDS_LNAMEJ"));
        if (has(fieldFlags, required ? FirstNameMissing : FirstNameInvalid))
            addItem(text, QObject::tr("First name (Kanji)", "IDS_FNAMEJ"));
        if (has(fieldFlags, required ? KanaLastNameMissing : KanaLastNameInvalid))
            addItem(text, QObject::tr("Last name (Zenkaku Kana)", "IDS_LNAMEK"));
        if (has(fieldFlags, required ? KanaFirstNameMissing : KanaFirstNameInvalid))
            addItem(text, QObject::tr("First name (Zenkaku Kana)", "IDS_FNAMEK"));
        return;
    }
    if (has(fieldFlags, required ? FirstNameMissing : FirstNameInvalid))
        addItem(text, QObject::tr("First name", "IDS_FNAME"));
    if (has(fieldFlags, required ? LastNameMissing : LastNameInvalid))
        addItem(text, QObject::tr("Last name", "IDS_LNAME"));
}

void CUserInfoErrorMessage::GatherDept(QString& text, quint32 departmentFlags, bool required)
{
    if (has(departmentFlags, required ? DepartmentMissing : DepartmentInvalid))
        addItem(text, QObject::tr("Department", "IDS_DEPT"));
}

void CUserInfoErrorMessage::GatherEmailPhoneFax(QString& text, quint32 fieldFlags, bool required)
{
    if (has(fieldFlags, required ? PhoneIncomplete : PhoneInvalid))
        addItem(text, QObject::tr("Telephone", "IDS_PHONE"));
    if (has(fieldFlags, required ? FaxIncomplete : FaxInvalid))
        addItem(text, QObject::tr("Fax", "IDS_FAX"));
}
