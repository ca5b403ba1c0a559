#include "TestEnvironment.h"

#include "data/OploAppData.h"
#include "kantrel/kantrel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <vector>

static TestEnvironment testEnvironment;

namespace {

struct RecordDeleter {
    void operator()(OploAppData* r) const { KTReleaseInstance(r); }
};
using Record = std::unique_ptr<OploAppData, RecordDeleter>;

// Keeps the UTF-16 copies alive for one call.
class U16
{
public:
    explicit U16(const QString& s) : m_units(s.utf16(), s.utf16() + s.size()) { m_units.push_back(0); }
    operator const unsigned short*() const { return m_units.data(); }

private:
    std::vector<unsigned short> m_units;
};

} // namespace

class tst_KTExports : public QObject
{
    Q_OBJECT

private slots:
    void createGivesDefaults();
    void productInfoLimits_data();
    void productInfoLimits();
    void nullTextsLeaveFields();
    void userAndKanaInfo();
    void resetKeepsKana();
    void resourceLocationMaximum_data();
    void resourceLocationMaximum();
    void productResourceValue_data();
    void productResourceValue();
    void switchesAndNumbers();
    void nullRecordIsIgnored();
    void detectInternetBeforeAnyTest();
    void versionData();
};

void tst_KTExports::createGivesDefaults()
{
    Record r(KTCreateInstance());
    QVERIFY(r);
    QCOMPARE(r->m_szLocale, QStringLiteral("en_US"));
    QCOMPARE(r->m_szMinorRelease, QStringLiteral("0"));
    QCOMPARE(r->m_chReleaseType, QChar(u' '));
    QCOMPARE(r->m_nParentPID, -1);
    QCOMPARE(r->m_nMode, 0);
    QVERIFY(r->m_szKanaText1.isEmpty());
}

void tst_KTExports::productInfoLimits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("minor");
    QTest::newRow("within") << "Kantrel Studio" << "KS" << "de_DE" << "2024" << "1" << "2";
    QTest::newRow("all too long") << QString(120, u'n') << QString(25, u'c') << "en_US.UTF-8" << QString(50, u'r')
                                  << "123456" << "abcdefg";
}

void tst_KTExports::productInfoLimits()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, locale);
    QFETCH(QString, release);
    QFETCH(QString, sub);
    QFETCH(QString, minor);
    Record r(KTCreateInstance());
    KTSetProductInfo(r.get(), U16(name), U16(code), U16(locale), U16(release), U16(sub), U16(minor), u'F');
    QCOMPARE(r->m_szProductName, name.left(100));
    QCOMPARE(r->m_szProductCode, code.left(20));
    QCOMPARE(r->m_szLocale, locale.left(10));
    QCOMPARE(r->m_szRelease, release.left(40));
    QCOMPARE(r->m_szSubRelease, sub.left(5));
    QCOMPARE(r->m_szMinorRelease, minor.left(5));
    QCOMPARE(r->m_chReleaseType, QChar(u'F'));
}

void tst_KTExports::nullTextsLeaveFields()
{
    Record r(KTCreateInstance());
    KTSetProductInfo(r.get(), U16("P"), U16("C"), U16("ja_JP"), U16("9"), U16("1"), U16("3"), u'B');
    KTSetProductInfo(r.get(), nullptr, U16(""), nullptr, nullptr, nullptr, nullptr, u' ');
    QCOMPARE(r->m_szProductName, QStringLiteral("P"));
    QVERIFY(r->m_szProductCode.isEmpty());
    QCOMPARE(r->m_szLocale, QStringLiteral("ja_JP"));
    QCOMPARE(r->m_szMinorRelease, QStringLiteral("3"));
    QCOMPARE(r->m_chReleaseType, QChar(u' '));
    KTSetRegDataPath(r.get(), U16("/data"));
    KTSetRegDataPath(r.get(), nullptr);
    QCOMPARE(r->m_szRegDataPath, QStringLiteral("/data"));
}

void tst_KTExports::userAndKanaInfo()
{
    Record r(KTCreateInstance());
    const QString longName(70, u'a');
    KTSetUserInfo(r.get(), U16("Taro"), U16("Yamada"), U16(longName), U16("4"), U16("5"));
    KTSetKanaUserInfo(r.get(), U16(QStringLiteral("タロウ")), U16(QStringLiteral("ヤマダ")), U16(" Kana KK "));
    QCOMPARE(r->m_szUserFirstName, QStringLiteral("Taro"));
    QCOMPARE(r->m_szUserLastName, QStringLiteral("Yamada"));
    QCOMPARE(r->m_szUserCompany, longName.left(64));
    QCOMPARE(r->m_szUserText4, QStringLiteral("4"));
    QCOMPARE(r->m_szUserText5, QStringLiteral("5"));
    QCOMPARE(r->m_szKanaText1, QStringLiteral("タロウ"));
    QCOMPARE(r->m_szKanaText2, QStringLiteral("ヤマダ"));
    QCOMPARE(r->m_szKanaCompany, QStringLiteral(" Kana KK "));
}

void tst_KTExports::resetKeepsKana()
{
    Record r(KTCreateInstance());
    KTSetUserInfo(r.get(), U16("Taro"), nullptr, nullptr, nullptr, nullptr);
    KTSetKanaUserInfo(r.get(), U16("k1"), U16("k2"), U16("kc"));
    KTSetParentPID(r.get(), 42);
    KTResetAttributes(r.get());
    QVERIFY(r->m_szUserFirstName.isEmpty());
    QCOMPARE(r->m_nParentPID, -1);
    QCOMPARE(r->m_szKanaText1, QStringLiteral("k1"));
    QCOMPARE(r->m_szKanaCompany, QStringLiteral("kc"));
}

