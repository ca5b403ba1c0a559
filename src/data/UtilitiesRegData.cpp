#include "data/Utilities.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "data/PrivateFile.h"

#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QStringEncoder>

QString Utilities::GetRegDataINI() const
{
    return FileNamePart(m_szProductCode) + FileNamePart(m_szRelease) + FileNamePart(m_szLocaleID) + RegDataIni;
}

QString Utilities::GetDefaultRegDataINI() const
{
    return FileNamePart(m_szProductCode) + FileNamePart(m_szRelease) + kDefaultLocaleID + RegDataIni;
}

bool Utilities::IsFileExisting(const QString& path)
{
    return !path.isEmpty() && QFile::exists(path);
}

QSettings* Utilities::InitializeSetting(bool flag, const QString& path)
{
    Q_UNUSED(flag);
    return new QSettings(path, QSettings::IniFormat);
}

int Utilities::BenchmarkLog(unsigned int milliseconds, const QDateTime& when)
{
    if (!m_pInternalData)
        return 1;
    QFile file(m_pInternalData->m_szRegDataPath + KTBenchmarkLogPage);
    if (!PrivateFile::open(file, QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    const QLocale locale = QLocale::system();
    const QString line = QStringLiteral("%1 %2\t\t%3ms\r\n")
                             .arg(locale.toString(when.date(), QLocale::ShortFormat),
                                  locale.toString(when.time(), QLocale::ShortFormat),
                                  QString::number(milliseconds));
    QStringEncoder encoder(QStringConverter::Utf16LE);
    file.write("\xFF\xFE", 2);
    file.write(encoder.encode(line));
    file.close();
    return 0;
}
