/*
 * Builds the list of earlier registered products from the registration pages saved in a folder.
 * collectRegInfoHTML picks files by name, parseRegInfoHTML checks the name more closely and reads
 * the marked texts, and AddPrevProductInfo puts each result in date order for GetPrevProductInfo
 * to read by index. The product code and locale come from m_pUtilities, which must be set first;
 * without it the list stays empty. Each collection starts by clearing the list.
 */
#include "data/CInternalData.h"

#include "data/KTConstants.h"
#include "data/Utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The marker sits near the top of a page; a file of this size is far beyond any page we write.
constexpr qint64 kMaxPageBytes = 1024 * 1024;

// Names are written with character and entity references for the markup characters.
QString unescapeHtml(const QString& s)
{
    // Works in one pass and does not look at decoded text again, so "&amp;lt;" becomes "&lt;" and
    // not "<".
    QString result;
    result.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        if (ch != u'&') {
            result.append(ch);
            continue;
        }
        const qsizetype semi = s.indexOf(QLatin1Char(';'), i + 1);
        // A reference may have at most 11 characters between ampersand and semicolon. Otherwise an
        // ampersand in plain text would be paired with some distant semicolon.
        if (semi < 0 || semi - i > 12) {
            result.append(ch);
            continue;
        }
        const QString ref = s.mid(i + 1, semi - i - 1);
        QString decoded;
        if (ref.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const bool hex = ref.size() > 1 && (ref.at(1) == u'x' || ref.at(1) == u'X');
            const uint code = hex ? ref.mid(2).toUInt(&ok, 16) : ref.mid(1).toUInt(&ok, 10);
            // Zero, surrogates and values above the Unicode range leave decoded empty, as does a
            // number that fails to parse.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t c = code;
                decoded = QString::fromUcs4(&c, 1);
            }
        } else if (ref == QLatin1String("amp")) {
            decoded = QStringLiteral("&");
        } else if (ref == QLatin1String("lt")) {
            decoded = QStringLiteral("<");
        } else if (ref == QLatin1String("gt")) {
            decoded = QStringLiteral(">");
        } else if (ref == QLatin1String("quot")) {
            decoded = QStringLiteral("\"");
        } else if (ref == QLatin1String("apos")) {
            decoded = QStringLiteral("'");
        } else if (ref == QLatin1String("nbsp")) {
            decoded = QString(QChar(0x00A0));
        }
        // An unknown reference stays as written: only the ampersand is copied here, and the loop
        // goes on with the characters after it.
        if (decoded.isEmpty()) {
            result.append(ch);
            continue;
        }
        result.append(decoded);
        // Moves to the semicolon; the loop's own step then passes it.
        i = semi;
    }
    return result;
}

// The text between the start marker found at or after from and the next end marker, or the
// rest of the text when no end marker follows. next receives the end marker's end (-1 without).
QString markedText(const QString& text, qsizetype from, qsizetype* next)
{
    *next = -1;
    const qsizetype start = text.indexOf(szTDStartTagField, from);
    if (start < 0)
        return {};
    const qsizetype valueStart = start + szTDStartTagField.size();
    const qsizetype end = text.indexOf(szTDEndTagField, valueStart);
    if (end < 0)
        return unescapeHtml(text.mid(valueStart));
    *next = end + szTDEndTagField.size();
    // References are decoded only after the cut, so an escaped marker inside a name cannot end the
    // text early.
    return unescapeHtml(text.mid(valueStart, end - valueStart));
}

// Accepts ASCII digits only and refuses an empty text, so a file name needs at least one digit
// between code and locale.
bool isDecimal(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar ch : s) {
        if (ch < u'0' || ch > u'9')
            return false;
    }
    return true;
}

} // namespace

bool CInternalData::collectRegInfoHTML(const QString& folder)
{
    m_prevProductInfo.clear();
    if (!m_pUtilities)
        return true;
    QString dirPath = QDir::fromNativeSeparators(folder);
    if (!dirPath.endsWith(QLatin1Char('/')))
        dirPath.append(QLatin1Char('/'));
    // parseRegInfoHTML skips this prefix by its length, so both must derive it from the product
    // code in the same way.
    const QString prefix = Utilities::FileNamePart(m_pUtilities->m_szProductCode);
    const QString suffix = RegInfoPage + RegInfoExtPage;
    // The order of the files does not matter, as AddPrevProductInfo sorts by date.
    const QFileInfoList entries = QDir(dirPath).entryInfoList(QDir::Files | QDir::NoSymLinks,
                                                              QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // In a name shorter than prefix and suffix together, the same characters could satisfy
        // both tests.
        if (name.size() < prefix.size() + suffix.size()
            || !name.startsWith(prefix, Qt::CaseInsensitive)
            || !name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        QString productName;
        QString second;
        // The file's modification time serves as the registration date.
        if (parseRegInfoHTML(entry.absoluteFilePath(), productName, second))
            AddPrevProductInfo(productName, second, entry.lastModified());
    }
    return true;
}

bool CInternalData::parseRegInfoHTML(const QString& path, QString& name, QString& second)
{
    name.clear();
    second.clear();
    if (!m_pUtilities)
        return false;
    const QString fileName = QFileInfo(path).fileName();
    const qsizetype tail = RegInfoExtPage.size() + RegInfoPage.size();
    if (fileName.size() < tail)
        return false;
    // The page of the current registration is not an earlier one and is left out.
    if (fileName.compare(m_pUtilities->GetRegInfoHTML(), Qt::CaseInsensitive) == 0)
        return false;
    const QString base = fileName.left(fileName.size() - tail);
    // The name consists of code, digits, locale and the fixed ending. With code "AB12" and locale
    // "en", the base "AB12345en" leaves "345" in the middle. A longer code such as "AB12X" leaves
    // a letter there and is refused. The locale part is skipped by length and not compared, so
    // pages in another locale of equal length also pass.
    const qsizetype codeLength = Utilities::FileNamePart(m_pUtilities->m_szProductCode).size();
    const qsizetype localeLength = Utilities::FileNamePart(m_pUtilities->m_szLocaleID).size();
    if (base.size() < codeLength + localeLength)
        return false;
    if (!isDecimal(base.mid(codeLength, base.size() - codeLength - localeLength)))
        return false;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = Utilities::DecodePage(file.read(kMaxPageBytes));
    file.close();

    // A page without markers still counts as parsed and leaves both texts empty. The second text
    // is looked for only from the next table row after the name.
    qsizetype next = -1;
    name = markedText(text, 0, &next);
    if (next >= 0) {
        const qsizetype row = text.indexOf(QLatin1String("<tr>"), next);
        if (row >= 0)
            second = markedText(text, row, &next);
    }
    return true;
}

// Entries already listed keep their own name and date; the new one goes before the first
// entry that is strictly older, so the list stays newest first.
void CInternalData::AddPrevProductInfo(const QString& name, const QString& second, const QDateTime& date)
{
    Q_UNUSED(second);
    qsizetype at = 0;
    // An entry with the same date is passed over, so equal dates keep the order in which they were
    // added.
    while (at < m_prevProductInfo.size() && !(m_prevProductInfo.at(at).m_date < date))
        ++at;
    m_prevProductInfo.insert(at, CPrevProductInfo(date, name));
}

QString CInternalData::GetPrevProductInfo(int index) const
{
    // An index outside the list gives an empty text, but a listed product may have an empty name
    // too, so an empty result does not prove the end of the list.
    if (index < 0 || index >= m_prevProductInfo.size())
        return {};
    return m_prevProductInfo.at(index).m_szProductName;
}
