/*
 * Checks how CInternalData gathers the names of earlier products from the information pages in a
 * registration folder. Most tests fill a DocumentRun, place pages with chosen names, bytes and
 * ages in its folder, call collectRegInfoHTML and compare the resulting list through listed().
 * Pages come either from the real page writer, by way of writeEarlierPage, or from raw bytes by
 * way of writeRaw. The first test also follows the list into the script variable file and reads it
 * back with Node.
 */
#include "DocumentTestSupport.h"

#include "data/KTConstants.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Moves the modification time back by whole days, which decides the order of the collected list.
// setFileTime needs an open file, and ReadWrite opens it without truncating. The result is false
// if either step fails.
bool setAge(const QString& path, int daysAgo)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::currentDateTime().addDays(-daysAgo), QFileDevice::FileModificationTime);
}

// Writes the information page of one release of the product, as an earlier run left it.
QString writeEarlierPage(DocumentRun& run, const QString& release, const QString& productName, int daysAgo)
{
    // The page writer takes the release and the product name from the run itself, so both are
    // swapped for the one call and put back afterwards.
    const QString savedRelease = run.utilities.m_szRelease;
    const QString savedName = run.utilities.m_szProductName;
    run.utilities.m_szRelease = release;
    run.utilities.m_szProductName = productName;
    const bool written = run.utilities.CreateRegInfoHTML() == 0;
    // The path has to be built while the earlier release is still set, because the file name
    // contains it: release 2011 gives ZS2011en_USRegInfo.html.
    const QString path = run.data.m_szRegDataPath + run.utilities.GetRegInfoHTML();
    // Restored before the result is looked at, so a failed write does not leave the run with the
    // earlier identity.
    run.utilities.m_szRelease = savedRelease;
    run.utilities.m_szProductName = savedName;
    if (!written)
        return {};
    // Comes after the write, which would otherwise stamp the page with the current time.
    setAge(path, daysAgo);
    return path;
}

bool writeRaw(const QString& path, const QByteArray& bytes, int daysAgo)
{
    {
        // The block closes the file before its age is set; a flush at a later close would renew
        // the modification time.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(bytes);
    }
    return setAge(path, daysAgo);
}

QByteArray utf16Page(const QString& text)
{
    // Puts the two mark bytes before the text's UTF-16 units, two bytes to a unit, so "Hi" becomes
    // 6 bytes. The units go out in the host's byte order, which agrees with the mark on a
    // little-endian machine.
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the names.
QStringList listed(const CInternalData& d)
{
    QStringList names;
    for (const CPrevProductInfo& p : d.m_prevProductInfo)
        names.append(p.m_szProductName);
    return names;
}

} // namespace

class tst_PrevProductInfo : public QObject
{
    Q_OBJECT

private slots:
    void earlierProductsNewestFirstInScript();
    void pageNames_data();
    void pageNames();
    void markers_data();
    void markers();
    void hostileNameRoundTrip_data();
    void hostileNameRoundTrip();
    void entriesKeepTheirNameAndDate();
    void indexOutOfRange();
    void missingFolder();
};

