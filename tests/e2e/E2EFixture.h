#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

class HostRecord;

// The files of one test case: a copy of the sample resource folder with its own Deployment.ini,
// a registration data folder, the log of the desktop-tool stand-ins, and readers for what the
// wizard wrote (registration data file, documents, error-report log).
class E2EFixture
{
public:
    E2EFixture();

    // PATH, proxies and platform for the whole test process; call before the application object.
    static void prepareProcess();
    // A port on 127.0.0.1 on which nothing listens.
    static quint16 closedPort();
    // Copies a folder with everything below it; false when a part could not be copied.
    static bool copyTree(const QString& from, const QString& to);

    bool isValid() const { return m_dir.isValid(); }
    QString folder() const { return m_dir.path(); }
    QString resourceFolder() const { return m_dir.path() + QStringLiteral("/res/en_US"); }
    QString webdepot() const { return resourceFolder() + QStringLiteral("/Webdepot"); }
    QString regDataFolder() const { return m_dir.path() + QStringLiteral("/regdata"); }

    // Deployment.ini of the copied resource folder; the probe goes to 127.0.0.1:probePort.
    void writeDeployment(quint16 probePort, const QString& registrationHost = QStringLiteral("reg.localhost"));
    // Points the record at this case's resource and registration data folders.
    void applyTo(HostRecord& record) const;

    // Keys in the group "User Data" of the record's registration data file (debug keys included).
    void writeRegData(const HostRecord& record, const QMap<QString, QString>& values) const;
    QString regDataValue(const HostRecord& record, const QString& key) const;
    bool regDataExists(const HostRecord& record) const;
    QString regDataPath(const HostRecord& record) const;

    // The stand-in desktop tools append here; status of a tool set by setToolStatus.
    QString standInLog() const { return m_dir.path() + QStringLiteral("/standin.log"); }
    QList<QJsonObject> toolCalls(const QString& tool) const;
    static void setToolStatus(const QString& tool, int status);

    // Records of the error-report log below the home folder: ServerURL, ErrorCode, ErrorMessage.
    static QList<QMap<QString, QString>> berRecords();
    // The text of each element of an e-mail document below its root, by name; "#error" holds the
    // parser's complaint about a document that is not well formed.
    static QMap<QString, QString> xmlElements(const QString& path);
    static QString berLogPath();

private:
    QTemporaryDir m_dir;
};
