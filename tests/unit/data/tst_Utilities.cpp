#include "TestEnvironment.h"

#include "data/KTConstants.h"
#include "data/OSInfo.h"
#include "data/Utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

static TestEnvironment testEnvironment;

namespace {

void touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

OSInfo fakeFacts()
{
    OSInfo info;
    info.m_szOSName = QStringLiteral(" Debian GNU/Linux ");
    info.m_szOSVersion = QStringLiteral("12 (bookworm)");
    return info;
}

} // namespace

class tst_Utilities : public QObject
{
    Q_OBJECT

private slots:
    void constructorStartValues();
    void temporaryFolderIsPrivateAndFresh();
    void destructorRemovesScriptFilesAndFolder_data();
    void destructorRemovesScriptFilesAndFolder();
    void uncreatableFolderIsReportedNotUsed();
    void resetData();
    void setLocaleID_data();
    void setLocaleID();
    void computerName_data();
    void computerName();
    void machineFactsFromReader();
    void decodePage_data();
    void decodePage();
};

void tst_Utilities::constructorStartValues()
{
    OSInfo::setReader(nullptr);
    Utilities u;
    QCOMPARE(u.m_nMode, 0);
    QCOMPARE(u.m_bVoluntary, false);
    QCOMPARE(u.m_chReleaseType, QChar(u'\0'));
    QVERIFY(u.m_szLocaleID.isEmpty());
    QVERIFY(u.m_szResourceLocaleID.isEmpty());
    QVERIFY(u.m_szResourceLocation.isEmpty());
    QVERIFY(u.m_resourceMap.isEmpty());
    QCOMPARE(u.m_nInternetConnection, -1);
    QCOMPARE(u.m_bLastProbeFailed, 0);
    QCOMPARE(u.m_nProxyType, -1);
    QCOMPARE(u.m_bProxyReachable, false);
    QVERIFY(!u.m_lastProbeTime.isValid());
    QVERIFY(u.m_pInternalData == nullptr);
    // Without the platform reader the facts still come from the toolkit.
    QVERIFY(!u.m_szOSName.isEmpty());
    QVERIFY(!u.m_szOSVersion.isEmpty());
    QVERIFY(!u.m_szSystemType.isEmpty());
}

void tst_Utilities::temporaryFolderIsPrivateAndFresh()
{
    Utilities a;
    Utilities b;
    for (const Utilities* u : {&a, &b}) {
        QVERIFY(u->m_bUserTempPathCreated);
        QVERIFY(u->m_szUserTempPath.endsWith(u'/'));
        const QFileInfo info(u->m_szUserTempPath.chopped(1));
        QVERIFY(info.isDir());
        QCOMPARE(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        QVERIFY(info.fileName().startsWith(kUniqueFolderPrefix));
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                       | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
        QVERIFY(info.permissions().testFlag(QFile::ExeOwner));
    }
    QVERIFY(a.m_szUserTempPath != b.m_szUserTempPath);
}

void tst_Utilities::destructorRemovesScriptFilesAndFolder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("folderRemains");
    QTest::newRow("empty folder") << QStringList() << false;
    QTest::newRow("both script files") << QStringList{ConfirmVars, ThinPackageJS} << false;
    QTest::newRow("registration data stays") << QStringList{ConfirmVars, QStringLiteral("AB9en_USRegData.ini")} << true;
}

void tst_Utilities::destructorRemovesScriptFilesAndFolder()
{
    QFETCH(QStringList, files);
    QFETCH(bool, folderRemains);
    auto u = std::make_unique<Utilities>();
    const QString folder = u->m_szUserTempPath;
    for (const QString& f : files)
        touch(folder + f);
    u.reset();
    QCOMPARE(QFileInfo::exists(folder), folderRemains);
    QVERIFY(!QFileInfo::exists(folder + ConfirmVars));
    QVERIFY(!QFileInfo::exists(folder + ThinPackageJS));
    if (folderRemains)
        QDir(folder).removeRecursively();
}

void tst_Utilities::uncreatableFolderIsReportedNotUsed()
{
    QTemporaryDir scratch;
    const QString blocker = scratch.filePath(QStringLiteral("not-a-folder"));
    touch(blocker);
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(blocker));
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot create a private temporary folder")));
        Utilities u;
        QVERIFY(!u.m_bUserTempPathCreated);
        QVERIFY(u.m_szUserTempPath.endsWith(u'/'));
        QVERIFY(!QFileInfo(u.m_szUserTempPath).isDir());
    }
    qputenv("TMPDIR", oldTmp);
    QVERIFY(QFileInfo(blocker).isFile());
}

