#include "data/TextFunctions.h"

#include "data/Utilities.h"

#include <QUrl>

QString WideWidth2HalfWidth(const QString& s)
{
    QString result;
    result.reserve(s.size());
    for (const QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u == 0x3000)
            result.append(QLatin1Char(' '));
        else if (u >= 0xFF00 && u <= 0xFF5E)
            result.append(QChar(char16_t(u - 0xFEE0)));
        else
            result.append(ch);
    }
    return result;
}

// Letters, digits, "-._~", "/" and the delimiters a file URL needs (":" and friends) stay;
// everything else is percent-encoded as UTF-8, including "#?&=%+", so that the value of a
// "p" parameter decodes back to exactly the folder name it came from.
QString Utilities::URLEncode(const QString& s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s, QByteArrayLiteral("/!$'()*,;:@")));
}

QString Utilities::GetCodePageISO()
{
    return QStringLiteral("UTF-16");
}

// Everything that could end a double-quoted script string, break the script line or open
// markup when a page writes the value becomes a decimal character reference.
QString Utilities::toJSString(const QString& s)
{
    QString result;
    result.reserve(s.size());
    for (const QChar ch : s) {
        switch (ch.unicode()) {
        case u'\\': result.append(QLatin1String("&#92;")); break;
        case u'"': result.append(QLatin1String("&#34;")); break;
        case u'\r': result.append(QLatin1String("&#13;")); break;
        case u'\n': result.append(QLatin1String("&#10;")); break;
        case 0x2028: result.append(QLatin1String("&#8232;")); break;
        case 0x2029: result.append(QLatin1String("&#8233;")); break;
        case u'<': result.append(QLatin1String("&#60;")); break;
        case u'>': result.append(QLatin1String("&#62;")); break;
        case u'&': result.append(QLatin1String("&#38;")); break;
        default: result.append(ch); break;
        }
    }
    return result;
}

void Utilities::stripSpaceAndCR(QString& s)
{
    QString result;
    result.reserve(s.size());
    for (const QChar ch : s) {
        if (ch != u' ' && ch != u'\r' && ch != u'\n')
            result.append(ch);
    }
    s = result;
}

// Besides the markup characters, drops what XML 1.0 does not allow at all (other control
// characters, U+FFFE, U+FFFF, halves of surrogate pairs), so that the document stays well-formed.
QString Utilities::RemoveXMLSpecialCharacters(const QString& s)
{
    QString result;
    result.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = s.at(i);
        const char16_t u = ch.unicode();
        if (u == 0)
            break;
        switch (u) {
        case u'\n': result.append(QLatin1String("&#10;")); continue;
        case u'\r': result.append(QLatin1String("&#13;")); continue;
        case u'"': result.append(QLatin1String("&quot;")); continue;
        case u'&': result.append(QLatin1String("&amp;")); continue;
        case u'\'': result.append(QLatin1String("&apos;")); continue;
        case u'<': result.append(QLatin1String("&lt;")); continue;
        case u'>': result.append(QLatin1String("&gt;")); continue;
        case u'\\': result.append(QLatin1String("&#92;")); continue;
        default: break;
        }
        if (ch.isHighSurrogate()) {
            if (i + 1 < n && s.at(i + 1).isLowSurrogate()) {
                result.append(ch);
                result.append(s.at(++i));
            }
            continue;
        }
        if ((u < 0x20 && u != u'\t') || ch.isLowSurrogate() || u == 0xFFFE || u == 0xFFFF)
            continue;
        result.append(ch);
    }
    return result;
}
