#pragma once

#include <QString>

// Where this installation's servers are: the registration server, the maker's web host that
// the connectivity probe opens, the public host of the free connectivity test and the maker's
// domain that a debug server URL must belong to. Build defaults (kantrel_config.h) may be
// overridden by "Deployment.ini" beside "Webdepot/" in the resource folder, group
// [Deployment]; a missing or malformed entry keeps its default.
class Deployment
{
public:
    Deployment();

    // Defaults overridden by the valid entries of the INI file at iniPath (missing file: defaults).
    static Deployment fromFile(const QString& iniPath);
    static Deployment fromResourceFolder(const QString& resourceFolder);

    // The process-wide settings of the current run; defaults until a resource folder is used.
    static Deployment current();
    static void setCurrent(const Deployment& deployment);
    static void useResourceFolder(const QString& resourceFolder);

    // Host name, optionally followed by ":port" (the free test then connects to that port).
    QString registrationServerHost() const { return m_szRegistrationServerHost; }
    QString registrationServerHostName() const;
    quint16 registrationServerPort() const;
    QString makerWebHost() const { return m_szMakerWebHost; }
    quint16 makerWebPort() const { return m_nMakerWebPort; }
    QString publicWebHost() const { return m_szPublicWebHost; }
    QString makerDomain() const { return m_szMakerDomain; }
    // "https://" + registration server host + the form action path.
    QString oploURL() const;

    static bool isValidHostName(const QString& host);
    static bool isValidHostAndPort(const QString& hostAndPort);
    static bool isValidDomain(const QString& domain);

private:
    QString m_szRegistrationServerHost;
    QString m_szMakerWebHost;
    quint16 m_nMakerWebPort = 80;
    QString m_szPublicWebHost;
    QString m_szMakerDomain;
};

// The registration server's action URL of the current run (Deployment::current().oploURL()).
QString gszOploURL();
