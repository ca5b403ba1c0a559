#include "data/Utilities.h"

#include "data/CInternalData.h"
#include "data/Deployment.h"
#include "data/KTConstants.h"
#include "documents/DocumentFile.h"

#include <QTextStream>

// Every text that reaches a script file from the host, the user, the registration server or a
// file passes through toJSString: it then cannot end its script string, and a page that writes
// it into markup gets character references, not tags.

namespace {

void writeVar(QTextStream& out, const QString& name, const QString& scriptSafeValue)
{
    out << "var " << name << "=\"" << scriptSafeValue << "\";\r\n";
}

void writeText(QTextStream& out, const QString& name, const QString& value)
{
    writeVar(out, name, Utilities::toJSString(value));
}

QString yesNo(bool on)
{
    return on ? QStringLiteral("y") : QStringLiteral("n");
}

QString errorNumberText(int number, const QString& detail)
{
    const quint32 bits = quint32(number);
    const int base = (bits & 0xFFF00000u) == 0x80000000u ? 16 : 10;
    if (!detail.isEmpty())
        return QString::number(bits, base) + QLatin1Char('.') + detail;
    if (base == 10)
        return QString::number(number);
    return QString::number(bits, 16);
}

QString releaseText(const Utilities& u)
{
    return QStringLiteral("%1.%2.%3").arg(u.m_szRelease, u.m_szSubRelease, u.m_szMinorRelease);
}

void writeLine(QTextStream& out, const QString& html)
{
    out << JSWriteLnHead << html << JSWriteLnTail;
}

// value must already be safe inside the script string and the HTML attribute.
void writeInput(QTextStream& out, const QString& name, const QString& htmlSafeValue)
{
    writeLine(out, JSHiddenInput.arg(name, htmlSafeValue));
}

void writeInputText(QTextStream& out, const QString& name, const QString& value)
{
    writeInput(out, name, Utilities::toJSString(value));
}

QString actionURL(const CInternalData* data)
{
    if (data && !data->m_szDebugOploURL.isEmpty())
        return data->m_szDebugOploURL;
    return gszOploURL();
}

} // namespace

int Utilities::CreateVarInputFile()
{
    if (m_szUserTempPath.isEmpty())
        return 1;
    static const CInternalData emptyData;
    const CInternalData& d = m_pInternalData ? *m_pInternalData : emptyData;

    QString text;
    QTextStream out(&text);
    writeVar(out, VersionKey, KTVersion);
    writeText(out, ProductField, m_szProductName);
    writeVar(out, RequestType, QString::number(m_nMode));
    writeText(out, ClientField, d.customertype);
    writeText(out, CompField, d.comp);
    writeText(out, Add1Field, d.add1);
    writeText(out, Add2Field, d.add2);
    writeText(out, Add3Field, d.add3);
    writeText(out, CityField, d.city);
    writeText(out, StateField, d.state);
    writeText(out, StateLongField, d.statelong);
    writeText(out, ZipField, d.zip);
    writeText(out, CountryField, d.country);
    writeText(out, CountryLongField, d.countrylong);
    writeText(out, SalutationField, d.sal);
    writeText(out, SalutationLongField, d.sallong);
    writeText(out, FirstNameField, d.fname);
    writeText(out, LastNameField, d.lname);
    writeText(out, TelephoneNumber, d.GetFormattedPhone());
    writeText(out, FaxNumber, d.GetFormattedFax());
    writeText(out, EmailField, d.email);
    writeText(out, MKQField, d.appusage);
    writeText(out, MKQLongField, d.appusagelong);
    writeText(out, DealerField, d.dealer);
    writeText(out, ErrnumField, errorNumberText(d.m_nErrorNum, d.m_szErrorDetail));
    writeText(out, ServerErrorMsg, d.m_szErrorMsg);
    if (d.country == QLatin1String("JP")) {
        writeText(out, CustIDField, d.custid);
        writeText(out, CompKatakanaField, d.compkat);
    }
    writeText(out, DeptField, d.dept);
    writeVar(out, CodePageField, QStringLiteral("UTF-8"));
    writeText(out, RegInfoField, d.m_szRegDataPath + GetRegInfoHTML());
    writeText(out, EmailXMLField, d.m_szRegDataPath + GetRegEmailXML());
    writeVar(out, EmailCheckVariable, yesNo(d.m_bEmailCheck));
    writeText(out, KTAuthErrorReturnField, d.m_szReturnPage);
    writeText(out, ConnectFailField, d.m_szConnectFailPage);
    writeText(out, CountryReturnField, d.m_szCountryReturnPage);
    writeVar(out, ProcessStageField, QString::number(d.m_nProcessStage));
    writeVar(out, OptionalMQField, yesNo(m_bNoMarketingQuestion));
    writeVar(out, DlgBgColorField, QString::asprintf("%.2X%.2X%.2X", 255, 255, 255));
    writeVar(out, DlgFontColorField, QString::asprintf("%.2X%.2X%.2X", 0, 0, 0));
    writeVar(out, szEmailStatusField, QString::number(d.m_nEmailStatus));
    writeVar(out, navigationTypeField, QString::number(d.m_nNavigationType));

    out << "var " << szprevProdInfoField << "= [";
    for (qsizetype i = 0; i < d.m_prevProductInfo.size(); ++i) {
        if (i > 0)
            out << ", ";
        out << '"' << toJSString(d.GetPrevProductInfo(int(i))) << '"';
    }
    out << "];\r\n";

    writeVar(out, szInternetConnectionField, yesNo(hasInternetConnection()));
    writeVar(out, szBetaField, yesNo(d.m_bBeta));
    writeText(out, SurveyTextField, d.m_szSurveyText);
    writeText(out, SurveyURLField, d.m_szSurveyURL);
    writeText(out, szResourceBannerImageField, m_resourceMap.value(ResourceBannerImage));
    writeText(out, szResourceBandImageField, m_resourceMap.value(ResourceBandImage));
    out.flush();

    return DocumentFile::writeUnforced(m_szUserTempPath + ConfirmVars, text,
                                       DocumentFile::Encoding::Utf16LEWithMark) ? 0 : 1;
}

