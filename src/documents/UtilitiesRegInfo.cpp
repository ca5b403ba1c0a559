#include "data/Utilities.h"

#include "data/CInternalData.h"
#include "data/Deployment.h"
#include "data/KTConstants.h"
#include "documents/DocumentFile.h"
#include "documents/RegInfoLabels.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

using namespace RegInfoLabels;

namespace {

const QString kTableStart = QStringLiteral("\t<table width=\"100%\" cellspacing=0 cellpadding=0>\r\n");
const QString kTableEnd = QStringLiteral("\t</table>\r\n");
const QString kRowStart = QStringLiteral("\t\t<tr><td align=left id=1 width=15%>");
const QString kCellStart = QStringLiteral("\t\t<td align=left id=1 width=15%>");
const QString kHalfValue = QStringLiteral(":</td><td align=left id=2 width=35%>");
const QString kWideValue = QStringLiteral(":</td><td align=left id=3>");
const QString kRowEnd = QStringLiteral("</td></tr>\r\n");
const QString kEmptyPair = QStringLiteral("<td align=left id=1>&nbsp;</td><td align=left id=2>&nbsp;</td>");
const QString kNbsp = QStringLiteral("&nbsp;");

// Values go into text and double-quoted attributes; the markup characters become references.
QString html(const QString& value)
{
    return Utilities::RemoveXMLSpecialCharacters(value);
}

// Inside a comment references are not read, but no value may bring "--" and so end it early.
QString commentText(const QString& value)
{
    QString text = html(value);
    text.replace(QLatin1String("--"), QLatin1String("-&#45;"));
    return text;
}

QString makerSite()
{
    const Deployment deployment = Deployment::current();
    QString site = HTTP_KEY + deployment.makerWebHost();
    if (deployment.makerWebPort() != 80)
        site += QLatin1Char(':') + QString::number(deployment.makerWebPort());
    return site;
}

} // namespace

QString Utilities::RegInfoTimeStamp(const QDateTime& moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    const int offset = moment.offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    return QString::asprintf("%4d-%02d-%02dT%02d:%02d%s%02d:%02d", date.year(), date.month(), date.day(),
                             time.hour(), time.minute(), offset < 0 ? "-" : "+", minutes / 60, minutes % 60);
}

