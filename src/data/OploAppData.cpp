#include "data/OploAppData.h"

#include "data/KTConstants.h"

void OploAppData::ResetAttributes()
{
    m_nMode = 0;
    m_bVoluntary = false;
    m_nUsage = 0;
    m_szUserFirstName.clear();
    m_szUserLastName.clear();
    m_szUserCompany.clear();
    m_szUserText4.clear();
    m_szUserText5.clear();
    m_szProductName.clear();
    m_szProductCode.clear();
    m_szRelease.clear();
    m_szSubRelease.clear();
    m_szMinorRelease = QStringLiteral("0");
    m_szLocale = kDefaultLocaleID;
    m_szRegDataPath.clear();
    m_szBannerImagePath.clear();
    m_szBandImagePath.clear();
    m_bNoDynamic = false;
    m_bNoMarketingQuestion = false;
    m_chReleaseType = QChar(u' ');
    m_szResourceLocation.clear();
    m_nParentPID = -1;
}

void Transform(const unsigned short* source, QString& target, int maxLength)
{
    if (!source)
        return;
    qsizetype length = 0;
    while (source[length] != 0)
        ++length;
    // Copied unit by unit: fromUtf16 would swallow a leading U+FEFF as a byte-order mark.
    QString text(reinterpret_cast<const QChar*>(source), length);
    if (maxLength >= 0 && text.size() > maxLength) {
        int cut = maxLength;
        // Keep a surrogate pair whole: a cut between its halves would leave half a character.
        if (cut > 0 && text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate())
            --cut;
        text.truncate(cut);
    }
    target = text;
}
