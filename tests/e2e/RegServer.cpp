#include "RegServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTcpSocket>

RegServer::~RegServer()
{
    stop();
}

bool RegServer::start(const QString& scenario, const QString& folder)
{
    m_szRecordPath = folder + QStringLiteral("/server-requests.json");
    const QString script = QStringLiteral(KANTREL_E2E_DIR "/regserver.py");
    m_szLogPath = folder + QStringLiteral("/server.log");
    m_process.setStandardErrorFile(m_szLogPath);
    m_process.start(QStringLiteral(KANTREL_PYTHON),
                    {script, QStringLiteral("--scenario"), scenario, QStringLiteral("--record"), m_szRecordPath});
    if (!m_process.waitForStarted(10000))
        return false;
    QByteArray line;
    const QDeadlineTimer deadline(15000);
    while (!line.contains('\n') && !deadline.hasExpired()) {
        if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
            break;
        line += m_process.readAllStandardOutput();
    }
    if (!line.startsWith("PORT "))
        return false;
    m_nPort = quint16(line.mid(5).trimmed().toUInt());
    return m_nPort != 0;
}

void RegServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

bool RegServer::switchScenario(const QString& scenario)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), m_nPort);
    if (!socket.waitForConnected(5000))
        return false;
    socket.write("GET /control?scenario=" + scenario.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    while (socket.waitForReadyRead(5000))
        answer += socket.readAll();
    answer += socket.readAll();
    return answer.startsWith("HTTP/1.1 200") || answer.startsWith("HTTP/1.0 200");
}

QString RegServer::actionUrl() const
{
    return QStringLiteral("http://reg.localhost:%1/prodreg/kantrel/beginKantrel.action").arg(m_nPort);
}

QJsonArray RegServer::requests() const
{
    QFile file(m_szRecordPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

QJsonArray RegServer::posts() const
{
    QJsonArray result;
    for (const QJsonValue& v : requests()) {
        if (v.toObject().value(QStringLiteral("method")).toString() == QStringLiteral("POST"))
            result.append(v);
    }
    return result;
}

QString RegServer::fieldValue(const QJsonObject& request, const QString& name, bool* present)
{
    if (present)
        *present = false;
    for (const QJsonValue& pair : request.value(QStringLiteral("fields")).toArray()) {
        const QJsonArray p = pair.toArray();
        if (p.at(0).toString() == name) {
            if (present)
                *present = true;
            return p.at(1).toString();
        }
    }
    return {};
}

QStringList RegServer::fieldNames(const QJsonObject& request)
{
    QStringList names;
    for (const QJsonValue& pair : request.value(QStringLiteral("fields")).toArray())
        names << pair.toArray().at(0).toString();
    return names;
}

QString RegServer::output() const
{
    QFile file(m_szLogPath);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
