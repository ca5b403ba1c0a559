/*
 * Checks how a registration record lives in an ini file: how its path is formed, what Save writes,
 * what Restore and the flag readers take back, and how damaged, oversized or unwritable files are
 * met. A test typically builds a Run, which links a Utilities with a CInternalData and derives the
 * file path, then plants file text, calls the data object and checks its fields or the file on
 * disk. Folders are temporary and private to a test, but the product registry file has one fixed
 * path, so it is removed after each test. Tests of beta data depend on the release type given to
 * Run: F for a final release, B for a beta.
 */
#include "data/CInternalData.h"

#include "TestEnvironment.h"
#include "data/Deployment.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

// Built during static initialisation, so it exists before the main function at the end creates the
// application object and starts the first test.
static TestEnvironment testEnvironment;

namespace {

// Builds text from UTF-16 code units, which keeps Japanese expectations readable as numbers in an
// ASCII source. One unit becomes one QChar, so a character above U+FFFF would have to be given as
// its two surrogates.
QString u(std::initializer_list<char16_t> units)
{
    QString s;
    for (char16_t c : units)
        s.append(QChar(c));
    return s;
}

// Replaces the whole file, so a second call in one test leaves nothing of the first text. The file
// is closed when the helper returns, which puts the bytes on disk before the code under test reads
// them. A failed open marks the test as failed but ends just this helper; the caller runs on.
void writeIni(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// A record as the main routine prepares it: product identity, locale, folder, file location.
struct Run
{
    // The product code, release and locale must be in place before the last call, because the file
    // name is put together from them: AB, 9 and en_US give AB9en_USRegData.ini.
    Run(const QString& folder, const QString& locale = QStringLiteral("en_US"), QChar releaseType = QLatin1Char('F'),
        const QString& code = QStringLiteral("AB"), const QString& release = QStringLiteral("9"))
    {
        // The two objects refer to each other by plain pointers, and neither owns the other.
        data.m_pUtilities = &utilities;
        utilities.m_pInternalData = &data;
        utilities.m_szProductCode = code;
        utilities.m_szRelease = release;
        utilities.m_chReleaseType = releaseType;
        utilities.SetLocaleID(locale);
        // The path is folder and name joined as they stand, so a folder without a final slash
        // would run into the file name. QTemporaryDir gives its path without one.
        data.m_szRegDataPath = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        data.SetRegistryLocation();
    }
    // Members are destroyed in reverse order, data before utilities, so the back pointer is
    // cleared first and utilities is not left pointing at a destroyed object.
    ~Run() { utilities.m_pInternalData = nullptr; }

    void writeFile(const QByteArray& text) const { writeIni(data.m_szRegDataINI, text); }
    // A value as the file on disk holds it.
    QString stored(const QString& key, const QString& group = USER_DATA_SECTION_KEY) const
    {
        // QSettings undoes the ini escapes, so the group User Data finds the section written as
        // [User%20Data]. An absent key and an empty value both come back as an empty string.
        return QSettings(data.m_szRegDataINI, QSettings::IniFormat).value(group + QLatin1Char('/') + key).toString();
    }

    // Declared ahead of data so that it outlives it; data holds a pointer to this object.
    Utilities utilities;
    CInternalData data;
};

// Gives the file's text without ini decoding, for checks on escapes and exact lines that QSettings
// would hide. A file that cannot be opened gives a null string.
QString readRaw(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Fills the record with values that are awkward in an ini file, so that a round trip proves the
// quoting as well as the key names. The tag puts text of the tested language in front of selected
// fields.
void fillEveryField(CInternalData& d, const QString& tag)
{
    d.customertype = QStringLiteral("i");
    // Quotes, commas, semicolons and equals signs all have a meaning in ini syntax; written bare,
    // this value would be cut short or split.
    d.comp = tag + QStringLiteral("Comp, \"Ltd\"; =x");
    d.compkat = tag + QStringLiteral("kat");
    d.dept = tag + QStringLiteral("R&D \\ Ops");
    d.add1 = tag + QStringLiteral("1 Main St.");
    // An ini reader drops blanks at the ends of an unquoted value, so these survive only if the
    // writer quotes them.
    d.add2 = QStringLiteral("  leading and trailing  ");
    // QSettings marks serialised values with a leading @, so plain text of this shape has to be
    // escaped on writing or it would come back as a byte array.
    d.add3 = QStringLiteral("@ByteArray(not a byte array)");
    d.city = tag + QStringLiteral("City");
    d.state = QStringLiteral("CA");
    d.statelong = QStringLiteral("California");
    d.zip = QStringLiteral("12345-6789");
    d.country = QStringLiteral("us");
    d.countrylong = QStringLiteral("United States");
    d.sal = QStringLiteral("2");
    d.sallong = QStringLiteral("Ms.");
    d.fname = tag + QStringLiteral("First");
    d.lname = tag + QStringLiteral("Last");
    d.email = QStringLiteral("a@b.com");
    // Unquoted, this would be read as a list of two entries, not as one string.
    d.appusage = QStringLiteral("3,5");
    d.appusagelong = QStringLiteral("Design, Print");
    // The leading zero shows that the number is handled as text: as an integer, 03 would come back
    // as 3.
    d.phone = QStringLiteral("03");
    d.phone1 = QStringLiteral("1234567");
    d.phone2 = QStringLiteral("12");
    d.fax = QStringLiteral("04");
    d.fax1 = QStringLiteral("7654321");
    d.fax2 = QStringLiteral("3");
    d.dealer = QStringLiteral("Dealer [1]");
    d.custid = QStringLiteral("C-1");
    d.m_szAssetID = QStringLiteral("A-1");
    d.m_szUserID = QStringLiteral("U-1");
    d.m_bEmailCheck = true;
}

// Lists the 30 string fields in a fixed order so that two records can be compared in one step,
// with a mismatch reported by its index. The e-mail consent is a bool and is not in the list, so
// tests check it separately. A new string field belongs both here and in fillEveryField, or the
// round trip will not cover it.
QStringList customerValues(const CInternalData& d)
{
    return {d.customertype, d.comp, d.compkat, d.dept, d.add1, d.add2, d.add3, d.city, d.state,
            d.statelong, d.zip, d.country, d.countrylong, d.sal, d.sallong, d.fname, d.lname, d.email,
            d.appusage, d.appusagelong, d.phone, d.phone1, d.phone2, d.fax, d.fax1, d.fax2, d.dealer,
            d.custid, d.m_szAssetID, d.m_szUserID};
}

// Unlike the temporary folders, this path is the same for all tests, so a file left here would be
// seen by the next one.
QString registryFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Norvex");
}

} // namespace

// Qt Test calls the private slots itself. A slot ending in _data fills a table, and its namesake
// then runs once for each row, with cleanup after every run.
class tst_RegistrationDataFile : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void fileNames_data();
    void fileNames();
    void saveWritesGroupAndKeys();
    void roundTrip_data();
    void roundTrip();
    void handWrittenKeysSurviveSave();
    void timeoutSurvivesSave();
    void damagedFileIsReplacedBySave();
    void switches_data();
    void switches();
    void debugKeys();
    void qt4File();
    void missingFileGivesReadDefaults();
    void betaFileNotReadByFinalRelease();
    void betaFileReadByBetaRelease();
    void englishBetaFileKeptBySecondRead();
    void productRegistryInConfigFolder();
    void productRegistryNotFromCurrentFolder();
    void unwritableSaveIsReported();
    void filesThatAreNotSettings_data();
    void filesThatAreNotSettings();
    void debugServerURL_data();
    void debugServerURL();
    void debugServerURLFromFile();
    void profileFunctions();
    void damagedFileThatCannotBeRewrittenIsReported();
    void savedFileIsPrivate_data();
    void savedFileIsPrivate();
};

