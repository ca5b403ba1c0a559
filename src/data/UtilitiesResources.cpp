#include "data/Utilities.h"

#include "data/KTConstants.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace {

// A custom-environment file holds a few elements; a pipe or a file of this size is not one.
constexpr qint64 kMaxCustomEnvironmentBytes = 1024 * 1024;

QString withoutTrailingSlash(QString path)
{
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QString Utilities::GetFullFilename(const QString& name) const
{
    return m_szResourceLocation + QLatin1Char('/') + name;
}

void Utilities::SetResourceLocation(const QString& path)
{
    if (path.isEmpty()) {
        m_szResourceLocation = queryResourceLocation();
        return;
    }
    m_szResourceLocation = withoutTrailingSlash(QDir::fromNativeSeparators(path));
    if (!QFileInfo::exists(m_szResourceLocation + QLatin1Char('/') + WebdepotFolder)) {
        SetLocaleID(kDefaultLocaleID);
        const int slash = m_szResourceLocation.lastIndexOf(QLatin1Char('/'));
        QString candidate = (slash < 0 ? m_szResourceLocation : m_szResourceLocation.left(slash))
            + QLatin1Char('/') + kDefaultLocaleID;
        if (!QFileInfo::exists(candidate))
            candidate += kLocaleFolderExt;
        m_szResourceLocation = QDir::fromNativeSeparators(candidate);
    }
    m_szResourceLocation = withoutTrailingSlash(m_szResourceLocation);
}

QString Utilities::queryResourceLocation() const
{
    return queryResourceLocation(szDefaultResourceLoc, QCoreApplication::applicationDirPath());
}

QString Utilities::queryResourceLocation(const QString& sharedFolder, const QString& applicationFolder) const
{
    const QString bundle = applicationFolder + kBundleResourcesSuffix + m_szResourceLocaleID;
    const QString candidates[] = {
        sharedFolder + QLatin1Char('/') + m_szResourceLocaleID,
        bundle,
        bundle + kLocaleFolderExt,
    };
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isDir())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return applicationFolder;
}

bool Utilities::parseZelqConfigXMLFile()
{
    return parseZelqConfigXMLFile(szDefaultResourceLoc + QLatin1Char('/') + szZelqConfigXMLFile);
}

bool Utilities::parseZelqConfigXMLFile(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile() || info.size() > kMaxCustomEnvironmentBytes)
        return false;
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    QDomDocument document(szZELQCUSTOMENV);
    if (!document.setContent(input.read(kMaxCustomEnvironmentBytes + 1)))
        return false;

    QDomElement platform;
    const QDomNodeList platforms = document.elementsByTagName(szPLATFORM);
    for (int i = 0; i < platforms.size() && platform.isNull(); ++i) {
        const QDomElement candidate = platforms.at(i).toElement();
        if (candidate.attribute(szOS) == ZelqConfigPlatformAttr)
            platform = candidate;
    }
    if (platform.isNull())
        return false;

    const QDomNodeList keys = platform.elementsByTagName(szKEY);
    for (int i = 0; i < keys.size(); ++i) {
        const QDomElement key = keys.at(i).toElement();
        if (key.attribute(szID) == szLocalizedID) {
            m_szResourceLocation = QDir::fromNativeSeparators(key.text()) + QLatin1Char('/') + m_szResourceLocaleID;
            return true;
        }
    }
    return false;
}