void tst_Utilities::resetData()
{
    Utilities u;
    const QString folder = u.m_szUserTempPath;
    u.m_nMode = 6;
    u.m_bVoluntary = true;
    for (QString* s : {&u.m_szUserFirstName, &u.m_szUserLastName, &u.m_szUserCompany, &u.m_szProductCode,
                       &u.m_szRelease, &u.m_szSubRelease, &u.m_szMinorRelease, &u.m_szProductName})
        *s = QStringLiteral("set");
    u.m_chReleaseType = QChar(u'F');
    u.m_resourceMap.insert(ResourceBannerImage, QStringLiteral("/b.png"));
    u.m_nUsage = 2;
    u.m_szLocaleID = u.m_szResourceLocaleID = QStringLiteral("ja_JP");
    u.m_bNoDynamic = u.m_bNoMarketingQuestion = true;
    u.m_szResourceLocation = QStringLiteral("/res/ja_JP");
    u.m_nInternetConnection = 1;
    u.m_bLastProbeFailed = 1;
    u.m_szProxyHost = QStringLiteral("proxy");
    u.m_nProxyType = 1;
    u.m_bProxyReachable = true;
    u.m_lastProbeTime = QTime(10, 0);
    u.m_hostAddresses.append(QHostAddress::LocalHost);

    u.ResetData();

    QCOMPARE(u.m_nMode, 0);
    QCOMPARE(u.m_bVoluntary, false);
    for (const QString* s : {&u.m_szUserFirstName, &u.m_szUserLastName, &u.m_szUserCompany, &u.m_szProductCode,
                             &u.m_szRelease, &u.m_szSubRelease, &u.m_szMinorRelease, &u.m_szProductName})
        QVERIFY(s->isEmpty());
    QVERIFY(u.m_resourceMap.isEmpty());
    QCOMPARE(u.m_nUsage, 0);
    QCOMPARE(u.m_szLocaleID, kDefaultLocaleID);
    QCOMPARE(u.m_szResourceLocaleID, kDefaultLocaleID);
    QCOMPARE(u.m_bNoDynamic, false);
    QCOMPARE(u.m_bNoMarketingQuestion, false);
    QCOMPARE(u.m_nInternetConnection, -1);
    QVERIFY(u.m_hostAddresses.isEmpty());
    // Left alone by a reset:
    QCOMPARE(u.m_chReleaseType, QChar(u'F'));
    QCOMPARE(u.m_szUserTempPath, folder);
    QCOMPARE(u.m_szResourceLocation, QStringLiteral("/res/ja_JP"));
    QCOMPARE(u.m_bLastProbeFailed, 1);
    QCOMPARE(u.m_szProxyHost, QStringLiteral("proxy"));
    QCOMPARE(u.m_nProxyType, 1);
    QCOMPARE(u.m_bProxyReachable, true);
    QCOMPARE(u.m_lastProbeTime, QTime(10, 0));
}

void tst_Utilities::setLocaleID_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty falls back") << QString() << "en_US";
    QTest::newRow("japanese") << "ja_JP" << "ja_JP";
    QTest::newRow("kept as given") << "de_de" << "de_de";
}

void tst_Utilities::setLocaleID()
{
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    Utilities u;
    u.SetLocaleID(locale);
    QCOMPARE(u.m_szLocaleID, expected);
    QCOMPARE(u.m_szResourceLocaleID, expected);
}

void tst_Utilities::computerName_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("expected");
    QTest::newRow("edge hyphens") << "--mac-01--" << "mac-01";
    QTest::newRow("plain") << "desk" << "desk";
    QTest::newRow("only hyphens") << "---" << QString();
    QTest::newRow("inner runs stay") << "-a--b-" << "a--b";
}

void tst_Utilities::computerName()
{
    QFETCH(QString, host);
    QFETCH(QString, expected);
    QCOMPARE(Utilities::ComputerNameFrom(host), expected);
}

void tst_Utilities::machineFactsFromReader()
{
    OSInfo::setReader(&fakeFacts);
    Utilities u;
    OSInfo::setReader(nullptr);
    QCOMPARE(u.m_szOSName, QStringLiteral("Debian GNU/Linux"));
    QCOMPARE(u.m_szOSVersion, QStringLiteral("12 (bookworm)"));
    // A fact the reader could not find keeps its previous (here: empty) value.
    QVERIFY(u.m_szSystemType.isEmpty());
}

void tst_Utilities::decodePage_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");
    const QString text = QStringLiteral("<td>Caf\u00e9</td>");
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << text;
    QByteArray littleEndian("\xFF\xFE");
    QByteArray bigEndian("\xFE\xFF");
    for (const QChar ch : text) {
        littleEndian.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
        bigEndian.append(char(ch.unicode() >> 8)).append(char(ch.unicode() & 0xFF));
    }
    QTest::newRow("utf-16 little-endian with mark") << littleEndian << text;
    QTest::newRow("utf-16 big-endian with mark") << bigEndian << text;
    QTest::newRow("ascii without mark") << QByteArray("<td>plain</td>") << QStringLiteral("<td>plain</td>");
    QTest::newRow("only the mark") << QByteArray("\xEF\xBB\xBF") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
}

void tst_Utilities::decodePage()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    QCOMPARE(Utilities::DecodePage(data), expected);
}

QTEST_GUILESS_MAIN(tst_Utilities)
#include "tst_Utilities.moc"
