/*
 * Checks how Utilities settles on the folder with the localized pages and keeps the locale in step
 * with it. The folder comes from one of three sources: a path handed in by the host, a default
 * search around the program, or an XML configuration file. Tests build small folder trees under a
 * temporary folder, set the locale first because the searches and the XML location depend on it,
 * and then compare the stored location and locale. The methods under test change members of the
 * same Utilities, so tests also check that a mere query or a failed parse leaves them alone.
 */
#include "data/Utilities.h"

#include "TestEnvironment.h"
#include "data/KTConstants.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// A file-level object, so its constructor has run before the application object is created and
// before any test starts.
static TestEnvironment testEnvironment;

namespace {

// Creates missing parent folders as well and succeeds when the folder is already there, so rows
// can list nested folders in any order.
void makeFolder(const QString& path)
{
    QVERIFY(QDir().mkpath(path));
}

// Empty text still creates the file, which the empty file row needs: it tests a file without
// content, not a missing one.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

} // namespace

class tst_ResourceFolder : public QObject
{
    Q_OBJECT

private slots:
    void hostFolder_data();
    void hostFolder();
    void sampleFolderFallsBackToEnglish();
    void defaultSearch_data();
    void defaultSearch();
    void emptyPathUsesDefaultSearch();
    void fullFilename();
    void customEnvironment_data();
    void customEnvironment();
    void customEnvironmentNotAFile();
};

// The folders column lists what exists on disk, given is the host's path, and locale is what must
// be in force afterwards. A localized folder counts only if it contains Webdepot.
void tst_ResourceFolder::hostFolder_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("locale");
    QTest::newRow("localized with trailing slash") << "Resources/fr_FR/" << QStringList{"Resources/fr_FR/Webdepot"}
                                                   << "Resources/fr_FR" << "fr_FR";
    QTest::newRow("localized without slash") << "Resources/fr_FR" << QStringList{"Resources/fr_FR/Webdepot"}
                                             << "Resources/fr_FR" << "fr_FR";
    // The fr_FR folder exists but has no Webdepot inside, so the search moves to the English
    // folder beside it and the locale changes too.
    QTest::newRow("english sibling") << "Resources/fr_FR" << QStringList{"Resources/fr_FR", "Resources/en_US"}
                                     << "Resources/en_US" << "en_US";
    QTest::newRow("english bundle folder") << "Resources/fr_FR/" << QStringList{"Resources/en_US.lproj"}
                                           << "Resources/en_US.lproj" << "en_US";
    // With nothing on disk the English bundle folder is still the answer, so the result is a path
    // that may not exist.
    QTest::newRow("nothing there") << "Resources/fr_FR" << QStringList{}
                                   << "Resources/en_US.lproj" << "en_US";
}

void tst_ResourceFolder::hostFolder()
{
    QFETCH(QString, given);
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);
    QFETCH(QString, locale);
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    for (const QString& folder : folders)
        makeFolder(root + folder);
    Utilities utilities;
    // The locale starts as French, so a fallback shows up as a change to en_US in both locale
    // members.
    utilities.SetLocaleID(QStringLiteral("fr_FR"));
    utilities.SetResourceLocation(root + given);
    QCOMPARE(utilities.m_szResourceLocation, root + expected);
    QCOMPARE(utilities.m_szLocaleID, locale);
    QCOMPARE(utilities.m_szResourceLocaleID, locale);
}

// Repeats the fallback with the project's sample resources in place of a made-up tree, after
// making sure that they contain English and no French.
void tst_ResourceFolder::sampleFolderFallsBackToEnglish()
{
    const QString sample = TestEnvironment::sampleResourcesDir();
    QVERIFY(QFileInfo(sample + QStringLiteral("/en_US/Webdepot")).isDir());
    Utilities utilities;
    QVERIFY(!QFileInfo::exists(sample + QStringLiteral("/fr_FR")));
    utilities.SetLocaleID(QStringLiteral("fr_FR"));
    utilities.SetResourceLocation(sample + QStringLiteral("/fr_FR"));
    QCOMPARE(utilities.m_szResourceLocation, sample + QStringLiteral("/en_US"));
    QCOMPARE(utilities.m_szLocaleID, QStringLiteral("en_US"));

    // The second call on the same object shows that a trailing slash is removed, so paths can be
    // joined with a slash of their own.
    utilities.SetResourceLocation(sample + QStringLiteral("/en_US/"));
    QCOMPARE(utilities.m_szResourceLocation, sample + QStringLiteral("/en_US"));
}

