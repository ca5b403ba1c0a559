/*
 * Checks how text handed over as zero-terminated UTF-16 is copied into a QString with a length
 * limit, and how the record of application data returns to its defaults. Transform replaces the
 * target for any text, even an empty one, but leaves it alone for a null pointer. ResetAttributes
 * clears the record except for the three kana fields.
 */
#include "data/KTConstants.h"
#include "data/OploAppData.h"

#include <QTest>

#include <vector>

namespace {

// Copies the text and adds the closing zero that Transform looks for. The caller must keep the
// vector alive while its data pointer is in use.
std::vector<unsigned short> units(const QString& s)
{
    std::vector<unsigned short> v(s.utf16(), s.utf16() + s.size());
    v.push_back(0);
    return v;
}

} // namespace

class tst_OploAppData : public QObject
{
    Q_OBJECT

private slots:
    void transform_data();
    void transform();
    void transformNullKeepsTarget();
    void transformStopsAtFirstNul();
    void resetRestoresDefaultsButKeepsKana();
};

void tst_OploAppData::transform_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("expected");

    // Takes two UTF-16 units, a surrogate pair, though it is one character.
    const QString smile = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("empty text empties") << QString() << 10 << QString();
    QTest::newRow("within limit") << "Anna" << 64 << "Anna";
    // The text is exactly 10 units long; nothing may be lost when length and limit are equal.
    QTest::newRow("exactly at limit") << "en_US_POSX" << 10 << "en_US_POSX";
    QTest::newRow("product name cut to 100") << QString(120, u'p') << 100 << QString(100, u'p');
    QTest::newRow("locale cut to 10") << "en_US.UTF-8" << 10 << "en_US.UTF-";
    // A negative limit means no limit, whereas 0 in the next row leaves nothing.
    QTest::newRow("negative keeps all") << QString(300, u'x') << -1 << QString(300, u'x');
    QTest::newRow("zero limit") << "abc" << 0 << QString();
    QTest::newRow("resource limit 3") << "/opt/res" << 3 << "/op";
    // The fifth unit would be the first half of the pair, so the cut moves back to 4. In the next
    // row the pair fills units 4 and 5 and is kept whole.
    QTest::newRow("cut never splits a pair") << ("abcd" + smile + "e") << 5 << "abcd";
    QTest::newRow("pair just inside the limit") << ("abc" + smile + "e") << 5 << ("abc" + smile);
    // QString::fromUtf16 would treat a leading U+FEFF as a byte order mark and drop it, and U+FFFE
    // as a sign to swap bytes. Here both must come through as ordinary text.
    QTest::newRow("leading U+FEFF is text") << QStringView(u"\uFEFFab").toString() << 10 << QStringView(u"\uFEFFab").toString();
    QTest::newRow("swapped mark is text too") << QStringView(u"\uFFFEab").toString() << 10 << QStringView(u"\uFFFEab").toString();
    QTest::newRow("kana") << QStringView(u"ヤマダ").toString() << 64 << QStringView(u"ヤマダ").toString();
}

void tst_OploAppData::transform()
{
    QFETCH(QString, source);
    QFETCH(int, maxLength);
    QFETCH(QString, expected);

    // Held in a variable so that the buffer outlives the call.
    const auto text = units(source);
    // Old content shows that the target is replaced, not appended to, and that empty text really
    // empties it.
    QString target = QStringLiteral("previous");
    Transform(text.data(), target, maxLength);
    QCOMPARE(target, expected);
}

void tst_OploAppData::transformNullKeepsTarget()
{
    QString target = QStringLiteral("kept");
    Transform(nullptr, target, 10);
    QCOMPARE(target, QStringLiteral("kept"));
}

void tst_OploAppData::transformStopsAtFirstNul()
{
    const unsigned short text[] = {u'a', u'b', 0, u'c', 0};
    QString target;
    // No limit is given, so the zero after b is what ends the text and keeps c out.
    Transform(text, target, -1);
    QCOMPARE(target, QStringLiteral("ab"));
}

void tst_OploAppData::resetRestoresDefaultsButKeepsKana()
{
    OploAppData r;
    r.m_nMode = 6;
    r.m_bVoluntary = true;
    r.m_nUsage = 3;
    // Pointers let one loop fill all these fields. The minor release and the locale are in this
    // list but not in the one after the reset, because their defaults are not empty.
    for (QString* s : {&r.m_szUserFirstName, &r.m_szUserLastName, &r.m_szUserCompany, &r.m_szUserText4,
                       &r.m_szUserText5, &r.m_szProductName, &r.m_szProductCode, &r.m_szRelease,
                       &r.m_szSubRelease, &r.m_szMinorRelease, &r.m_szLocale, &r.m_szRegDataPath,
                       &r.m_szBannerImagePath, &r.m_szBandImagePath, &r.m_szResourceLocation})
        *s = QStringLiteral("set");
    // Three different values, so that a mix-up between the fields would show as well as a loss.
    r.m_szKanaText1 = QStringLiteral("k1");
    r.m_szKanaText2 = QStringLiteral("k2");
    r.m_szKanaCompany = QStringLiteral("kc");
    r.m_bNoDynamic = true;
    r.m_bNoMarketingQuestion = true;
    r.m_chReleaseType = QChar(u'F');
    r.m_nParentPID = 4711;

    r.ResetAttributes();

    QCOMPARE(r.m_nMode, 0);
    QCOMPARE(r.m_bVoluntary, false);
    QCOMPARE(r.m_nUsage, 0);
    for (const QString* s : {&r.m_szUserFirstName, &r.m_szUserLastName, &r.m_szUserCompany, &r.m_szUserText4,
                             &r.m_szUserText5, &r.m_szProductName, &r.m_szProductCode, &r.m_szRelease,
                             &r.m_szSubRelease, &r.m_szRegDataPath, &r.m_szBannerImagePath,
                             &r.m_szBandImagePath, &r.m_szResourceLocation})
        QVERIFY(s->isEmpty());
    QCOMPARE(r.m_szMinorRelease, QStringLiteral("0"));
    QCOMPARE(r.m_szLocale, kDefaultLocaleID);
    // The default release type is a space, not a null character.
    QCOMPARE(r.m_chReleaseType, QChar(u' '));
    QCOMPARE(r.m_bNoDynamic, false);
    QCOMPARE(r.m_bNoMarketingQuestion, false);
    QCOMPARE(r.m_nParentPID, -1);
    // The kana texts outlast the reset, so code that reuses the record still finds the earlier
    // ones unless it sets them itself.
    QCOMPARE(r.m_szKanaText1, QStringLiteral("k1"));
    QCOMPARE(r.m_szKanaText2, QStringLiteral("k2"));
    QCOMPARE(r.m_szKanaCompany, QStringLiteral("kc"));
}

QTEST_GUILESS_MAIN(tst_OploAppData)
#include "tst_OploAppData.moc"
