#include "E2EFixture.h"

#include "HostRecord.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QXmlStreamReader>

bool E2EFixture::copyTree(const QString& from, const QString& to)
{
    QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (!copyTree(entry.filePath(), target))
                return false;
        } else if (!QFile::copy(entry.filePath(), target)) {
            return false;
        }
    }
    return true;
}

E2EFixture::E2EFixture()
    : m_dir(QDir::tempPath() + QStringLiteral("/case-XXXXXX"))
{
    copyTree(qEnvironmentVariable("KANTREL_SAMPLE_RESOURCES") + QStringLiteral("/en_US"), resourceFolder());
    QDir().mkpath(regDataFolder());
    qputenv("KANTREL_STANDIN_LOG", standInLog().toLocal8Bit());
    for (const char* tool : {"XDG_EMAIL", "XDG_OPEN", "LP"})
        qunsetenv((QByteArray("KANTREL_STANDIN_STATUS_") + tool).constData());
}

void E2EFixture::prepareProcess()
{
    const QByteArray bin = QByteArrayLiteral(KANTREL_E2E_DIR "/bin");
    qputenv("PATH", bin + ':' + qgetenv("PATH"));
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                             "ftp_proxy", "FTP_PROXY", "BROWSER", "DEFAULT_BROWSER"})
        qunsetenv(name);
    qputenv("no_proxy", "*");
    if (qEnvironmentVariableIsSet("KANTREL_E2E_X11") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

quint16 E2EFixture::closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

void E2EFixture::writeDeployment(quint16 probePort, const QString& registrationHost)
{
    QSettings ini(resourceFolder() + QStringLiteral("/Deployment.ini"), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Deployment"));
    ini.setValue(QStringLiteral("RegistrationServerHost"), registrationHost);
    ini.setValue(QStringLiteral("MakerWebHost"), QStringLiteral("127.0.0.1"));
    ini.setValue(QStringLiteral("MakerWebPort"), QString::number(probePort));
    ini.setValue(QStringLiteral("PublicWebHost"), QStringLiteral("127.0.0.1"));
    ini.setValue(QStringLiteral("MakerDomain"), QStringLiteral("localhost"));
    ini.endGroup();
    ini.sync();
}

void E2EFixture::applyTo(HostRecord& record) const
{
    record.setResourceLocation(resourceFolder());
    record.setRegDataPath(regDataFolder());
}

QString E2EFixture::regDataPath(const HostRecord& record) const
{
    return regDataFolder() + QLatin1Char('/') + record.regDataFileName();
}

void E2EFixture::writeRegData(const HostRecord& record, const QMap<QString, QString>& values) const
{
    QSettings ini(regDataPath(record), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("User Data"));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        ini.setValue(it.key(), it.value());
    ini.endGroup();
    ini.sync();
}

QString E2EFixture::regDataValue(const HostRecord& record, const QString& key) const
{
    QSettings ini(regDataPath(record), QSettings::IniFormat);
    return ini.value(QStringLiteral("User Data/") + key).toString();
}

bool E2EFixture::regDataExists(const HostRecord& record) const
{
    return QFile::exists(regDataPath(record));
}

QList<QJsonObject> E2EFixture::toolCalls(const QString& tool) const
{
    QList<QJsonObject> calls;
    QFile file(standInLog());
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject call = QJsonDocument::fromJson(line).object();
        if (call.value(QStringLiteral("tool")).toString() == tool)
            calls << call;
    }
    return calls;
}

void E2EFixture::setToolStatus(const QString& tool, int status)
{
    const QByteArray name = "KANTREL_STANDIN_STATUS_" + tool.toUpper().replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1();
    qputenv(name.constData(), QByteArray::number(status));
}

QString E2EFixture::berLogPath()
{
    QDirIterator it(QDir::homePath(), {QStringLiteral("KTBERReport.log")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

QMap<QString, QString> E2EFixture::xmlElements(const QString& path)
{
    QMap<QString, QString> elements;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return elements;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() != QLatin1String("registration")) {
            const QString name = xml.name().toString();
            elements.insert(name, xml.readElementText());
        }
    }
    if (xml.hasError())
        elements.insert(QStringLiteral("#error"), xml.errorString());
    return elements;
}

QList<QMap<QString, QString>> E2EFixture::berRecords()
{
    QList<QMap<QString, QString>> records;
    QFile file(berLogPath());
    if (!file.open(QIODevice::ReadOnly))
        return records;
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression record(QStringLiteral("<(?:ber:)?BERReport[\\s>](.*?)</(?:ber:)?BERReport>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    for (auto m = record.globalMatch(text); m.hasNext();) {
        const QString body = m.next().captured(1);
        QMap<QString, QString> fields;
        for (const char* tag : {"ServerURL", "ErrorCode", "ErrorMessage"}) {
            const QRegularExpression field(QStringLiteral("<(?:ber:)?%1>(.*?)</(?:ber:)?%1>").arg(QLatin1String(tag)),
                                           QRegularExpression::DotMatchesEverythingOption);
            fields.insert(QLatin1String(tag), field.match(body).captured(1));
        }
        records << fields;
    }
    return records;
}
