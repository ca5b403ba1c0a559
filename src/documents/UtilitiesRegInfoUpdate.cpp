#include "data/Utilities.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "documents/DocumentFile.h"
#include "documents/RegInfoLabels.h"

#include <QFile>
#include <QFileInfo>

using namespace RegInfoLabels;

// Rows are found by their whole label cell ("id=1 width=15%>Label:</td>", the label cell's own
// opening included, since a value may read like a label) inside the section of their heading (up
// to the next rule), and a value is the cell right after the label in the same row. Values are
// escaped as the writer escapes them, so no value can hold a tag that misleads a later patch.

namespace {

constexpr qint64 kPatchLimit = 0x5000;

struct Cell
{
    qsizetype start = -1;
    qsizetype end = -1;
};

QString html(const QString& value)
{
    return Utilities::RemoveXMLSpecialCharacters(value);
}

qsizetype findHeading(const QString& text, const RegInfoLabel& heading)
{
    return text.indexOf(QStringLiteral("<b>") + label(heading) + QStringLiteral("</b>"), 0, Qt::CaseSensitive);
}

qsizetype sectionEnd(const QString& text, qsizetype heading)
{
    const qsizetype rule = text.indexOf(QLatin1String("<hr>"), heading + 1, Qt::CaseInsensitive);
    return rule < 0 ? text.size() : rule;
}

// Position just after the label cell, or -1.
qsizetype findLabelCell(const QString& text, const RegInfoLabel& row, qsizetype from, qsizetype to)
{
    const QString cell = QStringLiteral("id=1 width=15%>") + label(row) + QStringLiteral(":</td>");
    const qsizetype at = text.indexOf(cell, from, Qt::CaseInsensitive);
    if (at < 0 || at + cell.size() > to)
        return -1;
    return at + cell.size();
}

Cell valueCell(const QString& text, qsizetype afterLabel, qsizetype to)
{
    qsizetype rowEnd = text.indexOf(QLatin1String("</tr>"), afterLabel, Qt::CaseInsensitive);
    if (rowEnd < 0 || rowEnd > to)
        rowEnd = to;
    const qsizetype tag = text.indexOf(QLatin1String("<td"), afterLabel, Qt::CaseInsensitive);
    if (tag < 0 || tag >= rowEnd)
        return {};
    const qsizetype open = text.indexOf(QLatin1Char('>'), tag);
    if (open < 0 || open >= rowEnd)
        return {};
    const qsizetype close = text.indexOf(QLatin1String("</td>"), open + 1, Qt::CaseInsensitive);
    if (close < 0 || close > rowEnd)
        return {};
    return {open + 1, close};
}

void replaceCell(QString& text, const Cell& cell, const QString& escaped)
{
    if (QStringView(text).mid(cell.start, cell.end - cell.start) != escaped)
        text.replace(cell.start, cell.end - cell.start, escaped);
}

// Inserted lines go at the start of the line that holds pos, so the page keeps its indentation.
void insertLine(QString& text, qsizetype pos, const QString& lines)
{
    while (pos > 0 && (text.at(pos - 1) == u'\t' || text.at(pos - 1) == u' '))
        --pos;
    text.insert(pos, lines);
}

QString tableStart()
{
    return QStringLiteral("\t<table width=\"100%\" cellspacing=0 cellpadding=0>\r\n");
}

QString wideRow(const RegInfoLabel& row, const QString& escaped)
{
    return QStringLiteral("\t\t<tr><td align=left id=1 width=15%>") + label(row)
        + QStringLiteral(":</td><td align=left id=3>") + escaped + QStringLiteral("</td></tr>\r\n");
}

QString tableEnd()
{
    return QStringLiteral("\t</table>\r\n");
}

void patchCompany(QString& text, const QString& company)
{
    const qsizetype heading = findHeading(text, IDS_USERTITLE);
    if (heading < 0)
        return;
    const qsizetype end = sectionEnd(text, heading);
    const qsizetype row = findLabelCell(text, IDS_NAME, heading, end);
    if (row >= 0) {
        const Cell cell = valueCell(text, row, end);
        if (cell.start >= 0)
            replaceCell(text, cell, html(company));
        return;
    }
    const qsizetype firstRow = text.indexOf(QLatin1String("<tr>"), heading + 1, Qt::CaseInsensitive);
    if (firstRow >= 0 && firstRow < end)
        insertLine(text, firstRow, wideRow(IDS_NAME, html(company)));
}

void patchKanaCompany(QString& text, const QString& kana)
{
    const qsizetype heading = findHeading(text, IDS_USERTITLE);
    if (heading < 0)
        return;
    const qsizetype end = sectionEnd(text, heading);
    const qsizetype row = findLabelCell(text, IDS_COMPK, heading, end);
    if (row >= 0) {
        const Cell cell = valueCell(text, row, end);
        if (cell.start >= 0)
            replaceCell(text, cell, html(kana));
        return;
    }
    const qsizetype tableClose = text.indexOf(QLatin1String("</table>"), heading + 1, Qt::CaseInsensitive);
    if (tableClose < 0 || tableClose >= end)
        return;
    qsizetype at = tableClose + 8;
    if (QStringView(text).mid(at, 2) == QLatin1String("\r\n"))
        at += 2;
    text.insert(at, tableStart() + wideRow(IDS_COMPK, html(kana)) + tableEnd());
}

void patchContact(QString& text, const QString& contactName, const QString& email)
{
    qsizetype heading = findHeading(text, IDS_ADDRESSTITLE);
    if (heading < 0)
        return;
    qsizetype end = sectionEnd(text, heading);
    const qsizetype nameRow = findLabelCell(text, IDS_NAME, heading, end);
    if (nameRow >= 0) {
        const Cell cell = valueCell(text, nameRow, end);
        if (cell.start >= 0)
            replaceCell(text, cell, html(contactName));
    } else {
        const qsizetype table = text.indexOf(QLatin1String("<table"), heading + 1, Qt::CaseInsensitive);
        if (table >= 0 && table < end)
            insertLine(text, table, tableStart() + wideRow(IDS_NAME, html(contactName)) + tableEnd());
    }

    heading = findHeading(text, IDS_ADDRESSTITLE);
    end = sectionEnd(text, heading);
    const qsizetype emailRow = findLabelCell(text, IDS_EMAIL, heading, end);
    if (emailRow >= 0) {
        const Cell cell = valueCell(text, emailRow, end);
        if (cell.start >= 0)
            replaceCell(text, cell, html(email));
        return;
    }
    const qsizetype phoneRow = findLabelCell(text, IDS_PHONE, heading, end);
    if (phoneRow < 0)
        return;
    const qsizetype tableClose = text.indexOf(QLatin1String("</table>"), phoneRow, Qt::CaseInsensitive);
    if (tableClose < 0 || tableClose >= end)
        return;
    insertLine(text, tableClose,
               QStringLiteral("\t\t<tr><td align=left id=1 width=15%>") + label(IDS_EMAIL)
                   + QStringLiteral(":</td><td align=left colspan=3>") + html(email)
                   + QStringLiteral("</td></tr>\r\n"));
}

} // namespace

int Utilities::UpdateRegInfoHTML()
{
    if (!m_pInternalData || m_pInternalData->m_szRegDataPath.isEmpty())
        return 1;
    const CInternalData& d = *m_pInternalData;
    const QString path = d.m_szRegDataPath + GetRegInfoHTML();
    const QFileInfo info(path);
    if (!info.exists())
        return CreateRegInfoHTML();
    if (!info.isFile())
        return 1;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const qint64 size = file.size();
    if (size == 0 || size > kPatchLimit) {
        file.close();
        return CreateRegInfoHTML();
    }
    const QString original = DecodePage(file.readAll());
    file.close();
    if (original.isEmpty())
        return 1;

    QString text = original;
    if (!d.comp.isEmpty())
        patchCompany(text, d.comp);
    if (!d.compkat.isEmpty())
        patchKanaCompany(text, d.compkat);
    if (!d.fname.isEmpty())
        patchContact(text, d.fname + QLatin1Char(' ') + d.lname, d.email);

    if (text == original)
        return 0;
    return DocumentFile::write(path, text, DocumentFile::Encoding::Utf16LEWithMark) ? 0 : 1;
}