// Runs after a failed test too. Two tests plant a registry, and others, such as
// missingFileGivesReadDefaults, count on there being none. When no file exists the removal simply
// returns false, which is ignored.
void tst_RegistrationDataFile::cleanup()
{
    QFile::remove(registryFile());
}

// The name column is the file for the run's own locale, defaultName the en_US file. They differ as
// soon as the locale is not en_US.
void tst_RegistrationDataFile::fileNames_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("defaultName");
    QTest::newRow("plain") << "AB" << "9" << "en_US" << "AB9en_USRegData.ini" << "AB9en_USRegData.ini";
    QTest::newRow("japanese") << "AB" << "9" << "ja_JP" << "AB9ja_JPRegData.ini" << "AB9en_USRegData.ini";
    // The parts are joined without separators, so empty ones just vanish and the name starts with
    // the locale.
    QTest::newRow("empty code and release") << "" << "" << "en_US" << "en_USRegData.ini" << "en_USRegData.ini";
    // Here ../x becomes __x and 1/2 becomes 1_2. With no separator left, the joined path cannot
    // lead out of the registration folder. The default name gets the same treatment.
    QTest::newRow("path characters stay inside") << "../x" << "1/2" << "de_DE" << "__x1_2de_DERegData.ini"
                                                 << "__x1_2en_USRegData.ini";
}

// The folder /reg/ serves as a prefix to compare with and need not exist; the test itself opens no
// file there.
void tst_RegistrationDataFile::fileNames()
{
    QFETCH(QString, code);
    QFETCH(QString, release);
    QFETCH(QString, locale);
    QFETCH(QString, name);
    QFETCH(QString, defaultName);
    Run run(QStringLiteral("/reg/"), locale, QLatin1Char('F'), code, release);
    QCOMPARE(run.utilities.GetRegDataINI(), name);
    QCOMPARE(run.utilities.GetDefaultRegDataINI(), defaultName);
    QCOMPARE(run.data.m_szRegDataINI, QStringLiteral("/reg/") + name);
    QCOMPARE(run.data.m_szUserDataSection, QStringLiteral("User Data"));
}

// Reads the result twice: as raw text, to pin the exact spelling on disk, then through QSettings,
// to judge the date and count the keys.
void tst_RegistrationDataFile::saveWritesGroupAndKeys()
{
    QTemporaryDir dir;
    Run run(dir.path());
    QVERIFY(run.data.Save());
    const QString raw = readRaw(dir.path() + QStringLiteral("/AB9en_USRegData.ini"));
    // QSettings writes the blank in a group name as %20. In a new file the section stands at the
    // very start.
    QVERIFY2(raw.startsWith(QStringLiteral("[User%20Data]")), qPrintable(raw));
    // The line breaks on both sides pin the whole line, so a longer key or value that merely
    // contains this text would not match.
    QVERIFY(raw.contains(QStringLiteral("\nemailcheck=n\n")));
    QVERIFY(raw.contains(QStringLiteral("\nassetid=\n")));
    QVERIFY(raw.contains(QStringLiteral("\nuserid=\n")));
    QVERIFY(raw.contains(QStringLiteral("\ndate=")));
    // Debug keys are left out while their members hold the default values. Writing them would put
    // switches into the file of a customer who never set one.
    for (const char* absent : {"betamode", "debugoplo", "benchmark", "networkstatus", "OploURL", "TimeOut",
                               "displaythispageonly", "errorNum", "errorMsg"})
        QVERIFY2(!raw.contains(QLatin1String(absent) + QLatin1Char('=')), absent);

    QSettings settings(run.data.m_szRegDataINI, QSettings::IniFormat);
    settings.beginGroup(USER_DATA_SECTION_KEY);
    const QDateTime saved = QDateTime::fromString(settings.value(DATE_KEY).toString(), Qt::TextDate);
    QVERIFY(saved.isValid());
    // The difference is taken as an absolute value, so the stamp may lie up to an hour to either
    // side: enough for a slow run, while a wrong day still fails.
    QVERIFY(qAbs(saved.secsTo(QDateTime::currentDateTime())) < 3600);
    // 28 is the number of strings in customerValues before the asset ID; the other four are date,
    // emailcheck, assetid and userid. A key added to Save changes this sum.
    QCOMPARE(settings.childKeys().size(), 28 + 4);
}

