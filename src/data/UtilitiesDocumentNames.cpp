#include "data/Utilities.h"

#include "data/KTConstants.h"

QString Utilities::FileNamePart(const QString& part)
{
    QString result = part;
    result.replace(QLatin1Char('/'), QLatin1Char('_'));
    result.replace(QLatin1Char('\\'), QLatin1Char('_'));
    while (result.contains(QLatin1String("..")))
        result.replace(QLatin1String(".."), QLatin1String("_"));
    return result;
}

QString Utilities::GetRegEmailXML() const
{
    return FileNamePart(m_szProductCode) + FileNamePart(m_szRelease) + FileNamePart(m_szLocaleID)
        + RegEmailXML;
}

QString Utilities::GetRegInfoHTML() const
{
    return FileNamePart(m_szProductCode) + FileNamePart(m_szRelease) + FileNamePart(m_szLocaleID)
        + RegInfoPage + RegInfoExtPage;
}

QString Utilities::GetRegInfoHTMLWildCard() const
{
    return QStringLiteral("%1*%2%3").arg(FileNamePart(m_szProductCode), RegInfoPage, RegInfoExtPage);
}
