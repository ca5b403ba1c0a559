#pragma once

#include "E2EFixture.h"
#include "HostRecord.h"
#include "RegServer.h"

#include <QTcpServer>

// What most end-to-end tests start from: a fixture, a filled host record pointed at it, and
// optionally the stand-in server. The connectivity probe goes to a port that is open when the
// case is "online" (the server's port, or a listener of the test) and closed otherwise.
class E2ECase
{
public:
    enum class Network { Offline, Online };

    explicit E2ECase(Network network = Network::Offline)
    {
        if (network == Network::Online)
            m_probe.listen(QHostAddress::LocalHost, 0);
        m_fixture.writeDeployment(network == Network::Online ? m_probe.serverPort() : E2EFixture::closedPort());
        m_fixture.applyTo(m_record);
    }

    // Starts the server and makes it this run's registration server (debug key "OploURL").
    bool startServer(const QString& scenario, const QMap<QString, QString>& moreKeys = {})
    {
        if (!m_server.start(scenario, m_fixture.folder()))
            return false;
        QMap<QString, QString> keys = moreKeys;
        keys.insert(QStringLiteral("OploURL"), m_server.actionUrl());
        m_fixture.writeRegData(m_record, keys);
        return true;
    }

    E2EFixture& fixture() { return m_fixture; }
    HostRecord& record() { return m_record; }
    RegServer& server() { return m_server; }

private:
    QTcpServer m_probe;
    E2EFixture m_fixture;
    HostRecord m_record;
    RegServer m_server;
};