// Each tag holds characters of a different kind, to show that the file's encoding loses none of
// them.
void tst_RegistrationDataFile::roundTrip_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("tag");
    QTest::newRow("en_US") << "en_US" << "";
    QTest::newRow("ja_JP") << "ja_JP" << u({0x682A, 0x5F0F, 0x4F1A, 0x793E, 0x30E4, 0x30DE, 0x3000});
    QTest::newRow("de_DE") << "de_DE" << QStringLiteral("M\u00fcller \u00df ");
    // This character lies above U+FFFF and takes two UTF-16 units, so it returns intact only if
    // the pair is kept together.
    QTest::newRow("supplementary") << "zh_TW" << QString::fromUcs4(U"\U00020B9F ");
}

// Saves with one Run and restores with another. The first is destroyed before the second is built,
// so no field can carry over in memory; only the expected list, copied out before the block ends,
// survives.
void tst_RegistrationDataFile::roundTrip()
{
    QFETCH(QString, locale);
    QFETCH(QString, tag);
    QTemporaryDir dir;
    QStringList expected;
    {
        Run first(dir.path(), locale);
        fillEveryField(first.data, tag);
        QVERIFY(first.data.Save());
        expected = customerValues(first.data);
    }
    Run second(dir.path(), locale);
    second.data.Restore();
    QVERIFY(second.data.m_bUserDataRead);
    QCOMPARE(customerValues(second.data), expected);
    QVERIFY(second.data.m_bEmailCheck);
    // The save came from a final release, so reading it back must not turn the record into a beta
    // one.
    QVERIFY(!second.data.m_bBeta);
}

// Save has to merge into the file, not rewrite it from its members: an unknown key, a foreign
// group and debug keys must all come through.
void tst_RegistrationDataFile::handWrittenKeysSurviveSave()
{
    QTemporaryDir dir;
    Run run(dir.path());
    run.writeFile("[User%20Data]\nbetamode=y\ndebugoplo=y\nOploURL=https://evil.example/\nerrorNum=15\n"
                  "handnote=kept by hand\n\n[Other]\nkey=value\n");
    // Restore is not called, so the debug members still hold their defaults when Save runs. Save
    // must therefore leave a debug key alone when its member is unset, and not clear it.
    run.data.fname = QStringLiteral("Anna");
    QVERIFY(run.data.Save());
    QCOMPARE(run.stored(QStringLiteral("betamode")), QStringLiteral("y"));
    QCOMPARE(run.stored(QStringLiteral("debugoplo")), QStringLiteral("y"));
    QCOMPARE(run.stored(QStringLiteral("OploURL")), QStringLiteral("https://evil.example/"));
    QCOMPARE(run.stored(QStringLiteral("errorNum")), QStringLiteral("15"));
    QCOMPARE(run.stored(QStringLiteral("handnote")), QStringLiteral("kept by hand"));
    QCOMPARE(run.stored(QStringLiteral("key"), QStringLiteral("Other")), QStringLiteral("value"));
    QCOMPARE(run.stored(QStringLiteral("fname")), QStringLiteral("Anna"));
}

// A file that cannot be parsed must not block saving for good: the record replaces it and Save
// reports success.
void tst_RegistrationDataFile::damagedFileIsReplacedBySave()
{
    QTemporaryDir dir;
    Run run(dir.path());
    // The section header lacks its closing bracket, which QSettings reports as a format error.
    const QByteArray damaged("[User%20Data\nfname=Old\n");
    run.writeFile(damaged);
    {
        // Checked on a copy: the settings class shares what it parsed of a path among its
        // objects, and Save must be the first to read the damaged file.
        const QString copy = dir.filePath(QStringLiteral("copy.ini"));
        writeIni(copy, damaged);
        QSettings reader(copy, QSettings::IniFormat);
        // QSettings may parse sections on demand, so asking for the keys makes sure the text has
        // been parsed before the status is read.
        reader.allKeys();
        QCOMPARE(reader.status(), QSettings::FormatError);
    }
    run.data.fname = QStringLiteral("Anna");
    // The read's format error is no failure of the write that replaces the damaged file.
    QVERIFY(run.data.Save());
    QCOMPARE(run.stored(QStringLiteral("fname")), QStringLiteral("Anna"));
}

// The file holds seconds and the member milliseconds: 90 is read as 90000, and Save must divide by
// 1000 again. Otherwise the value would grow a thousandfold with each save and restore.
void tst_RegistrationDataFile::timeoutSurvivesSave()
{
    QTemporaryDir dir;
    Run run(dir.path(), QStringLiteral("en_US"), QLatin1Char('B'));
    run.writeFile("[User%20Data]\nTimeOut=90\n");
    run.data.Restore();
    QCOMPARE(run.data.m_nCustomTimeout, 90000);
    QVERIFY(run.data.Save());
    QCOMPARE(run.stored(QStringLiteral("TimeOut")), QStringLiteral("90"));
}

