#include "HostRecord.h"

#include "KantrelLibrary.h"

namespace {
const unsigned short* text(const QString& s)
{
    return reinterpret_cast<const unsigned short*>(s.utf16());
}
}

HostRecord::HostRecord()
{
    if (!KantrelLibrary::load())
        return;
    m_record = KantrelLibrary::createInstance();
    setProduct(QStringLiteral("Norvex Draft"), QStringLiteral("NDR"), QStringLiteral("en_US"),
               QStringLiteral("2024"), QStringLiteral("0"), QStringLiteral("1"), QLatin1Char('F'));
    setUser(QStringLiteral("Ada"), QStringLiteral("Lovelace"), QStringLiteral("Analytical Engines Ltd"));
}

HostRecord::~HostRecord()
{
    if (m_record)
        KantrelLibrary::releaseInstance(m_record);
}

void HostRecord::setProduct(const QString& name, const QString& code, const QString& locale, const QString& release,
                            const QString& subRelease, const QString& minorRelease, QChar releaseType)
{
    m_productName = name;
    m_productCode = code;
    m_locale = locale;
    m_release = release;
    m_subRelease = subRelease;
    m_minorRelease = minorRelease;
    m_releaseType = releaseType;
    if (!m_record)
        return;
    KantrelLibrary::setProductInfo(m_record, text(name), text(code), text(locale), text(release), text(subRelease),
                                   text(minorRelease), releaseType.unicode());
}

void HostRecord::setUser(const QString& first, const QString& last, const QString& company)
{
    m_firstName = first;
    m_lastName = last;
    m_company = company;
    if (!m_record)
        return;
    const QString empty;
    KantrelLibrary::setUserInfo(m_record, text(first), text(last), text(company), text(empty), text(empty));
}

void HostRecord::setKana(const QString& kana1, const QString& kana2, const QString& kanaCompany)
{
    if (!m_record)
        return;
    KantrelLibrary::setKanaUserInfo(m_record, text(kana1), text(kana2), text(kanaCompany));
}

void HostRecord::setRegDataPath(const QString& folder)
{
    if (!m_record)
        return;
    KantrelLibrary::setRegDataPath(m_record, text(folder));
}

void HostRecord::setResourceLocation(const QString& folder)
{
    if (!m_record)
        return;
    KantrelLibrary::setResourceLocation(m_record, text(folder), -1);
}

void HostRecord::setNoDynamic(bool on)
{
    if (!m_record)
        return;
    KantrelLibrary::setNoDynamic(m_record, on ? 1 : 0);
}

void HostRecord::setNoMarketingQuestion(bool on)
{
    if (!m_record)
        return;
    KantrelLibrary::setNoMarketingQuestion(m_record, on ? 1 : 0);
}

void HostRecord::setUsage(int usage)
{
    if (!m_record)
        return;
    KantrelLibrary::setUsage(m_record, usage);
}
