#include "data/Utilities.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "documents/DocumentFile.h"

// Every value is XML-escaped, fixed texts included (the escape leaves them as they are), so the
// document is well-formed and valid against its own DTD whatever the customer typed.
int Utilities::CreateRegEmailXML(DocumentWrite how)
{
    if (!m_pInternalData || m_pInternalData->m_szRegDataPath.isEmpty())
        return 1;
    const CInternalData& d = *m_pInternalData;

    QString children;
    QString declarations;
    QString elements;
    auto element = [&](const QString& name, const QString& value) {
        children += children.isEmpty() ? name : XMLRootDeclaration.arg(name);
        declarations += XMLElementFormat.arg(name);
        elements += XMLBeginTagFormat.arg(name) + RemoveXMLSpecialCharacters(value)
            + XMLEndTagFormat.arg(name);
    };
    auto unlessSelect = [](const QString& v) { return v == SelectField ? QString() : v; };
    const bool company = d.customertype == QLatin1String("c") || d.customertype == QLatin1String("C");

    element(VersionKey, KTVersion);
    element(CodePageField, QStringLiteral("UTF-8"));
    element(ProductField, m_szProductCode);
    element(ReleaseField, QStringLiteral("%1.%2.%3").arg(m_szRelease, m_szSubRelease, m_szMinorRelease));
    element(CountryField, d.country);
    element(RequestType, QString::number(m_nMode));
    element(ClientField, d.customertype);
    element(CompField, company ? d.comp : QString());
    element(CustIDField, QString());
    element(Add1Field, d.add1);
    element(Add2Field, d.add2);
    element(Add3Field, d.add3);
    element(CityField, d.city);
    element(StateField, unlessSelect(d.state));
    element(ZipField, d.zip);
    element(SalutationField, unlessSelect(d.sal));
    element(LastNameField, d.lname);
    element(FirstNameField, d.fname);
    element(DeptField, d.dept);
    element(CompKatakanaField, d.country == QLatin1String("JP") ? d.compkat : QString());
    element(TelephoneNumber, d.GetFormattedPhone());
    element(FaxNumber, d.GetFormattedFax());
    element(EmailField, d.email);
    element(NoEmailField, QStringLiteral("0"));
    element(MKQField, d.GetMKQforOploBackend());
    element(DealerField, d.dealer);
    element(UsageTypeField, m_nUsage == -1 ? QString() : QString::number(m_nUsage));
    element(ProdLangField, d.m_szProdLang);
    element(OSNAME_KEY, m_szOSName);
    element(OSVERSION_KEY, m_szOSVersion);
    element(SYSTEM_TYPE_KEY, m_szSystemType);
    element(COMPUTER_NAME_KEY, m_szComputerName);

    const QString crlf = QStringLiteral("\r\n");
    QString text;
    text += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>") + crlf;
    text += XMLDOCTYPEHead + XMLRootElement + QStringLiteral(" [") + crlf;
    text += XMLElementHead + XMLRootElement + QStringLiteral(" (") + children + QStringLiteral(")>") + crlf;
    text += declarations;
    text += XMLDOCTYPETail + crlf;
    text += QLatin1Char('<') + XMLRootElement + QLatin1Char('>') + crlf;
    text += elements;
    text += QStringLiteral("</") + XMLRootElement + QLatin1Char('>') + crlf;

    const QString path = d.m_szRegDataPath + GetRegEmailXML();
    const bool written = how == DocumentWrite::Forced
        ? DocumentFile::write(path, text, DocumentFile::Encoding::Utf8)
        : DocumentFile::writeUnforced(path, text, DocumentFile::Encoding::Utf8);
    return written ? 0 : 1;
}