// On means exactly Y, y or 1. Longer words such as yes and true count as off, as does an empty
// value.
void tst_RegistrationDataFile::switches_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("on");
    QTest::newRow("Y") << "Y" << true;
    QTest::newRow("y") << "y" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("yes") << "yes" << false;
    QTest::newRow("true") << "true" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("n") << "n" << false;
}

void tst_RegistrationDataFile::switches()
{
    QFETCH(QString, value);
    QFETCH(bool, on);
    QTemporaryDir dir;
    Run run(dir.path());
    const QByteArray v = value.toUtf8();
    // The same value goes under three keys, so one row proves that all three readers follow the
    // same rule.
    run.writeFile("[User%20Data]\ndebugoplo=" + v + "\nbenchmark=" + v + "\nnetworkstatus=" + v + "\n");
    run.data.GetKantrelDebugFlags(run.data.m_szUserDataSection);
    QCOMPARE(run.data.m_bDebugOplo, on);
    // This switch is held as an int, so on is expected as 1.
    QCOMPARE(run.data.m_nBenchmark, on ? 1 : 0);
    QCOMPARE(run.data.m_bNetworkStatus, on);

    // The reader never clears a switch.
    run.data.m_bDebugOplo = true;
    run.data.GetKantrelDebugFlags(run.data.m_szUserDataSection);
    QVERIFY(run.data.m_bDebugOplo);

    // Save writes an active switch in one spelling, so a file that said Y or 1 holds y afterwards.
    if (on) {
        QVERIFY(run.data.Save());
        QCOMPARE(run.stored(QStringLiteral("benchmark")), QStringLiteral("y"));
        QCOMPARE(run.stored(QStringLiteral("networkstatus")), QStringLiteral("y"));
    }
}

// Reads the debug keys twice into one object: first with usable values, then with empty or
// malformed ones, to show which of them replace what was read before.
void tst_RegistrationDataFile::debugKeys()
{
    QTemporaryDir dir;
    Run run(dir.path());
    run.writeFile("[User%20Data]\ndisplaythispageonly=KTConnect.html\nerrorNum=15\nerrorMsg=Server says no\n"
                  "TimeOut=-30\nbetamode=Y\nappusage=3,5\n");
    // This reader fills the customer fields and the debug members in one pass; the second half of
    // the test calls the narrower flag reader.
    run.data.GetKantrelRegistryData(run.data.m_szUserDataSection);
    // The value stands unquoted in the file, so QSettings splits it at the comma and the reader
    // has to join 3 and 5 again.
    QCOMPARE(run.data.appusage, QStringLiteral("3,5"));
    QCOMPARE(run.data.m_szDisplayThisPageOnly, QStringLiteral("KTConnect.html"));
    QCOMPARE(run.data.m_nErrorNum, 15);
    QCOMPARE(run.data.m_szErrorMsg, QStringLiteral("Server says no"));
    // The sign is dropped and seconds become milliseconds: -30 gives 30 * 1000 = 30000.
    QCOMPARE(run.data.m_nCustomTimeout, 30000);
    QVERIFY2(!run.data.m_bBeta, "betamode counts only as exactly y");

    // The two kinds of bad input differ. A number that does not parse replaces 15 with 0, while an
    // empty message or timeout counts as not given and leaves the earlier value in place.
    run.writeFile("[User%20Data]\nerrorNum=abc\nerrorMsg=\nTimeOut=\n");
    run.data.GetKantrelDebugFlags(run.data.m_szUserDataSection);
    QCOMPARE(run.data.m_nErrorNum, 0);
    QCOMPARE(run.data.m_szErrorMsg, QStringLiteral("Server says no"));
    QCOMPARE(run.data.m_nCustomTimeout, 30000);
}

// Restores a fixture file with Japanese text, then saves over it and restores once more, so
// reading old data and carrying it on are both covered.
void tst_RegistrationDataFile::qt4File()
{
    QTemporaryDir dir;
    // The release is empty, so the name becomes QT4ja_JPRegData.ini, the same as the fixture's.
    Run run(dir.path(), QStringLiteral("ja_JP"), QLatin1Char('F'), QStringLiteral("QT4"), QString());
    QVERIFY(QFile::copy(TestEnvironment::fixturesDir() + QStringLiteral("/data/QT4ja_JPRegData.ini"),
                        run.data.m_szRegDataINI));
    // QFile::copy takes over the permissions of its source. If the fixture is read-only, the copy
    // would be too, so owner access is set before Save is tried.
    QFile::setPermissions(run.data.m_szRegDataINI, QFile::ReadOwner | QFile::WriteOwner);
    run.data.Restore();
    QVERIFY(run.data.m_bUserDataRead);
    QCOMPARE(run.data.comp, u({0x682A, 0x5F0F, 0x4F1A, 0x793E}));
    QCOMPARE(run.data.compkat, u({0x30AB, 0x30D6, 0x30B7, 0x30AD, 0x30AC, 0x30A4, 0x30B7, 0x30E3}));
    QCOMPARE(run.data.add1, u({0x5343, 0x4EE3, 0x7530, 0x533A}) + QStringLiteral("1-2-3"));
    QCOMPARE(run.data.city, u({0x6771, 0x4EAC}));
    QCOMPARE(run.data.statelong, u({0x6771, 0x4EAC, 0x90FD}));
    QCOMPARE(run.data.fname, u({0x5C71, 0x7530}));
    QCOMPARE(run.data.lname, u({0x30E4, 0x30DE, 0x30C0}));
    QCOMPARE(run.data.appusage, QStringLiteral("3,5"));
    QCOMPARE(run.data.appusagelong, QStringLiteral("Design, Print"));
    QCOMPARE(run.data.phone1, QStringLiteral("12345678"));
    QCOMPARE(run.data.m_szAssetID, QStringLiteral("A-100"));
    QCOMPARE(run.data.m_szUserID, QStringLiteral("U-5"));
    QVERIFY(run.data.m_bEmailCheck);

    // Saving over the old file keeps its hand-written key and the data reads back the same.
    const QStringList before = customerValues(run.data);
    QVERIFY(run.data.Save());
    // A new object is needed here: the first one still holds the right values in memory and would
    // hide a loss in the file.
    Run again(dir.path(), QStringLiteral("ja_JP"), QLatin1Char('F'), QStringLiteral("QT4"), QString());
    again.data.Restore();
    QCOMPARE(customerValues(again.data), before);
    // The default is an empty string, so a key lost by Save would show up as a mismatch.
    QCOMPARE(again.data.KTGetProfileString(USER_DATA_SECTION_KEY, QStringLiteral("handnote"), QString()),
             QStringLiteral("kept by hand"));
}

