#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>

// The stand-in registration server (regserver.py) as a child process of the test.
class RegServer
{
public:
    RegServer() = default;
    ~RegServer();
    RegServer(const RegServer&) = delete;
    RegServer& operator=(const RegServer&) = delete;

    // Starts the server with a scenario; the record of requests is written into folder.
    bool start(const QString& scenario, const QString& folder);
    void stop();
    bool switchScenario(const QString& scenario);

    quint16 port() const { return m_nPort; }
    // The form action the wizard posts to (a *.localhost name, which the browser maps to 127.0.0.1).
    QString actionUrl() const;
    // Every request received so far, oldest first: method, path, fields ([name, value] pairs).
    QJsonArray requests() const;
    QJsonArray posts() const;
    static QString fieldValue(const QJsonObject& request, const QString& name, bool* present = nullptr);
    static QStringList fieldNames(const QJsonObject& request);
    // What the server logged (one line per request).
    QString output() const;

private:
    QProcess m_process;
    QString m_szRecordPath;
    QString m_szLogPath;
    quint16 m_nPort = 0;
};
