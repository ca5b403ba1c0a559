/*
 * Decides whether an address is reached directly, through an HTTP proxy or by automatic
 * configuration. The KDE and GNOME settings are asked first, and a yes from either ends the read
 * before Qt's proxy list is queried. Host and port are cleared ahead of these checks, so the early
 * returns need no cleanup of their own.
 */
#include "platform/CSystemProxyReader.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkProxyFactory>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <cstring>

namespace {

// The detection thread starts while the library is still being loaded, so nothing here may need
// dynamic initialisation: the names are compile-time literals.
// KDE keeps its proxy mode in kioslaverc: 2 is a configuration script, 3 auto-detection.
constexpr QLatin1String kKdeProxyFile("kioslaverc");
constexpr QLatin1String kKdeProxyTypeKey("Proxy Settings/ProxyType");
constexpr QLatin1String kGnomeDesktop("GNOME");
constexpr QLatin1String kGnomeSettingsTool("gsettings");
constexpr const char* kGnomeAutoMode = "'auto'";
constexpr int kSettingsToolTimeoutMs = 2000;
constexpr qint64 kSettingsFileLimit = 1024 * 1024;

bool kdeAutomatic()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString path = QDir(folder).filePath(kKdeProxyFile);
    const QFileInfo info(path);
    if (folder.isEmpty() || !info.isFile() || info.size() > kSettingsFileLimit)
        return false;
    const QSettings settings(path, QSettings::IniFormat);
    bool ok = false;
    const int type = settings.value(kKdeProxyTypeKey).toInt(&ok);
    return ok && (type == 2 || type == 3);
}

bool gnomeAutomatic()
{
    if (!qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(kGnomeDesktop, Qt::CaseInsensitive))
        return false;
    const QString tool = QStandardPaths::findExecutable(kGnomeSettingsTool);
    if (tool.isEmpty())
        return false;
    QProcess process;
    process.start(tool, {QStringLiteral("get"), QStringLiteral("org.gnome.system.proxy"), QStringLiteral("mode")});
    // False also covers a tool that failed to start. After a timeout the killed process is waited
    // for, so the QProcess is not destroyed while running.
    if (!process.waitForFinished(kSettingsToolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    // gsettings prints a string with its quotes, which is why the compared literal contains them.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
           && process.readAllStandardOutput().trimmed() == kGnomeAutoMode;
}

void clear(char* host, int hostSize, unsigned short* port)
{
    // With size zero there is no room even for the terminator.
    if (hostSize > 0)
        host[0] = '\0';
    *port = 0;
}

} // namespace

bool CSystemProxyReader::automaticConfiguration()
{
    return kdeAutomatic() || gnomeAutomatic();
}

int CSystemProxyReader::read(const QUrl& target, char* host, int hostSize, unsigned short* port)
{
    clear(host, hostSize, port);
    if (automaticConfiguration())
        return 2;

    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(target));
    if (proxies.isEmpty())
        return 0;
    const QNetworkProxy& proxy = proxies.first();
    // Only the first entry counts: a SOCKS proxy there gives 0.
    if (proxy.type() != QNetworkProxy::HttpProxy || proxy.port() == 0)
        return 0;
    const QString name = proxy.hostName();
    // The extra byte is the terminator: with hostSize 16, 15 characters fit and 16 do not.
    if (name.isEmpty() || name.size() + 1 > hostSize)
        return 0;
    for (const QChar ch : name) {
        if (ch.unicode() >= 0x80)
            return 0;
    }
    const QByteArray ascii = name.toLatin1();
    // QByteArray keeps a NUL after its data, so copying one byte more terminates the host.
    std::memcpy(host, ascii.constData(), size_t(ascii.size()) + 1);
    *port = proxy.port();
    return 1;
}