void tst_PrevProductInfo::earlierProductsNewestFirstInScript()
{
    DocumentRun run;
    fillSmallRecord(run);
    QVERIFY(!writeEarlierPage(run, QStringLiteral("2011"), QStringLiteral("Zelq Studio 2011"), 30).isEmpty());
    const QString damaged = writeEarlierPage(run, QStringLiteral("2012"), QStringLiteral("Zelq Studio 2012"), 2);
    QVERIFY(!damaged.isEmpty());
    // This page carries the run's own release and therefore its own page name. It is the newest of
    // the three, yet it must not be listed, which leaves two names.
    QVERIFY(!writeEarlierPage(run, run.utilities.m_szRelease, QStringLiteral("Zelq Studio 2013"), 1).isEmpty());

    QString text = utf16Text(readAll(damaged));
    text.remove(szTDEndTagField);
    // Rewriting the page renews its time, so the age of 2 days is given again. It stays ahead of
    // the 2011 page, which is 30 days old.
    QVERIFY(writeRaw(damaged, utf16Page(text), 2));

    QVERIFY(run.data.collectRegInfoHTML(run.regFolder));
    const QStringList names = listed(run.data);
    QCOMPARE(names.size(), 2);
    // Without its end marker the name runs to the end of the page.
    QVERIFY2(names.at(0).startsWith(QStringLiteral("Zelq Studio 2012</td>")), qPrintable(names.at(0)));
    QVERIFY2(names.at(0).trimmed().endsWith(QStringLiteral("</html>"), Qt::CaseInsensitive), qPrintable(names.at(0)));
    QCOMPARE(names.at(1), QStringLiteral("Zelq Studio 2011"));

    KT_REQUIRE_PROGRAM(node, "node");
    QCOMPARE(run.utilities.CreateVarInputFile(), 0);
    bool ok = false;
    // The script skips the two mark bytes, decodes the rest as UTF-16LE, runs it in an empty
    // context and prints the global prevProdInfo as JSON. The variable file must therefore run on
    // its own, without a browser's objects.
    const QByteArray out = runNode(QStringLiteral(
        "const b=require('fs').readFileSync(process.argv[1]);const c={};require('vm').createContext(c);"
        "require('vm').runInContext(b.subarray(2).toString('utf16le'),c);process.stdout.write(JSON.stringify(c.prevProdInfo));"),
        {run.utilities.m_szUserTempPath + ConfirmVars}, &ok);
    QVERIFY(ok);
    // Output that is not a JSON array becomes an empty array here and fails the size check.
    const QJsonArray published = QJsonDocument::fromJson(out).array();
    QCOMPARE(published.size(), 2);
    // Only the start is compared, since this name goes on with the rest of the damaged page.
    QVERIFY(published.at(0).toString().startsWith(QStringLiteral("Zelq Studio 2012")));
    QCOMPARE(published.at(1).toString(), QStringLiteral("Zelq Studio 2011"));
}

void tst_PrevProductInfo::pageNames_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("listed");

    // The run's own page is ZS2013en_USRegInfo.html. A page counts as an earlier one when the
    // product code and the ending fit and a number stands between the code and the locale.
    QTest::newRow("earlier release") << "ZS2010en_USRegInfo.html" << true;
    QTest::newRow("other locale of the same length") << "ZS2013de_DERegInfo.html" << true;
    QTest::newRow("own page") << "ZS2013en_USRegInfo.html" << false;
    // The own page is recognised whatever its letter case.
    QTest::newRow("own page in other case") << "zs2013EN_usreginfo.html" << false;
    // Taking "ZS" and the five characters of the locale away leaves "9a", which is not a number.
    QTest::newRow("release not a number") << "ZS9aen_USRegInfo.html" << false;
    QTest::newRow("no release") << "ZSen_USRegInfo.html" << false;
    QTest::newRow("other product") << "XY2010en_USRegInfo.html" << false;
    QTest::newRow("other document") << "ZS2010en_USRegEmail.xml" << false;
}

void tst_PrevProductInfo::pageNames()
{
    QFETCH(QString, fileName);
    QFETCH(bool, listed);

    DocumentRun run;
    fillSmallRecord(run);
    // The content is a good page in every row, so the file name alone decides whether it is
    // listed.
    const QString page = QStringLiteral("<html>x") + szTDStartTagField + QStringLiteral("Listed") + szTDEndTagField;
    QVERIFY(writeRaw(run.regFolder + QLatin1Char('/') + fileName, utf16Page(page), 1));
    QVERIFY(run.data.collectRegInfoHTML(run.regFolder));
    QCOMPARE(run.data.m_prevProductInfo.size(), listed ? 1 : 0);
}

void tst_PrevProductInfo::markers_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");

    const QString s = szTDStartTagField;
    const QString e = szTDEndTagField;
    // The start marker sits at position 0 of the text, which has to count as found.
    QTest::newRow("marker at the start counts") << utf16Page(s + "First" + e) << "First";
    // A page without markers still makes an entry, with an empty name.
    QTest::newRow("no markers") << utf16Page(QStringLiteral("<html></html>")) << "";
    QTest::newRow("start without end") << utf16Page(QStringLiteral("<html>") + s + "Rest of the page</html>")
                                       << "Rest of the page</html>";
    // Without a byte order mark the bytes are read as UTF-8; the umlaut would show a wrong choice.
    QTest::newRow("UTF-8 without mark") << (QStringLiteral("<p>") + s + QStringLiteral("M\u00fcller") + e).toUtf8()
                                        << "M\u00fcller";
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + (QStringLiteral("<p>") + s + "Mark" + e).toUtf8()
                                     << "Mark";
    // The page holds the name in escaped form, so the references must be decoded once: "A &amp; B"
    // is listed as "A & B".
    QTest::newRow("escaped name") << utf16Page(QStringLiteral("<p>") + s + "A &amp; B &lt;C&gt; &#34;q&#34;" + e)
                                  << "A & B <C> \"q\"";
    // The length of 7 is given because the bytes include zeros, at which a plain C string would
    // end.
    QTest::newRow("binary garbage") << QByteArray("\xFF\xFE\x00\xD8\x00\xDC\x01", 7) << "";
    QTest::newRow("empty file") << QByteArray() << "";
}

