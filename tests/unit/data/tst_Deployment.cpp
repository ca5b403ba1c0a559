/*
 * Checks where the server names and ports come from: values built into the program, which an ini
 * file in the resource folder may override one by one. Most tests read a file through
 * Deployment::fromFile and look at the object returned. The last one goes through
 * useResourceFolder, which changes the settings shared by the whole process and thereby the
 * address given by gszOploURL. An entry that is not acceptable falls back to its default without
 * affecting the others.
 */
#include "data/Deployment.h"
#include "data/KTConstants.h"
#include "kantrel_config.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_Deployment : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void overrides_data();
    void overrides();
    void missingOrBrokenFileKeepsDefaults_data();
    void missingOrBrokenFileKeepsDefaults();
    void currentFollowsResourceFolder();

private:
    // Writes the ini file under the name that useResourceFolder looks for, replacing the previous
    // row's file. The file is closed on return, so its content is complete when the caller reads
    // it. If it cannot be opened the path is empty.
    QString writeIni(const QByteArray& content);
    // Shared by all rows and tests of this object, and removed with it.
    QTemporaryDir m_dir;
};

QString tst_Deployment::writeIni(const QByteArray& content)
{
    const QString path = m_dir.filePath(kDeploymentFile);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(content);
    return path;
}

void tst_Deployment::defaults()
{
    const Deployment d;
    QCOMPARE(d.registrationServerHost(), QStringLiteral(KANTREL_DEFAULT_REGISTRATION_SERVER_HOST));
    QCOMPARE(d.makerWebHost(), QStringLiteral(KANTREL_DEFAULT_MAKER_WEB_HOST));
    QCOMPARE(d.makerWebPort(), quint16(KANTREL_DEFAULT_MAKER_WEB_PORT));
    QCOMPARE(d.publicWebHost(), QStringLiteral(KANTREL_DEFAULT_PUBLIC_WEB_HOST));
    QCOMPARE(d.makerDomain(), QStringLiteral(KANTREL_DEFAULT_MAKER_DOMAIN));
    // The literals and the macro are joined at compile time, so the expected address follows the
    // configured host.
    QCOMPARE(d.oploURL(), QStringLiteral("https://" KANTREL_DEFAULT_REGISTRATION_SERVER_HOST
                                         "/prodreg/kantrel/beginKantrel.action"));
    // Without a port after the host name, the HTTPS port 443 applies.
    QCOMPARE(d.registrationServerPort(), quint16(443));
}

void tst_Deployment::overrides_data()
{
    QTest::addColumn<QByteArray>("ini");
    // The server is the entry as written, with any port. The next two columns are its parts: the
    // bare host name and the port number.
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("serverName");
    QTest::addColumn<int>("serverPort");
    QTest::addColumn<QString>("makerHost");
    QTest::addColumn<int>("makerPort");
    QTest::addColumn<QString>("publicHost");
    QTest::addColumn<QString>("domain");

    // The rows use these for the settings they do not expect to change.
    const QString dServer = QStringLiteral(KANTREL_DEFAULT_REGISTRATION_SERVER_HOST);
    const QString dMaker = QStringLiteral(KANTREL_DEFAULT_MAKER_WEB_HOST);
    const QString dPublic = QStringLiteral(KANTREL_DEFAULT_PUBLIC_WEB_HOST);
    const QString dDomain = QStringLiteral(KANTREL_DEFAULT_MAKER_DOMAIN);
    const int dPort = KANTREL_DEFAULT_MAKER_WEB_PORT;

    QTest::newRow("all set for a local test")
        << QByteArray("[Deployment]\nRegistrationServerHost=reg.localhost:8443\nMakerWebHost=127.0.0.1\n"
                      "MakerWebPort=8080\nPublicWebHost=pub.localhost\nMakerDomain=localhost\n")
        << "reg.localhost:8443" << "reg.localhost" << 8443 << "127.0.0.1" << 8080 << "pub.localhost" << "localhost";
    // The brackets keep the colons of the address apart from the one before the port. They stay in
    // the server text but not in the bare name, which becomes ::1 with port 9443.
    QTest::newRow("IPv6 server with port")
        << QByteArray("[Deployment]\nRegistrationServerHost=\"[::1]:9443\"\n")
        << "[::1]:9443" << "::1" << 9443 << dMaker << dPort << dPublic << dDomain;
    QTest::newRow("values trimmed")
        << QByteArray("[Deployment]\nMakerWebHost=  www.maker.example  \n")
        << dServer << dServer << 443 << "www.maker.example" << dPort << dPublic << dDomain;
    // Five kinds of bad entry: a path after the host, a space inside a name, port 0, a label that
    // starts and ends with a hyphen, and a domain made of dots.
    QTest::newRow("bad entries keep defaults")
        << QByteArray("[Deployment]\nRegistrationServerHost=evil.example/path?x\nMakerWebHost=a b\n"
                      "MakerWebPort=0\nPublicWebHost=-bad-.example\nMakerDomain=..\n")
        << dServer << dServer << 443 << dMaker << dPort << dPublic << dDomain;
    // Ports end at 65535. A bad port in the server entry rejects the entry as a whole, so
    // reg.example is not kept with port 443.
    QTest::newRow("port out of range")
        << QByteArray("[Deployment]\nMakerWebPort=70000\nRegistrationServerHost=reg.example:99999\n")
        << dServer << dServer << 443 << dMaker << dPort << dPublic << dDomain;
    // The text must be a number from end to end; the leading 80 is not taken.
    QTest::newRow("port not a number")
        << QByteArray("[Deployment]\nMakerWebPort=80abc\n")
        << dServer << dServer << 443 << dMaker << dPort << dPublic << dDomain;
    QTest::newRow("empty values keep defaults")
        << QByteArray("[Deployment]\nRegistrationServerHost=\nMakerDomain=\n")
        << dServer << dServer << 443 << dMaker << dPort << dPublic << dDomain;
    // The good entry comes first, followed by a comment of 131072 characters. Getting the default
    // host shows that the file is refused as a whole, not read up to a limit.
    QTest::newRow("oversize file not read")
        << ("[Deployment]\nMakerWebHost=www.maker.example\n;" + QByteArray(128 * 1024, 'x') + "\n")
        << dServer << dServer << 443 << dMaker << dPort << dPublic << dDomain;
    QTest::newRow("other group ignored")
        << QByteArray("[Other]\nMakerWebHost=other.example\n")
        << dServer << dServer << 443 << dMaker << dPort << dPublic << dDomain;
}