int Utilities::CreateThinPackage()
{
    if (m_szUserTempPath.isEmpty())
        return 1;
    QString text;
    QTextStream out(&text);
    writeLine(out, QStringLiteral("<form name=\\\"oploForm\\\" action=\\\"")
                       + toJSString(actionURL(m_pInternalData))
                       + QStringLiteral("\\\" method=\\\"post\\\">"));
    writeInput(out, PacketVersion, SlimPacketVersion);
    WriteThinData(out);
    if (m_nMode == 6)
        WriteCustomerData(out);
    writeLine(out, QStringLiteral("</form>"));
    out.flush();

    const auto encoding = m_nMode == 6 ? DocumentFile::Encoding::Utf8WithMark
                                       : DocumentFile::Encoding::Utf16LEWithMark;
    return DocumentFile::writeUnforced(m_szUserTempPath + ThinPackageJS, text, encoding) ? 0 : 1;
}

void Utilities::WriteThinData(QTextStream& stream)
{
    const bool registrationOnly = m_nMode == 6;
    const CInternalData* d = m_pInternalData;
    writeInput(stream, VersionKey, KTVersion);
    if (!registrationOnly)
        writeInputText(stream, SessionIDField, d ? d->m_szSessionID : QString());
    writeInput(stream, KTDynamicField, m_bNoDynamic ? szFALSE : szTRUE);
    writeLine(stream, JSHiddenInputWithJSVariable.arg(ProdLangField, ProdLangVariable));
    writeInputText(stream, AssetIDField, d ? d->m_szAssetID : QString());
    writeInputText(stream, ProductField, m_szProductCode);
    const QString release = releaseText(*this);
    writeInputText(stream, ReleaseField, release);
    writeInputText(stream, ReleaseTypeField, m_chReleaseType.isNull() ? QString() : QString(m_chReleaseType));
    writeInput(stream, RequestType, QString::number(m_nMode));
    if (!registrationOnly)
        writeInputText(stream, UserIDField, d ? d->m_szUserID : QString());
    writeInput(stream, OSNAME_KEY, RemoveXMLSpecialCharacters(m_szOSName));
    writeInputText(stream, OSVERSION_KEY, m_szOSVersion);
    writeInputText(stream, SYSTEM_TYPE_KEY, m_szSystemType);
    writeInput(stream, COMPUTER_NAME_KEY, RemoveXMLSpecialCharacters(m_szComputerName));
}

void Utilities::WriteCustomerData(QTextStream& stream)
{
    auto line = [&](const QString& name, const QString& value) {
        stream << JSWriteLnHead;
        WriteUTF8Data(stream, name, value);
        stream << JSWriteLnTail;
    };
    line(CompField, m_szUserCompany);
    if (m_szLocaleID == kJapanLocaleID)
        line(CompKatakanaField, m_pInternalData ? m_pInternalData->compkat : QString());
    line(LastNameField, m_szUserLastName);
    line(FirstNameField, m_szUserFirstName);
    writeInput(stream, EmailField, QString());
}

// The one place that formats a customer input, so it escapes the value for the script string
// and the attribute it lands in.
void Utilities::WriteUTF8Data(QTextStream& stream, const QString& name, const QString& value)
{
    stream << JSHiddenInput.arg(name, toJSString(value));
}

void Utilities::WriteNormalData(QTextStream& stream)
{
    static const CInternalData emptyData;
    const CInternalData& d = m_pInternalData ? *m_pInternalData : emptyData;
    const bool japan = d.country == QLatin1String("JP");
    writeInputText(stream, CountryField, d.country);
    if (!d.custid.isEmpty() && japan) {
        writeInputText(stream, CustIDField, d.custid);
        writeInputText(stream, TelephoneNumber, d.GetFormattedPhone());
    } else {
        auto unlessSelect = [](const QString& v) { return v == SelectField ? QString() : v; };
        writeInputText(stream, ClientField, d.customertype);
        writeInputText(stream, CompField, d.comp);
        if (japan)
            writeInputText(stream, CompKatakanaField, d.compkat);
        writeInputText(stream, DeptField, d.dept);
        writeInputText(stream, Add1Field, d.add1);
        writeInputText(stream, Add2Field, d.add2);
        writeInputText(stream, Add3Field, d.add3);
        writeInputText(stream, CityField, d.city);
        writeInputText(stream, StateField, unlessSelect(d.state));
        writeInputText(stream, ZipField, d.zip);
        writeInputText(stream, SalutationField, unlessSelect(d.sal));
        writeInputText(stream, LastNameField, d.lname);
        writeInputText(stream, FirstNameField, d.fname);
        writeInputText(stream, TelephoneNumber, d.GetFormattedPhone());
        writeInputText(stream, FaxNumber, d.GetFormattedFax());
        writeInputText(stream, EmailField, d.email);
        writeInputText(stream, MKQField, d.GetMKQforOploBackend());
        writeInputText(stream, DealerField, d.dealer);
    }
    writeInputText(stream, UsageTypeField, m_nUsage == -1 ? QString() : QString::number(m_nUsage));
}
