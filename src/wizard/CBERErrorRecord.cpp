/*
 * Turns the fields of one error into indented XML text for the log. The setters escape text on its
 * way in; CreateBERRecord and CreateFileHeaderTag only join finished pieces, so whatever reaches
 * elementLine must be escaped already. The three line helpers write the tabs, the shared tag
 * prefix and the line feed, which keeps the layout in one place.
 */
#include "wizard/CBERErrorRecord.h"

#include "data/Deployment.h"
#include "data/KTConstants.h"

#include <QDateTime>

namespace {

const QString kLF = QStringLiteral("\n");
const QString kTimestampFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss");

QString openingLine(int tabs, const QString& tag)
{
    return QString(tabs, u'\t') + QLatin1Char('<') + szBERTagPrefix + tag + QLatin1Char('>') + kLF;
}

QString closingLine(int tabs, const QString& tag)
{
    return QString(tabs, u'\t') + QStringLiteral("</") + szBERTagPrefix + tag + QLatin1Char('>') + kLF;
}

QString elementLine(int tabs, const QString& tag, const QString& value)
{
    return QString(tabs, u'\t') + QLatin1Char('<') + szBERTagPrefix + tag + QLatin1Char('>') + value
           + QStringLiteral("</") + szBERTagPrefix + tag + QLatin1Char('>') + kLF;
}

// The character ranges of XML 1.0: a tab (0x9) passes, a NUL or a vertical tab (0xB) does not.
bool allowedInXml(char32_t ch)
{
    return ch == 0x9 || ch == 0xA || ch == 0xD || (ch >= 0x20 && ch <= 0xD7FF) || (ch >= 0xE000 && ch <= 0xFFFD)
           || (ch >= 0x10000 && ch <= 0x10FFFF);
}

} // namespace

// Expects raw text. Text that was escaped before is escaped again, so &lt; would become &amp;lt;.
QString CBERErrorRecord::escape(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A character above 0xFFFF is two units, for example D83D DE00. Both are kept and the
        // index steps over the second; half a pair alone fails this test and the next and is
        // dropped.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept.append(ch);
            kept.append(text.at(++i));
        } else if (!ch.isSurrogate() && allowedInXml(ch.unicode())) {
            kept.append(ch);
        }
    }
    return kept.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('"'), QStringLiteral("&quot;"))
        .replace(QLatin1Char('\''), QStringLiteral("&apos;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
}

void CBERErrorRecord::SetProductInfo(const QString& productLine, const QString& release, const QString& language)
{
    m_szProductLine = escape(productLine);
    m_szRelease = escape(release);
    m_szLanguage = escape(language);
}

void CBERErrorRecord::SetServerError(const QString& url, const QString& code, const QString& message)
{
    m_szServerURL = escape(url);
    m_szErrorCode = escape(code);
    m_szErrorMessage = escape(message);
}

// A record holds one property: a second call replaces the first.
void CBERErrorRecord::SetProperty(const QString& name, const QString& value)
{
    m_szPropertyName = escape(name);
    m_szPropertyValue = escape(value);
}

// Local time without a zone offset, so times from machines in different zones do not compare
// directly.
QString CBERErrorRecord::CreateTimestamp() const
{
    return elementLine(2, szBERTimestampTag, QDateTime::currentDateTime().toString(kTimestampFormat));
}

// The depth is fixed at three tabs, right for an element directly inside a section; deeper
// elements need a tab put in front.
QString CBERErrorRecord::CreateElementTag(const QString& tag, const QString& value) const
{
    return elementLine(3, tag, value);
}

// Opens the root element that the closing tag in CBERErrorLog ends, so the two names must stay the
// same. Log uses this text only for a fresh file: a log keeps the namespace of the deployment it
// was begun under.
QString CBERErrorRecord::CreateFileHeaderTag() const
{
    const QString ns = HTTP_KEY + Deployment::current().makerWebHost() + kBERNamespacePath;
    // schemaLocation is a pair, the namespace and then the schema file, parted by a space; its
    // first half must equal the xmlns:ber value.
    return kBERXmlDeclaration + kLF + QLatin1Char('<') + szBERTagPrefix + szBERFileTag + QLatin1Char(' ')
           + QStringLiteral("xsi:schemaLocation=\"") + ns + QLatin1Char(' ') + kBERSchemaFile + QStringLiteral("\" ")
           + QStringLiteral("xmlns:ber=\"") + ns + QStringLiteral("\" ")
           + QStringLiteral("xmlns:xsi=\"") + kXMLSchemaInstanceNamespace + QStringLiteral("\">") + kLF;
}

// The first field of each section decides whether the section is written: with an empty server URL
// the error code and message are left out too, even if set. A record with no fields still holds
// its timestamp.
QString CBERErrorRecord::CreateBERRecord() const
{
    QString text = openingLine(1, szBERRecordTag) + CreateTimestamp();
    if (!m_szProductLine.isEmpty()) {
        text += openingLine(2, szBERProductInfoTag) + CreateElementTag(szBERProductLineTag, m_szProductLine)
                + CreateElementTag(szBERReleaseTag, m_szRelease) + CreateElementTag(szBERModuleTag, szCurrentModule)
                + CreateElementTag(szBERLanguageTag, m_szLanguage) + closingLine(2, szBERProductInfoTag);
    }
    if (!m_szServerURL.isEmpty()) {
        text += openingLine(2, szBERErrorInfoTag) + CreateElementTag(szBERServerURLTag, m_szServerURL)
                + CreateElementTag(szBERErrorCodeTag, m_szErrorCode)
                + CreateElementTag(szBERErrorMessageTag, m_szErrorMessage) + closingLine(2, szBERErrorInfoTag);
    }
    if (!m_szPropertyName.isEmpty()) {
        // The added tab brings name and value to four, one deeper than the property tag around
        // them.
        text += openingLine(2, szBERPropertyInfoTag) + openingLine(3, szBERPropertyTag)
                + QLatin1Char('\t') + CreateElementTag(szBERPropertyNameTag, m_szPropertyName)
                + QLatin1Char('\t') + CreateElementTag(szBERPropertyValueTag, m_szPropertyValue)
                + closingLine(3, szBERPropertyTag) + closingLine(2, szBERPropertyInfoTag);
    }
    return text + closingLine(1, szBERRecordTag);
}