// The order is the shared folder, then the bundle's Resources folder, then its lproj variant, and
// last the program's own folder. Only the requested locale is looked for; there is no fallback to
// English here.
void tst_ResourceFolder::defaultSearch_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("expected");
    QTest::newRow("shared folder first") << QStringList{"shared/de_DE", "Resources/de_DE"} << "shared/de_DE";
    QTest::newRow("bundle folder") << QStringList{"Resources/de_DE", "Resources/de_DE.lproj"} << "Resources/de_DE";
    QTest::newRow("bundle lproj folder") << QStringList{"Resources/de_DE.lproj"} << "Resources/de_DE.lproj";
    QTest::newRow("other locale ignored") << QStringList{"shared/fr_FR", "Resources/en_US"} << "MacOS";
    QTest::newRow("none") << QStringList{} << "MacOS";
}

void tst_ResourceFolder::defaultSearch()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    // The Resources folder is found as a neighbour of the program folder, so MacOS must exist for
    // the path through it to work.
    makeFolder(root + QStringLiteral("MacOS"));
    makeFolder(root + QStringLiteral("shared"));
    for (const QString& folder : folders)
        makeFolder(root + folder);
    // An ordinary file with a matching name, present in every row, must not be taken for a
    // resource folder.
    writeFile(root + QStringLiteral("shared/de_DE.lproj"), "a file, not a folder");
    Utilities utilities;
    utilities.SetLocaleID(QStringLiteral("de_DE"));
    const QString before = utilities.m_szResourceLocation;
    QCOMPARE(utilities.queryResourceLocation(root + QStringLiteral("shared"), root + QStringLiteral("MacOS")),
             expected == QLatin1String("MacOS") ? root + expected : QDir::cleanPath(root + expected));
    // The query only returns its answer; storing it is left to SetResourceLocation.
    QCOMPARE(utilities.m_szResourceLocation, before);
}

// No folder is expected for the made-up locale xx_XX, so the search ends at the program's folder.
// The locale stays as it was, unlike with a host path, where the fallback changes it to en_US.
void tst_ResourceFolder::emptyPathUsesDefaultSearch()
{
    Utilities utilities;
    utilities.SetLocaleID(QStringLiteral("xx_XX"));
    utilities.SetResourceLocation(QString());
    QCOMPARE(utilities.m_szResourceLocation, utilities.queryResourceLocation());
    QCOMPARE(utilities.m_szLocaleID, QStringLiteral("xx_XX"));
    QCOMPARE(utilities.m_szResourceLocation, QCoreApplication::applicationDirPath());
}

void tst_ResourceFolder::fullFilename()
{
    Utilities utilities;
    utilities.m_szResourceLocation = QStringLiteral("/X/en_US");
    // The location is stored without a final slash, so the folder constant has to supply the one
    // between the two parts.
    QCOMPARE(utilities.GetFullFilename(WebdepotFolder + BeginVoluntaryPage), QStringLiteral("/X/en_US/Webdepot/KTRegVol.html"));
}

