#include "data/Utilities.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "documents/DocumentFile.h"

// The dump holds what the server sent, customer data included, so it is written only while
// the debug switch is on, whoever calls.
int Utilities::CreateDebugOploHTML(const QString& text)
{
    if (!m_pInternalData || !m_pInternalData->m_bDebugOplo || m_pInternalData->m_szRegDataPath.isEmpty())
        return 1;
    return DocumentFile::write(m_pInternalData->m_szRegDataPath + KTDebugOploPage, text,
                               DocumentFile::Encoding::Utf16LEWithMark) ? 0 : 1;
}

void Utilities::insertIntoPage(QString& page, const QString& marker, const QString& text)
{
    if (marker.isEmpty())
        return;
    const qsizetype at = page.indexOf(marker);
    if (at >= 0)
        page.insert(at + marker.size(), text);
}