void tst_Deployment::overrides()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, server);
    QFETCH(QString, serverName);
    QFETCH(int, serverPort);
    QFETCH(QString, makerHost);
    QFETCH(int, makerPort);
    QFETCH(QString, publicHost);
    QFETCH(QString, domain);

    const Deployment d = Deployment::fromFile(writeIni(ini));
    QCOMPARE(d.registrationServerHost(), server);
    QCOMPARE(d.registrationServerHostName(), serverName);
    // The column holds an int, and QCOMPARE needs both sides to have the same type, hence the
    // conversion.
    QCOMPARE(int(d.registrationServerPort()), serverPort);
    QCOMPARE(d.makerWebHost(), makerHost);
    QCOMPARE(int(d.makerWebPort()), makerPort);
    QCOMPARE(d.publicWebHost(), publicHost);
    QCOMPARE(d.makerDomain(), domain);
    // The address is built from the server text including its port, and with brackets for IPv6.
    QCOMPARE(d.oploURL(), HTTPS_KEY + server + kOploActionPath);
}

void tst_Deployment::missingOrBrokenFileKeepsDefaults_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << QStringLiteral("/nonexistent/Deployment.ini");
    // A folder exists but cannot be read as a file, so it takes a different path to failure from
    // the missing file above.
    QTest::newRow("a folder") << QStringLiteral("/");
    QTest::newRow("empty path") << QString();
}

void tst_Deployment::missingOrBrokenFileKeepsDefaults()
{
    QFETCH(QString, path);
    const Deployment d = Deployment::fromFile(path);
    QCOMPARE(d.oploURL(), Deployment().oploURL());
    QCOMPARE(d.makerWebHost(), Deployment().makerWebHost());
}

void tst_Deployment::currentFollowsResourceFolder()
{
    // Must come before the first useResourceFolder call, since it checks the shared settings in
    // their initial state. The other tests use separate objects and leave them alone.
    QCOMPARE(gszOploURL(), Deployment().oploURL());
    writeIni("[Deployment]\nRegistrationServerHost=reg.localhost:4443\n");
    Deployment::useResourceFolder(m_dir.path());
    QCOMPARE(gszOploURL(), QStringLiteral("https://reg.localhost:4443/prodreg/kantrel/beginKantrel.action"));
    QCOMPARE(Deployment::current().registrationServerPort(), quint16(4443));
    // A folder without the file brings the defaults back instead of keeping the values of the
    // folder before. This also leaves the shared settings as they were at the start.
    Deployment::useResourceFolder(m_dir.filePath(QStringLiteral("no-such-folder")));
    QCOMPARE(gszOploURL(), Deployment().oploURL());
}

QTEST_GUILESS_MAIN(tst_Deployment)
#include "tst_Deployment.moc"