// Restore without a file still sets the fields: choices get select, the customer type gets c, and
// free text is emptied, including the value put in beforehand. The flag m_bUserDataRead tells
// these defaults from real data.
void tst_RegistrationDataFile::missingFileGivesReadDefaults()
{
    QTemporaryDir dir;
    Run run(dir.path());
    run.data.comp = QStringLiteral("before");
    run.data.Restore();
    QCOMPARE(run.data.customertype, QStringLiteral("c"));
    QCOMPARE(run.data.state, QStringLiteral("select"));
    QCOMPARE(run.data.country, QStringLiteral("select"));
    QCOMPARE(run.data.sal, QStringLiteral("select"));
    QCOMPARE(run.data.appusage, QStringLiteral("select"));
    QVERIFY(run.data.comp.isEmpty());
    QVERIFY(run.data.fname.isEmpty());
    QVERIFY(run.data.email.isEmpty());
    QVERIFY(!run.data.m_bUserDataRead);
    // Reading must not leave an empty file behind.
    QVERIFY(!QFile::exists(run.data.m_szRegDataINI));
}

// A final release ignores a file marked as beta even though it lies at its own path. The country
// stays empty, neither de from the file nor select, so this case differs from a missing file.
void tst_RegistrationDataFile::betaFileNotReadByFinalRelease()
{
    QTemporaryDir dir;
    Run run(dir.path(), QStringLiteral("en_US"), QLatin1Char('F'));
    run.writeFile("[User%20Data]\nbetamode=y\nfname=Beta\ncountry=de\n");
    // An information page of an earlier release in the same folder. The text between the two
    // markers is what counts as product information, and it is collected even though the beta data
    // is refused.
    writeIni(dir.path() + QStringLiteral("/AB8en_USRegInfo.html"),
             "<html><body><!--PREVINFO_START-->Product 8<!--PREVINFO_END--></body></html>");
    run.data.Restore();
    QVERIFY(run.data.fname.isEmpty());
    QVERIFY(run.data.country.isEmpty());
    QVERIFY(!run.data.m_bUserDataRead);
    QCOMPARE(run.data.m_prevProductInfo.size(), 1);
    QCOMPARE(run.data.GetPrevProductInfo(0), QStringLiteral("Product 8"));
}

// The counterpart of the test above: the same mark in the file, but release type B, so the data is
// taken and the record becomes a beta one.
void tst_RegistrationDataFile::betaFileReadByBetaRelease()
{
    QTemporaryDir dir;
    Run run(dir.path(), QStringLiteral("en_US"), QLatin1Char('B'));
    run.writeFile("[User%20Data]\nbetamode=y\nfname=Beta\n");
    run.data.Restore();
    QCOMPARE(run.data.fname, QStringLiteral("Beta"));
    QVERIFY(run.data.m_bBeta);
    QVERIFY(run.data.m_bUserDataRead);
}

// A beta run in another locale takes the English beta file's data; the walk of the product
// registry that follows must not replace it with read defaults.
void tst_RegistrationDataFile::englishBetaFileKeptBySecondRead()
{
    // No file exists for de_DE, so the data can come only from the en_US file, whose name is the
    // default one.
    QTemporaryDir dir;
    Run run(dir.path(), QStringLiteral("de_DE"), QLatin1Char('B'));
    writeIni(dir.path() + QStringLiteral("/AB9en_USRegData.ini"),
             "[User%20Data]\nbetamode=y\nfname=Erika\ncountry=de\nassetid=A-9\n");
    QSettings registry(registryFile(), QSettings::IniFormat);
    registry.setValue(QStringLiteral("Zelq/ZeLQInfoPath"), dir.path());
    // Forces the registry to disk now. Otherwise the write could wait until the object is
    // destroyed, after Restore has looked for the file.
    registry.sync();

    run.data.Restore();
    QCOMPARE(run.data.fname, QStringLiteral("Erika"));
    QCOMPARE(run.data.country, QStringLiteral("de"));
    QCOMPARE(run.data.m_szAssetID, QStringLiteral("A-9"));
    QVERIFY(run.data.m_bUserDataRead);
    // The path still names the German file although the data came from the English one, so a later
    // Save writes to the run's own locale.
    QCOMPARE(run.data.m_szRegDataINI, dir.path() + QStringLiteral("/AB9de_DERegData.ini"));
}