int Utilities::CreateRegInfoHTML(DocumentWrite how)
{
    if (!m_pInternalData || m_pInternalData->m_szRegDataPath.isEmpty())
        return 1;
    const CInternalData& d = *m_pInternalData;
    const QString path = d.m_szRegDataPath + GetRegInfoHTML();

    const bool company = d.customertype == QLatin1String("c");
    const bool individual = d.customertype == QLatin1String("i");
    const bool japan = d.country == QLatin1String("JP");
    const bool salutationShown = !japan && d.sal != SelectField;
    const bool stateShown = d.state != SelectField && !d.statelong.isEmpty() && !d.formStPrRegData.isEmpty();
    const QString stateCells = QStringLiteral("\r\n\t\t<td align=left id=1 width=15%>") + html(d.formStPrRegData)
        + QStringLiteral("</td><td align=left id=2 width=35%>") + html(d.statelong) + QStringLiteral("</td>");

    QString nameRow = kRowStart + label(IDS_NAME) + kWideValue;
    if (salutationShown)
        nameRow += html(d.sallong) + kNbsp;
    nameRow += html(d.fname) + kNbsp + html(d.lname) + kRowEnd;

    QString t;
    t += QStringLiteral("<html>\r\n<head>\r\n\t<title>Registration Information</title>\r\n");
    t += QStringLiteral("\t<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=") + GetCodePageISO()
        + QStringLiteral("\">\r\n");
    t += QStringLiteral("\t<STYLE TYPE=\"text/css\">\r\n\t\tHR { color : \"#0066cc\";}\r\n"
                        "\t\tTD#1{ width : \"20%\"; vertical-align=\"top\";}\r\n"
                        "\t\tTD#2{ width : \"30%\"; vertical-align=\"top\";}\r\n"
                        "\t\tTD#3{ width : \"80%\"; vertical-align=\"top\";}\r\n\t</STYLE>\r\n");
    t += QStringLiteral("</head>\r\n\r\n<body>\r\n");

    t += QStringLiteral("\t<H2>") + html(m_szProductName) + kNbsp
        + label(IDS_REGINFOTITLE) + QStringLiteral("</H2><hr>\r\n");
    t += QLatin1Char('\t') + label(IDS_PRINTMSG)
        + kNbsp + label(IDS_REGINFOLOCATION) + kNbsp
        + html(path) + QStringLiteral("\r\n");

    t += QStringLiteral("\t<hr><b>") + label(IDS_PRODUCTTITLE) + QStringLiteral("</b>\r\n");
    t += kTableStart + kRowStart + label(IDS_PRODUCT) + kHalfValue + szTDStartTagField
        + html(m_szProductName) + szTDEndTagField + QStringLiteral("</td>") + kEmptyPair
        + QStringLiteral("</tr>\r\n") + kTableEnd;

    t += QStringLiteral("\t\t<hr><b>")
        + (company ? label(IDS_USERTITLE) : label(IDS_ADDRESSTITLE))
        + QStringLiteral("</b>\r\n") + kTableStart;

    if (individual)
        t += nameRow;
    if (company) {
        t += kRowStart + label(IDS_NAME) + kWideValue + html(d.comp) + kRowEnd;
        if (japan) {
            t += kTableEnd + kTableStart;
            t += kRowStart + label(IDS_CUSTID) + kHalfValue + html(d.custid) + QStringLiteral("</td>\r\n");
            t += kCellStart + label(IDS_DEPT) + kHalfValue + html(d.dept) + kRowEnd;
            t += kRowStart + label(IDS_COMPK)
                + QStringLiteral(":</td><td align=left id=2 valign=\"top\">") + html(d.compkat) + kRowEnd;
            t += kTableEnd + kTableStart;
        }
    }

    const QString nextRow = QStringLiteral("\r\n\t\t<tr><td align=left id=1 width=15%>");
    if (japan) {
        t += kRowStart + label(IDS_ZIP) + kHalfValue + html(d.zip) + QStringLiteral("</td>\r\n");
        if (stateShown)
            t += stateCells;
        t += QStringLiteral("</tr>\r\n");
        t += kRowStart + label(IDS_CITY) + QStringLiteral(":</td><td align=left id=2>") + html(d.city)
            + QStringLiteral("</td>") + kTableEnd + kTableStart;
        t += kRowStart + label(IDS_JPADDR1) + QStringLiteral("</td><td align=left id=3>") + html(d.add1)
            + QStringLiteral("</td></tr>");
        if (!d.add2.isEmpty())
            t += nextRow + label(IDS_JPADDR2) + QStringLiteral("</td><td align=left id=3>")
                + html(d.add2) + QStringLiteral("</td></tr>");
        if (!d.add3.isEmpty())
            t += nextRow + label(IDS_JPADDR3)
                + QStringLiteral("</td><td align=left id=3>") + html(d.add3) + QStringLiteral("</td></tr>");
        t += QStringLiteral("\r\n") + kTableEnd + kTableStart;
        t += kRowStart + label(IDS_COUNTRY) + kHalfValue + html(d.countrylong)
            + QStringLiteral("</td>\r\n") + QStringLiteral("\t\t") + kEmptyPair + QStringLiteral("</tr>\r\n");
    } else {
        const QString street = label(IDS_ADDR);
        t += kRowStart + street + QStringLiteral(" 1:</td><td align=left id=3>") + html(d.add1) + QStringLiteral("</td></tr>");
        if (!d.add2.isEmpty())
            t += nextRow + street + QStringLiteral(" 2:</td><td align=left id=3>") + html(d.add2) + QStringLiteral("</td></tr>");
        if (!d.add3.isEmpty())
            t += nextRow + street + QStringLiteral(" 3:</td><td align=left id=3>") + html(d.add3) + QStringLiteral("</td></tr>");
        t += QStringLiteral("\r\n");
        if (d.m_bHasZipPostal)
            t += kTableEnd + kTableStart;
        t += kRowStart + label(IDS_CITY) + kHalfValue + html(d.city) + QStringLiteral("</td>");
        if (stateShown)
            t += stateCells;
        t += QStringLiteral("</tr>\r\n\t\t<tr>");
        if (d.m_bHasZipPostal)
            t += QStringLiteral("<td align=left id=1 width=15%>") + label(IDS_ZIP) + kHalfValue
                + html(d.zip) + QStringLiteral("</td>\r\n");
        t += kCellStart + label(IDS_COUNTRY) + kHalfValue + html(d.countrylong) + kRowEnd;
    }

    if (company) {
        t += kTableEnd + QStringLiteral("\t\t<hr><b>") + label(IDS_ADDRESSTITLE)
            + QStringLiteral("</b>\r\n") + kTableStart + nameRow + kTableEnd + kTableStart;
    }

    const QString fax = d.GetFormattedFax();
    t += kRowStart + label(IDS_PHONE) + kHalfValue + html(d.GetFormattedPhone()) + QStringLiteral("</td>");
    if (!fax.isEmpty())
        t += QStringLiteral("\r\n\t\t<td align=left id=1 width=15%>") + label(IDS_FAX) + kHalfValue + html(fax)
            + QStringLiteral("</td>");
    else
        t += QStringLiteral("<td align=left id=1 width=15%></td><td align=left id=2 width=35%></td>");
    t += QStringLiteral("</tr>\r\n");
    if (!d.email.isEmpty())
        t += kRowStart + label(IDS_EMAIL) + QStringLiteral(":</td><td align=left colspan=3>") + html(d.email)
            + kRowEnd;
    if (!d.dealer.isEmpty())
        t += kRowStart + label(IDS_DEALER)
            + QStringLiteral(":</td><td align=left colspan=3 valign=\"top\">") + html(d.dealer) + kRowEnd;
    if (!japan && !d.dept.isEmpty())
        t += kRowStart + label(IDS_DEPT) + QStringLiteral(":</td><td align=left colspan=3>")
            + html(d.dept) + kRowEnd;
    t += kTableEnd;

    if (!d.appusagelong.isEmpty())
        t += kTableStart + kRowStart + label(IDS_APPUS) + kWideValue + html(d.appusagelong)
            + kRowEnd + kTableEnd;

    const QString site = html(makerSite());
    t += QStringLiteral("\t<hr><b>") + label(IDS_CONTACTINFOTITLE) + QStringLiteral("</b>\r\n");
    t += kTableStart + kRowStart + label(IDS_INTERNET) + kHalfValue + QStringLiteral("<a href=\"") + site
        + QStringLiteral("\">") + site + QStringLiteral("</a></td>\r\n");
    if (!d.formWebData.isEmpty()) {
        const bool hasScheme = d.formWebData.startsWith(HTTP_KEY, Qt::CaseInsensitive)
            || d.formWebData.startsWith(HTTPS_KEY, Qt::CaseInsensitive);
        t += kCellStart + label(IDS_INTERNETREGISTER)
            + QStringLiteral(":</td><td align=left id=2 width=35%><A HREF=\"") + (hasScheme ? QString() : HTTP_KEY)
            + html(d.formWebData) + QStringLiteral("\">") + html(d.formWebData) + QStringLiteral("</A></td>");
    }
    t += QStringLiteral("</tr>\r\n");
    if (!d.formEmailData.isEmpty())
        t += kRowStart + label(IDS_EMAIL) + kHalfValue + QStringLiteral("<a href=\"mailto:")
            + html(d.formEmailData) + QStringLiteral("\">") + html(d.formEmailData) + QStringLiteral("</a></td></tr>");
    t += kTableEnd + QStringLiteral("\t\r\n\t<hr>\r\n");

    t += QStringLiteral("\t<center><I><font color=\"") + DisabledColor + QStringLiteral("\">")
        + RegInfoTimeStamp(QDateTime::currentDateTime()) + kNbsp.repeated(15) + label(IDS_VERSION) + kNbsp
        + html(d.m_szFrameworkVersion) + QStringLiteral("</font></I></center>\r\n");
    t += QStringLiteral("</body>\r\n");

    auto data = [&](const QString& key, const QString& value) {
        t += QStringLiteral("<!-- ") + key + QStringLiteral(" = ") + commentText(value) + QStringLiteral(" -->\r\n");
    };
    t += QStringLiteral("<!-- Data -->\r\n");
    data(ProductField, m_szProductName);
    data(ReleaseField, QStringLiteral("%1.%2.%3").arg(m_szRelease, m_szSubRelease, m_szMinorRelease));
    data(RequestType, QString::number(m_nMode));
    data(ClientField, d.customertype);
    data(AssetIDField, d.m_szAssetID);
    t += QStringLiteral("<!-- End Data -->\r\n</html>\r\n");

    const bool written = how == DocumentWrite::Forced
        ? DocumentFile::write(path, t, DocumentFile::Encoding::Utf16LEWithMark)
        : DocumentFile::writeUnforced(path, t, DocumentFile::Encoding::Utf16LEWithMark);
    return written ? 0 : 1;
}

void Utilities::PrintRequestForm()
{
    const QString path = (m_pInternalData ? m_pInternalData->m_szRegDataPath : QString()) + GetRegInfoHTML();
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return;
    QMessageBox::critical(nullptr, QStringLiteral("Kantrel"),
                          QStringLiteral("Failed to activate the default browser for printing preview! "
                                         "Please check your system setting."),
                          QMessageBox::Ok);
}
