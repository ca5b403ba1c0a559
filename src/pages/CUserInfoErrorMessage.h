#pragma once

#include <QString>
#include <QtGlobal>

// Text of the message box that lists every problem of the customer-details form: missing
// fields, refused fields, the e-mail hint and the contact rule, each under its heading.
class CUserInfoErrorMessage
{
public:
    enum FieldFlag : quint32 {
        CompanyMissing = 0x1,
        Address1Missing = 0x2,
        CityMissing = 0x4,
        PhoneIncomplete = 0x8,
        FirstNameMissing = 0x10,
        LastNameMissing = 0x20,
        StateMissing = 0x40,
        KanaLastNameMissing = 0x80,
        CompanyKanaMissing = 0x100,
        KanaFirstNameMissing = 0x200,
        ZipMissing = 0x400,
        Address2Missing = 0x800,
        CompanyInvalid = 0x1000,
        AddressInvalid = 0x2000,
        CityInvalid = 0x4000,
        FirstNameInvalid = 0x8000,
        LastNameInvalid = 0x10000,
        CompanyKanaInvalid = 0x20000,
        KanaLastNameInvalid = 0x40000,
        Address3Missing = 0x100000,
        ZipInvalid = 0x1000000,
        PhoneInvalid = 0x2000000,
        FaxInvalid = 0x4000000,
        FaxIncomplete = 0x8000000,
        EmailInvalid = 0x10000000,
        KanaFirstNameInvalid = 0x40000000,
        ContactMissing = 0x80000000
    };
    enum DepartmentFlag : quint32 { DepartmentInvalid = 0x01, DepartmentMissing = 0x10 };
    enum AddressFlag : quint32 { Address1Refused = 0x1, Address2Refused = 0x2, Address3Refused = 0x4 };

    static constexpr quint32 MissingFieldMask = 0x28100FFF;
    static constexpr quint32 InvalidFieldMask = 0x470FF000;
    static constexpr quint32 MissingDepartmentMask = 0xF0;
    static constexpr quint32 InvalidDepartmentMask = 0x0F;

    struct Flags
    {
        quint32 field = 0;
        quint32 department = 0;
        quint32 address = 0;
        bool any() const { return field != 0 || department != 0; }
    };

    static QString Build(const Flags& flags, bool individual, bool japan, const QString& stateLabel);

    static void GatherCompanyName(QString& text, quint32 fieldFlags, bool required, bool japan);
    static void GatherAddress(QString& text, quint32 fieldFlags, quint32 addressFlags, bool required,
                              bool japan, const QString& stateLabel);
    static void GatherName(QString& text, quint32 fieldFlags, bool required, bool japan);
    static void GatherDept(QString& text, quint32 departmentFlags, bool required);
    static void GatherEmailPhoneFax(QString& text, quint32 fieldFlags, bool required);
};