void tst_PrevProductInfo::markers()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, name);

    DocumentRun run;
    fillSmallRecord(run);
    // The file name is that of an acceptable earlier release, so only the bytes differ from row to
    // row.
    QVERIFY(writeRaw(run.regFolder + QStringLiteral("/ZS2010en_USRegInfo.html"), content, 1));
    QVERIFY(run.data.collectRegInfoHTML(run.regFolder));
    QCOMPARE(listed(run.data), QStringList{name});
}

void tst_PrevProductInfo::hostileNameRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    for (const auto& row : hostileValues())
        QTest::newRow(row.first) << row.second;
}

void tst_PrevProductInfo::hostileNameRoundTrip()
{
    QFETCH(QString, value);
    DocumentRun run;
    fillSmallRecord(run);
    // Three days old against five, so the hostile name comes first in the list.
    QVERIFY(!writeEarlierPage(run, QStringLiteral("2012"), value, 3).isEmpty());
    QVERIFY(!writeEarlierPage(run, QStringLiteral("2011"), QStringLiteral("Plain"), 5).isEmpty());
    // The folder is passed with a closing slash here and without one in the other tests; both
    // forms must work.
    QVERIFY(run.data.collectRegInfoHTML(run.regFolder + QLatin1Char('/')));
    QCOMPARE(listed(run.data), QStringList({value, QStringLiteral("Plain")}));
}

void tst_PrevProductInfo::entriesKeepTheirNameAndDate()
{
    CInternalData d;
    const QDateTime now = QDateTime::currentDateTime();
    // The entries are added out of order. "middle" and "same as middle" share a date and must keep
    // the order in which they were added.
    d.AddPrevProductInfo(QStringLiteral("middle"), QString(), now.addDays(-2));
    d.AddPrevProductInfo(QStringLiteral("newest"), QString(), now);
    d.AddPrevProductInfo(QStringLiteral("oldest"), QString(), now.addDays(-9));
    d.AddPrevProductInfo(QStringLiteral("same as middle"), QString(), now.addDays(-2));
    QCOMPARE(listed(d), QStringList({"newest", "middle", "same as middle", "oldest"}));
    QCOMPARE(d.m_prevProductInfo.at(0).m_date, now);
    QCOMPARE(d.m_prevProductInfo.at(1).m_date, now.addDays(-2));
    QCOMPARE(d.m_prevProductInfo.at(3).m_date, now.addDays(-9));
}

void tst_PrevProductInfo::indexOutOfRange()
{
    CInternalData d;
    d.AddPrevProductInfo(QStringLiteral("one"), QString(), QDateTime::currentDateTime());
    QCOMPARE(d.GetPrevProductInfo(0), QStringLiteral("one"));
    // Both neighbours of the only valid index, 0, must give an empty text.
    QCOMPARE(d.GetPrevProductInfo(-1), QString());
    QCOMPARE(d.GetPrevProductInfo(1), QString());
}

void tst_PrevProductInfo::missingFolder()
{
    DocumentRun run;
    fillSmallRecord(run);
    run.data.AddPrevProductInfo(QStringLiteral("stale"), QString(), QDateTime::currentDateTime());
    // A missing folder counts as success with nothing found, and the entry from before must be
    // gone, so collecting replaces the list instead of adding to it.
    QVERIFY(run.data.collectRegInfoHTML(run.regFolder + QStringLiteral("/missing")));
    QVERIFY(run.data.m_prevProductInfo.isEmpty());
}

QTEST_MAIN(tst_PrevProductInfo)
#include "tst_PrevProductInfo.moc"
