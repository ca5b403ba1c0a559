#pragma once

#include <kantrel/kantrel.h>

#include <QString>

// One host record, created and released through the library's exported functions. The
// constructor fills the product and user details that every test uses.
class HostRecord
{
public:
    HostRecord();
    ~HostRecord();
    HostRecord(const HostRecord&) = delete;
    HostRecord& operator=(const HostRecord&) = delete;

    OploAppData* get() const { return m_record; }

    void setProduct(const QString& name, const QString& code, const QString& locale, const QString& release,
                    const QString& subRelease, const QString& minorRelease, QChar releaseType);
    void setUser(const QString& first, const QString& last, const QString& company);
    void setKana(const QString& kana1, const QString& kana2, const QString& kanaCompany);
    void setRegDataPath(const QString& folder);
    void setResourceLocation(const QString& folder);
    void setNoDynamic(bool on);
    void setNoMarketingQuestion(bool on);
    void setUsage(int usage);

    // What the record was filled with, for the expectations of a test.
    QString productName() const { return m_productName; }
    QString productCode() const { return m_productCode; }
    QString locale() const { return m_locale; }
    QString release() const { return m_release; }
    QString subRelease() const { return m_subRelease; }
    QString minorRelease() const { return m_minorRelease; }
    QChar releaseType() const { return m_releaseType; }
    QString firstName() const { return m_firstName; }
    QString lastName() const { return m_lastName; }
    QString company() const { return m_company; }
    QString regDataFileName() const { return m_productCode + m_release + m_locale + QStringLiteral("RegData.ini"); }

private:
    OploAppData* m_record = nullptr;
    QString m_productName;
    QString m_productCode;
    QString m_locale;
    QString m_release;
    QString m_subRelease;
    QString m_minorRelease;
    QChar m_releaseType;
    QString m_firstName;
    QString m_lastName;
    QString m_company;
};