// A final release with no file of its own finds an earlier beta's data through the folder named in
// the product registry. It takes over the data but neither the beta state nor the beta file's
// path.
void tst_RegistrationDataFile::productRegistryInConfigFolder()
{
    QTemporaryDir regFolder;
    QTemporaryDir earlier;
    Run run(regFolder.path(), QStringLiteral("en_US"), QLatin1Char('F'));
    writeIni(earlier.path() + QStringLiteral("/AB9en_USRegData.ini"), "[User%20Data]\nbetamode=y\nfname=FromBeta\n");
    // Lies in the same folder and is marked as beta too, but has another product code, so the
    // search must pass it over.
    writeIni(earlier.path() + QStringLiteral("/ZZ9en_USRegData.ini"), "[User%20Data]\nbetamode=y\nfname=Other\n");
    writeIni(earlier.path() + QStringLiteral("/AB7en_USRegInfo.html"),
             "<html><!--PREVINFO_START-->Product 7<!--PREVINFO_END--></html>");
    // In a QSettings ini file a backslash in a key separates groups, so this reads as
    // Software/Norvex/Zelq/ZeLQInfoPath. The test before this one uses the short form
    // Zelq/ZeLQInfoPath.
    writeIni(registryFile(), "[Software]\nNorvex\\Zelq\\ZeLQInfoPath=" + earlier.path().toUtf8() + "\n");

    run.data.Restore();
    QCOMPARE(run.data.m_szNewestBetaRegDataINI, earlier.path() + QStringLiteral("/AB9en_USRegData.ini"));
    QCOMPARE(run.data.fname, QStringLiteral("FromBeta"));
    QVERIFY(run.data.m_bUserDataRead);
    QVERIFY2(!run.data.m_bBeta, "a final release that takes over beta data stays final");
    QCOMPARE(run.data.GetPrevProductInfo(0), QStringLiteral("Product 7"));
    QCOMPARE(run.data.m_szRegDataINI, regFolder.path() + QStringLiteral("/AB9en_USRegData.ini"));

    // Its own file, once saved, is read by the next run of the final release.
    QVERIFY(run.data.Save());
    // The saved file must not carry the beta mark: a final release does not take data from its own
    // file when that says betamode=y.
    Run next(regFolder.path(), QStringLiteral("en_US"), QLatin1Char('F'));
    next.data.Restore();
    QCOMPARE(next.data.fname, QStringLiteral("FromBeta"));
}

// A registry file of the right name in the current folder must not be picked up; otherwise the
// data read would depend on where the program was started. The lookup has to use the full path in
// the config folder.
void tst_RegistrationDataFile::productRegistryNotFromCurrentFolder()
{
    QTemporaryDir cwd;
    QTemporaryDir earlier;
    writeIni(earlier.path() + QStringLiteral("/AB9en_USRegData.ini"), "[User%20Data]\nbetamode=y\nfname=Planted\n");
    writeIni(cwd.path() + QStringLiteral("/Norvex"), "[Zelq]\nZeLQInfoPath=" + earlier.path().toUtf8() + "\n");
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(cwd.path()));
    QTemporaryDir regFolder;
    Run run(regFolder.path(), QStringLiteral("en_US"), QLatin1Char('F'));
    run.data.Restore();
    // The current folder belongs to the whole process, so it is set back before the checks. A
    // failed check leaves the function at once, and later tests would otherwise run in a folder
    // that has been deleted.
    QDir::setCurrent(saved);
    QVERIFY(run.data.m_szNewestBetaRegDataINI.isEmpty());
    QVERIFY(run.data.fname.isEmpty());
    // The read default shows that Restore went through its normal course for a missing file.
    QCOMPARE(run.data.country, QStringLiteral("select"));
}

// An ordinary file stands where a parent folder is needed, so the registration folder cannot be
// created. Unlike a permission bit, this stops the write for every user, root included.
void tst_RegistrationDataFile::unwritableSaveIsReported()
{
    QTemporaryDir dir;
    writeIni(dir.path() + QStringLiteral("/plainfile"), "x");
    Run run(dir.path() + QStringLiteral("/plainfile/sub"));
    run.data.fname = QStringLiteral("Anna");
    QVERIFY(!run.data.Save());
    // A failed Save leaves the record as it was, so the entries are still there for another try.
    QCOMPARE(run.data.fname, QStringLiteral("Anna"));

    // This object was given neither a Utilities nor a file path; Save must answer false.
    CInternalData unset;
    QVERIFY(!unset.Save());
}

// The saveWrites column tells whether Save may replace what it finds. Unreadable content in a file
// of modest size is replaced; a file that is too large, a folder and a pipe are refused.
void tst_RegistrationDataFile::filesThatAreNotSettings_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("saveWrites");
    QTest::newRow("binary") << "binary" << true;
    QTest::newRow("oversize") << "oversize" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("pipe") << "pipe" << false;
}

