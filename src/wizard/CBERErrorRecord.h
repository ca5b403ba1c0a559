#pragma once

#include <QObject>
#include <QString>

// One record of the error-report log. The fields hold the text exactly as it is written into
// the file, so the setters below escape what they are given; code that writes a field
// directly must hand it escaped (see CBERErrorRecord::escape).
class CBERErrorRecord : public QObject
{
    Q_OBJECT
public:
    CBERErrorRecord() = default;

    void SetProductInfo(const QString& productLine, const QString& release, const QString& language);
    void SetServerError(const QString& url, const QString& code, const QString& message);
    void SetProperty(const QString& name, const QString& value);

    QString CreateBERRecord() const;
    QString CreateTimestamp() const;
    QString CreateElementTag(const QString& tag, const QString& value) const;
    QString CreateFileHeaderTag() const;

    // XML-escapes & " ' < > (in that order, so nothing is escaped twice) and drops the
    // characters an XML document may not hold.
    static QString escape(const QString& text);

    QString m_szProductLine;
    QString m_szRelease;
    QString m_szLanguage;
    QString m_szServerURL;
    QString m_szErrorCode;
    QString m_szErrorMessage;
    QString m_szPropertyName;
    QString m_szPropertyValue;
};