void tst_KTExports::resourceLocationMaximum_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("expected");
    const QString folder = QStringLiteral("/opt/kantrel/en_US");
    QTest::newRow("three") << 3 << "/op";
    QTest::newRow("negative keeps all") << -1 << folder;
    QTest::newRow("longer than text") << 1000 << folder;
}

void tst_KTExports::resourceLocationMaximum()
{
    QFETCH(int, maximum);
    QFETCH(QString, expected);
    Record r(KTCreateInstance());
    KTSetResourceLocation(r.get(), U16("/opt/kantrel/en_US"), maximum);
    QCOMPARE(r->m_szResourceLocation, expected);
}

void tst_KTExports::productResourceValue_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("banner");
    QTest::addColumn<bool>("band");
    QTest::newRow("banner, existing file") << 0 << true << true << false;
    QTest::newRow("band, existing file") << 1 << true << false << true;
    QTest::newRow("banner, missing file") << 0 << false << false << false;
    QTest::newRow("unknown kind") << 2 << true << false << false;
    QTest::newRow("negative kind") << -1 << true << false << false;
}

void tst_KTExports::productResourceValue()
{
    QFETCH(int, kind);
    QFETCH(bool, existing);
    QFETCH(bool, banner);
    QFETCH(bool, band);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("banner image.png"));
    if (existing) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    Record r(KTCreateInstance());
    r->m_szBannerImagePath = r->m_szBandImagePath = QStringLiteral("before");
    KTSetProductResourceValue(r.get(), static_cast<KTResourceType>(kind), U16(file));
    QCOMPARE(r->m_szBannerImagePath, banner ? file : QStringLiteral("before"));
    QCOMPARE(r->m_szBandImagePath, band ? file : QStringLiteral("before"));
    KTSetProductResourceValue(r.get(), ResourceBannerImage, nullptr);
    QCOMPARE(r->m_szBannerImagePath, banner ? file : QStringLiteral("before"));
}

void tst_KTExports::switchesAndNumbers()
{
    Record r(KTCreateInstance());
    KTSetUsage(r.get(), 7);
    KTSetNoDynamic(r.get(), 2);
    KTSetNoMarketingQuestion(r.get(), 1);
    KTSetParentPID(r.get(), 1234);
    QCOMPARE(r->m_nUsage, 7);
    QCOMPARE(r->m_bNoDynamic, true);
    QCOMPARE(r->m_bNoMarketingQuestion, true);
    QCOMPARE(r->m_nParentPID, 1234);
    KTSetNoDynamic(r.get(), 0);
    QCOMPARE(r->m_bNoDynamic, false);
}

void tst_KTExports::nullRecordIsIgnored()
{
    KTReleaseInstance(nullptr);
    KTResetAttributes(nullptr);
    KTSetProductInfo(nullptr, U16("a"), U16("b"), U16("c"), U16("d"), U16("e"), U16("f"), u'F');
    KTSetUserInfo(nullptr, U16("a"), U16("b"), U16("c"), U16("d"), U16("e"));
    KTSetKanaUserInfo(nullptr, U16("a"), U16("b"), U16("c"));
    KTSetRegDataPath(nullptr, U16("/"));
    KTSetResourceLocation(nullptr, U16("/"), -1);
    KTSetProductResourceValue(nullptr, ResourceBannerImage, U16("/"));
    KTSetUsage(nullptr, 1);
    KTSetNoDynamic(nullptr, 1);
    KTSetNoMarketingQuestion(nullptr, 1);
    KTSetParentPID(nullptr, 1);
    QCOMPARE(KTVoluntaryRegistration(nullptr), 1);
    QCOMPARE(KTRegistrationOnly(nullptr), 1);
}

void tst_KTExports::detectInternetBeforeAnyTest()
{
    QCOMPARE(KTDetectInternet(), -1);
}

void tst_KTExports::versionData()
{
    const KTBuildInformation* info = zelqUtilBuildInformation();
    QVERIFY(info);
    QCOMPARE(sizeof(*info), size_t(40));
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(info);
    const int32_t parts[4] = {9, 0, 23, 0};
    QCOMPARE(std::memcmp(bytes, parts, sizeof parts), 0);
    for (size_t i = 16; i < 40; ++i)
        QCOMPARE(int(bytes[i]), 0);
    const char* version = zelqUtilVersionString();
    const char* modifier = zelqUtilVersionModifierString();
    const char* framework = zelqUtilFrameworkVersionString();
    QCOMPARE(QByteArray(version), QByteArray("9.0.23.0"));
    QCOMPARE(QByteArray(modifier), QByteArray("a"));
    QCOMPARE(QByteArray(framework), QByteArray("9a"));
    // Static texts: a host may keep the pointers, so every call gives the same ones.
    QCOMPARE(static_cast<const void*>(zelqUtilVersionString()), static_cast<const void*>(version));
    QCOMPARE(static_cast<const void*>(zelqUtilVersionModifierString()), static_cast<const void*>(modifier));
    QCOMPARE(static_cast<const void*>(zelqUtilFrameworkVersionString()), static_cast<const void*>(framework));
    QCOMPARE(static_cast<const void*>(zelqUtilBuildInformation()), static_cast<const void*>(info));
}

QTEST_GUILESS_MAIN(tst_KTExports)
#include "tst_KTExports.moc"
