#pragma once

#include <QDateTime>
#include <QString>

// One earlier registration of the product family: when its information page was last written
// and the product name that page marks.
class CPrevProductInfo
{
public:
    CPrevProductInfo() = default;
    CPrevProductInfo(const QDateTime& date, const QString& productName)
        : m_date(date), m_szProductName(productName) {}
    virtual ~CPrevProductInfo() = default;
    CPrevProductInfo(const CPrevProductInfo&) = default;
    CPrevProductInfo& operator=(const CPrevProductInfo&) = default;

    QDateTime m_date;
    QString m_szProductName;
};
