#include "data/Utilities.h"

#include "data/KTConstants.h"

#include <QStringDecoder>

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

QString Utilities::DecodePage(const QByteArray& data)
{
    auto encoding = QStringConverter::encodingForData(data);
    QStringDecoder decoder(encoding.value_or(QStringConverter::System));
    QString text = decoder(data);
    if (!text.isEmpty() && text.at(0) == QChar(0xFEFF))
        text.remove(0, 1);
    return text;
}