// The location column is the KEY text with a slash and the locale added: /opt/zelq/loc and ja_JP
// give /opt/zelq/loc/ja_JP.
void tst_ResourceFolder::customEnvironment_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("location");
    QTest::newRow("direct key")
        << QByteArray("<ZELQCUSTOMENV><PLATFORM OS=\"Mac\"><KEY ID=\"ZELQ_LOCALIZED_DATA_LOCATION\">/opt/zelq/loc</KEY>"
                      "</PLATFORM></ZELQCUSTOMENV>")
        << true << "/opt/zelq/loc/ja_JP";
    // The Windows entry comes first and must be skipped. In the Mac entry the key lies one level
    // deeper and follows another key, so neither depth nor position may matter.
    QTest::newRow("any root name, nested elements")
        << QByteArray("<?xml version=\"1.0\"?><Settings><Group><PLATFORM OS=\"Win\"><KEY ID=\"ZELQ_LOCALIZED_DATA_LOCATION\">"
                      "C:/win</KEY></PLATFORM><PLATFORM OS=\"Mac\" other=\"1\"><Inner><KEY ID=\"OTHER\">/no</KEY>"
                      "<KEY ID=\"ZELQ_LOCALIZED_DATA_LOCATION\">/srv/loc</KEY></Inner></PLATFORM></Group></Settings>")
        << true << "/srv/loc/ja_JP";
    // The search ends at the first Mac entry even though that one lacks the key; the second is not
    // consulted.
    QTest::newRow("first Mac platform decides")
        << QByteArray("<R><PLATFORM OS=\"Mac\"><KEY ID=\"OTHER\">/a</KEY></PLATFORM>"
                      "<PLATFORM OS=\"Mac\"><KEY ID=\"ZELQ_LOCALIZED_DATA_LOCATION\">/b</KEY></PLATFORM></R>")
        << false << "";
    QTest::newRow("names are case-sensitive")
        << QByteArray("<R><PLATFORM OS=\"mac\"><KEY ID=\"ZELQ_LOCALIZED_DATA_LOCATION\">/a</KEY></PLATFORM>"
                      "<platform OS=\"Mac\"><KEY ID=\"ZELQ_LOCALIZED_DATA_LOCATION\">/b</KEY></platform></R>")
        << false << "";
    // The wanted key is complete before the error occurs. It must still be refused, so no value
    // may be used until the whole document has been read.
    QTest::newRow("not well-formed")
        << QByteArray("<R><PLATFORM OS=\"Mac\"><KEY ID=\"ZELQ_LOCALIZED_DATA_LOCATION\">/a</KEY></R>") << false << "";
    QTest::newRow("empty file") << QByteArray() << false << "";
    // The first entity has 10 characters, and each of the 12 levels repeats the one below it ten
    // times. Fully expanded, the last would be 10^13 characters long, so the parser must give up
    // early.
    QByteArray bomb("<?xml version=\"1.0\"?><!DOCTYPE R [<!ENTITY e0 \"aaaaaaaaaa\">");
    for (int i = 1; i <= 12; ++i) {
        bomb += "<!ENTITY e" + QByteArray::number(i) + " \"";
        for (int k = 0; k < 10; ++k)
            bomb += "&e" + QByteArray::number(i - 1) + ";";
        bomb += "\">";
    }
    bomb += "]><R><PLATFORM OS=\"Mac\"><KEY ID=\"ZELQ_LOCALIZED_DATA_LOCATION\">&e12;</KEY></PLATFORM></R>";
    QTest::newRow("entity expansion") << bomb << false << "";
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 131 + 7) % 256));
    QTest::newRow("binary") << binary << false << "";
    // Well-formed and with the right key; the 2 MiB comment alone makes the file too large to be
    // accepted.
    QTest::newRow("oversize")
        << ("<R><!--" + QByteArray(2 * 1024 * 1024, 'x') + "--><PLATFORM OS=\"Mac\">"
            "<KEY ID=\"ZELQ_LOCALIZED_DATA_LOCATION\">/a</KEY></PLATFORM></R>")
        << false << "";
}

void tst_ResourceFolder::customEnvironment()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, found);
    QFETCH(QString, location);
    QTemporaryDir dir;
    const QString file = dir.path() + QLatin1Char('/') + szZelqConfigXMLFile;
    writeFile(file, xml);
    Utilities utilities;
    utilities.SetLocaleID(QStringLiteral("ja_JP"));
    // A marker value, so the check below can tell a location left alone from one that was cleared.
    utilities.m_szResourceLocation = QStringLiteral("/unchanged");
    QCOMPARE(utilities.parseZelqConfigXMLFile(file), found);
    QCOMPARE(utilities.m_szResourceLocation, found ? location : QStringLiteral("/unchanged"));

    QVERIFY(!utilities.parseZelqConfigXMLFile(dir.path() + QStringLiteral("/missing.xml")));
}

// A folder or a pipe where the file should be gives false at once; a pipe is never opened.
void tst_ResourceFolder::customEnvironmentNotAFile()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/folder.xml");
    makeFolder(folder);
    // The pipe bears the configuration file's real name, so it can be turned away only for what it
    // is, not for its name.
    const QString pipe = dir.path() + QLatin1Char('/') + szZelqConfigXMLFile;
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    Utilities utilities;
    utilities.m_szResourceLocation = QStringLiteral("/unchanged");
    QVERIFY(!utilities.parseZelqConfigXMLFile(folder));
    QVERIFY(!utilities.parseZelqConfigXMLFile(pipe));
    QCOMPARE(utilities.m_szResourceLocation, QStringLiteral("/unchanged"));
}

// A console application object is enough here; it also supplies the program folder that
// emptyPathUsesDefaultSearch compares with.
QTEST_GUILESS_MAIN(tst_ResourceFolder)
#include "tst_ResourceFolder.moc"