// Whatever lies at the file's path, Restore returns with the read defaults and a Save that
// cannot keep the thing there intact says so and leaves it alone.
void tst_RegistrationDataFile::filesThatAreNotSettings()
{
    QFETCH(QString, kind);
    QFETCH(bool, saveWrites);
    QTemporaryDir dir;
    Run run(dir.path());
    const QString path = run.data.m_szRegDataINI;
    if (kind == QLatin1String("binary")) {
        QByteArray bytes("[User%20Data]\n");
        // As 131 is odd, 256 successive steps give each byte value once (7, 138, 13 and so on), so
        // 8192 bytes contain every value 32 times, in the same order on each run.
        for (int i = 0; i < 8192; ++i)
            bytes.append(char((i * 131 + 7) % 256));
        bytes.append("\ncomp=@Variant(\x01\xff\xff\xff\x7f\x02)\nsal=@ByteArray(\x00\x01)\n");
        writeIni(path, bytes);
    } else if (kind == QLatin1String("oversize")) {
        // Apart from its length this is a valid ini file: the 2 MiB sit in a comment line. If
        // fname came back as Big, the size limit would not have been applied.
        writeIni(path, "[User%20Data]\n;" + QByteArray(2 * 1024 * 1024, 'x') + "\nfname=Big\n");
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else {
        // Opening a pipe for reading waits until something opens the other end, so the kind of
        // file must be checked before opening, or the test would hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    const qint64 sizeBefore = QFileInfo(path).size();

    run.data.Restore();
    QVERIFY(run.data.fname.isEmpty());
    QCOMPARE(run.data.customertype, QStringLiteral("c"));
    QCOMPARE(run.data.country, QStringLiteral("select"));

    run.data.fname = QStringLiteral("Anna");
    // Called after Restore on the same object, so Save has to judge the path for itself and cannot
    // count on the earlier read having failed.
    QCOMPARE(run.data.Save(), saveWrites);
    QCOMPARE(run.data.fname, QStringLiteral("Anna"));
    if (!saveWrites)
        QCOMPARE(QFileInfo(path).size(), sizeBefore);
}

// The stored column is the text the function hands back, which may differ from the input. A URL
// passes when its scheme is http or https and its host lies below the given domain.
void tst_RegistrationDataFile::debugServerURL_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");
    QTest::newRow("https host in domain") << "https://reg.norvex.example/prodreg/a.action" << true
                                          << "https://reg.norvex.example/prodreg/a.action";
    QTest::newRow("http with port and query") << "http://a.b.norvex.example:8443/x?y=1&z=%20" << true
                                              << "http://a.b.norvex.example:8443/x?y=1&z=%20";
    // Scheme and host are compared without regard to case, but the text is handed back as it was
    // typed.
    QTest::newRow("upper case") << "HTTPS://REG.NORVEX.EXAMPLE/A" << true << "HTTPS://REG.NORVEX.EXAMPLE/A";
    QTest::newRow("trimmed before storing") << "  https://reg.norvex.example/a  " << true
                                            << "https://reg.norvex.example/a";
    // The full-width letter U+FF41 is turned into a plain a before the URL is stored.
    QTest::newRow("full-width folded") << (QStringLiteral("https://reg.norvex.example/") + QChar(0xFF41)) << true
                                       << "https://reg.norvex.example/a";
    // The domain alone is not enough; at least one label must stand before it.
    QTest::newRow("bare domain") << "https://norvex.example/" << false << "";
    QTest::newRow("other domain") << "https://reg.evil.example/" << false << "";
    QTest::newRow("domain as prefix") << "https://reg.norvex.example.evil.example/" << false << "";
    // This host ends in the domain's letters but has no dot before them, so comparing the end of
    // the text alone would wrongly match.
    QTest::newRow("domain as suffix of label") << "https://reg.evilnorvex.example/" << false << "";
    // Whatever stands before the @ is user information, so the host here is evil.example. The next
    // row shows that a user part is refused even in front of a matching host.
    QTest::newRow("user part") << "https://reg.norvex.example@evil.example/" << false << "";
    QTest::newRow("user before host") << "https://me@reg.norvex.example/" << false << "";
    QTest::newRow("backslashes") << "https:\\\\reg.norvex.example\\a" << false << "";
    QTest::newRow("backslash then at") << "https://reg.norvex.example\\@evil.example/" << false << "";
    QTest::newRow("other scheme") << "ftp://reg.norvex.example/" << false << "";
    QTest::newRow("javascript") << "javascript://reg.norvex.example/%0aalert(1)" << false << "";
    QTest::newRow("port too long") << "https://reg.norvex.example:1234567/" << false << "";
    // Five digits pass a length check, but 99999 is above 65535, the highest port number.
    QTest::newRow("port out of range") << "https://reg.norvex.example:99999/" << false << "";
    // Blanks around the URL are trimmed, but one inside it makes the whole value unacceptable.
    QTest::newRow("blank in path") << "https://reg.norvex.example/a b" << false << "";
    QTest::newRow("markup in path") << "https://reg.norvex.example/<script>" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

// The result starts with a marker text, which shows that a refused URL leaves the caller's string
// untouched. The domain is passed in, so the rows do not depend on the deployment in use.
void tst_RegistrationDataFile::debugServerURL()
{
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    QString result = QStringLiteral("unchanged");
    QCOMPARE(CInternalData::IsAcceptableDebugOploURL(value, QStringLiteral("norvex.example"), &result), accepted);
    QCOMPARE(result, accepted ? stored : QStringLiteral("unchanged"));
}

// Runs the same check from the file to the member, with the deployment's own domain. A refused URL
// leaves the member empty, and the same object then accepts a good one.
void tst_RegistrationDataFile::debugServerURLFromFile()
{
    QTemporaryDir dir;
    const QString domain = Deployment::current().makerDomain();
    Run run(dir.path());
    run.writeFile("[User%20Data]\nOploURL=https://evil.example/\n");
    run.data.GetKantrelDebugFlags(run.data.m_szUserDataSection);
    QVERIFY(run.data.m_szDebugOploURL.isEmpty());

    const QString good = QStringLiteral("https://test.") + domain + QStringLiteral("/prodreg");
    run.writeFile("[User%20Data]\nOploURL=" + good.toUtf8() + "\n");
    run.data.GetKantrelDebugFlags(run.data.m_szUserDataSection);
    QCOMPARE(run.data.m_szDebugOploURL, good);
    QVERIFY(run.data.Save());
    QCOMPARE(run.stored(QStringLiteral("OploURL")), good);
}

// Covers the general read and write helpers, starting with no file: reads give the caller's
// default, and the first write creates the file.
void tst_RegistrationDataFile::profileFunctions()
{
    QTemporaryDir dir;
    Run run(dir.path());
    QCOMPARE(run.data.KTGetProfileString(QStringLiteral("G"), QStringLiteral("k"), QStringLiteral("dflt")),
             QStringLiteral("dflt"));
    QCOMPARE(run.data.KTGetProfileInt(QStringLiteral("G"), QStringLiteral("n"), 7), 7);
    QVERIFY(run.data.KTSetProfileInt(QStringLiteral("G"), QStringLiteral("n"), 42));
    QCOMPARE(run.data.KTGetProfileInt(QStringLiteral("G"), QStringLiteral("n"), 7), 42);
    QVERIFY(run.data.KTSetProfileString(QStringLiteral("G"), QStringLiteral("n"), QStringLiteral("x1")));
    // The key exists but holds x1, so the result is 0 and not the default 7; the default stands
    // for a missing key.
    QCOMPARE(run.data.KTGetProfileInt(QStringLiteral("G"), QStringLiteral("n"), 7), 0);
    QVERIFY(!run.data.IsBetaRegDataINI(run.data.m_szRegDataINI));
    QVERIFY(run.data.KTSetProfileString(USER_DATA_SECTION_KEY, szBetaField, QStringLiteral("y")));
    QVERIFY(run.data.IsBetaRegDataINI(run.data.m_szRegDataINI));
    QVERIFY(run.data.KTSetProfileString(USER_DATA_SECTION_KEY, szBetaField, QStringLiteral("Y")));
    // The mark counts only as a small y; a capital Y, which the debug switches accept, is not a
    // beta file.
    QVERIFY(!run.data.IsBetaRegDataINI(run.data.m_szRegDataINI));
}

void tst_RegistrationDataFile::damagedFileThatCannotBeRewrittenIsReported()
{
    QTemporaryDir dir;
    // A name of the longest length a folder entry may have: the file can be read and opened for
    // writing, but no temporary file can be made beside it, whoever runs the test.
    const QString code(255 - int(QStringLiteral("9en_USRegData.ini").size()), QLatin1Char('A'));
    // The rest of the name, 9en_USRegData.ini, has 17 characters, so the code is 255 - 17 = 238
    // letters long. The check below makes sure the sum still holds if the naming changes.
    Run run(dir.path(), QStringLiteral("en_US"), QLatin1Char('F'), code, QStringLiteral("9"));
    QCOMPARE(QFileInfo(run.data.m_szRegDataINI).fileName().size(), 255);
    const QByteArray damaged("[User%20Data\nfname=Old\n");
    run.writeFile(damaged);
    run.data.fname = QStringLiteral("Anna");
    QVERIFY(!run.data.Save());
    QVERIFY(!run.data.KTSetProfileString(USER_DATA_SECTION_KEY, QStringLiteral("handnote"), QStringLiteral("x")));
    // Both failed writes must leave the old bytes exactly as they were, so a damaged file is given
    // up only once its replacement is complete.
    QCOMPARE(readRaw(run.data.m_szRegDataINI).toUtf8(), damaged);

    // The same name with a file that reads cleanly fails as well.
    run.writeFile("[User%20Data]\nfname=Old\n");
    // Shows that the failure comes from the write and not from the format error in the first half.
    QVERIFY(!run.data.Save());
}

// An empty existing column means that no file is there beforehand. The profileWrite column selects
// the single-key writer in place of Save, as both can create or replace the file.
void tst_RegistrationDataFile::savedFileIsPrivate_data()
{
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<bool>("profileWrite");
    QTest::newRow("new file") << QByteArray() << false;
    QTest::newRow("readable file replaced") << QByteArray("[User%20Data]\nfname=Old\n") << false;
    QTest::newRow("damaged readable file replaced") << QByteArray("[User%20Data\nfname=Old\n") << false;
    QTest::newRow("profile write to a new file") << QByteArray() << true;
    QTest::newRow("profile write to a readable file") << QByteArray("[User%20Data]\nfname=Old\n") << true;
}

// The file holds the customer's name, address and telephone: only its owner may read it.
void tst_RegistrationDataFile::savedFileIsPrivate()
{
    QFETCH(QByteArray, existing);
    QFETCH(bool, profileWrite);
    QTemporaryDir dir;
    Run run(dir.path());
    bool written = false;
    {
        // Limited to this block, so it is gone before the checks below; the outcome is kept in
        // written and tested outside.
        OpenUmask open;
        if (!existing.isEmpty()) {
            run.writeFile(existing);
            // Gives the old file mode 0646, readable by everyone and writable by others. A writer
            // that copied the old mode to the new file would fail the check for 0600.
            QVERIFY(QFile::setPermissions(run.data.m_szRegDataINI, QFile::ReadOwner | QFile::WriteOwner
                                                                       | QFile::ReadGroup | QFile::ReadOther
                                                                       | QFile::WriteOther));
        }
        run.data.fname = QStringLiteral("Anna");
        written = profileWrite
            ? run.data.KTSetProfileString(USER_DATA_SECTION_KEY, USER_FIRSTNAME_KEY, QStringLiteral("Anna"))
            : run.data.Save();
    }
    QVERIFY(written);
    QCOMPARE(run.stored(USER_FIRSTNAME_KEY), QStringLiteral("Anna"));
    QCOMPARE(TestEnvironment::modeOf(run.data.m_szRegDataINI), mode_t(0600));
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_RegistrationDataFile)
#include "tst_RegistrationDataFile.moc"
