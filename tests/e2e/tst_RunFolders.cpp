#include "E2ECase.h"
#include "E2EMain.h"
#include "WizardDriver.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

using Entry = WizardDriver::Entry;

namespace {

// The working folder for one test; the old one again when the test ends.
class WorkingFolder
{
public:
    explicit WorkingFolder(const QString& folder) : m_saved(QDir::currentPath()) { m_ok = QDir::setCurrent(folder); }
    ~WorkingFolder() { QDir::setCurrent(m_saved); }
    bool ok() const { return m_ok; }

private:
    QString m_saved;
    bool m_ok = false;
};

}

class tst_RunFolders : public QObject
{
    Q_OBJECT

private slots:
    void relativeResourceFolder();
    void relativeRegDataFolderKeepsItsMode();
    void ownDataFolderIsPrivate();
};

// The checks before a load and the browser's load itself must find the same page files.
void tst_RunFolders::relativeResourceFolder()
{
    E2ECase c;
    WorkingFolder working(c.fixture().folder());
    QVERIFY(working.ok());
    c.record().setResourceLocation(QStringLiteral("res/en_US/"));
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html")), qPrintable(d.describe()));
        QCOMPARE(d.url().toLocalFile(), c.fixture().webdepot() + QStringLiteral("/KTRegVol.html"));
        QCOMPARE(d.pageVariable(QStringLiteral("product")), c.record().productName());
        const int loads = d.loadCount();
        QVERIFY(d.click(QStringLiteral("ktlocal")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTCountryPage.html"), loads), qPrintable(d.describe()));
        QVERIFY(d.followLink(QStringLiteral("KTQuit.html")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    QVERIFY(d.messageBoxes().isEmpty());
    QVERIFY(E2EFixture::berLogPath().isEmpty());
}

// A relative folder of the host is taken against the working folder; the folder keeps its mode,
// the file written into it is private.
void tst_RunFolders::relativeRegDataFolderKeepsItsMode()
{
    E2ECase c;
    const QString folder = c.fixture().regDataFolder();
    const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(folder, shared));
    c.fixture().writeRegData(c.record(), {{QStringLiteral("displaythispageonly"), QStringLiteral("KTConfirm.html")},
                                          {QStringLiteral("fname"), QStringLiteral("Anna")}});
    QVERIFY(QFile::setPermissions(c.fixture().regDataPath(c.record()), shared));
    WorkingFolder working(c.fixture().folder());
    QVERIFY(working.ok());
    c.record().setRegDataPath(QStringLiteral("regdata"));
    OpenUmask umask;
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTConfirm.html")), qPrintable(d.describe()));
        QVERIFY(d.waitFor([&] { return !c.fixture().regDataValue(c.record(), QStringLiteral("date")).isEmpty(); }));
        // The pages are given the documents' full paths, whatever folder the browser runs in.
        QCOMPARE(d.pageVariable(QStringLiteral("emailxmlfolder")),
                 folder + QLatin1Char('/') + c.record().productCode() + c.record().release() + c.record().locale()
                     + QStringLiteral("RegEmail.xml"));
        d.closeWindow();
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 3);
    QCOMPARE(c.fixture().regDataValue(c.record(), QStringLiteral("fname")), QStringLiteral("Anna"));
    QCOMPARE(TestEnvironment::modeOf(c.fixture().regDataPath(c.record())), mode_t(0600));
    QCOMPARE(TestEnvironment::modeOf(folder), mode_t(0755));
}

// Without a folder of the host the wizard makes its own below the user's data folder.
void tst_RunFolders::ownDataFolderIsPrivate()
{
    E2ECase c;
    c.record().setRegDataPath(QString());
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Zelq");
    QVERIFY(QDir(own).removeRecursively());
    OpenUmask umask;
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html")), qPrintable(d.describe()));
        d.closeWindow();
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 3);
    QVERIFY(QFileInfo(own).isDir());
    QCOMPARE(TestEnvironment::modeOf(own), mode_t(0700));
}

KT_E2E_MAIN(tst_RunFolders)
#include "tst_RunFolders.moc"
