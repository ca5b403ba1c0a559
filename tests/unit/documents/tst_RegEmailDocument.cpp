/*
 * Checks the XML document that CreateRegEmailXML writes: its exact bytes, its file name, how
 * fields of the record become element text, and when the file on the disk is replaced. The tests
 * fill a DocumentRun with the small record, change some fields, write the document and read it
 * back from documentPath(). The result is compared as bytes, parsed by elementTexts, or validated
 * by the external program xmllint. The list kElements ties these checks together, as it fixes the
 * names and the order of the elements.
 */
#include "DocumentTestSupport.h"

#include "data/KTConstants.h"

#include <QXmlStreamReader>

namespace {

// The order matters: it is used for the document type, for the body and for the names found by the
// parser. The values in documentIsExact are matched to it by position, so an element added here
// needs a value at the same place there.
const QStringList kElements = {
    "ver", "ktcodepage", "product", "rel", "country", "reqtype", "customertype", "comp", "custid", "add1",
    "add2", "add3", "city", "state", "zip", "sal", "lname", "fname", "dept", "compkat", "phone", "fax",
    "email", "nomail", "appusage", "dealer", "usage", "prodlang", "osname", "osversion", "systemtype",
    "computername"};

// Built from the run's present state, so it must be asked for again after the folder or the
// product identity has changed.
QString documentPath(DocumentRun& run)
{
    return run.data.m_szRegDataPath + run.utilities.GetRegEmailXML();
}

// Element name and text, in document order, of the children of the root.
QList<QPair<QString, QString>> elementTexts(const QByteArray& bytes, QString* error)
{
    QList<QPair<QString, QString>> result;
    // Parsing stops at the first error. The elements read up to then are still returned, so
    // callers have to look at the error text too.
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        reader.readNext();
        // The root is passed over because readElementText would fail on its child elements. For a
        // child it reads on to the end tag, so the loop continues with the next sibling.
        if (reader.isStartElement() && reader.name() != QLatin1String("registration"))
            result.append({reader.name().toString(), reader.readElementText()});
    }
    if (reader.hasError())
        *error = reader.errorString();
    return result;
}

// Validates the document against the document type it carries itself. The result is false if
// xmllint cannot be started, takes longer than 60 seconds, crashes or finds a fault; what it wrote
// to its error output is handed back for the test's message.
bool xmllintValid(const QString& path, QString* output)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--valid"), QStringLiteral("--noout"), path});
    const bool finished = lint.waitForFinished(60000);
    *output = QString::fromUtf8(lint.readAllStandardError());
    return finished && lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
}

} // namespace

class tst_RegEmailDocument : public QObject
{
    Q_OBJECT

private slots:
    void documentIsExact();
    void fileName_data();
    void fileName();
    void elementValues_data();
    void elementValues();
    void hostileValuesRoundTrip_data();
    void hostileValuesRoundTrip();
    void unwritableFolder();
    void sameDocumentAgainIsLeftAlone();
};

void tst_RegEmailDocument::documentIsExact()
{
    DocumentRun run;
    fillSmallRecord(run);
    run.data.m_szProdLang = QStringLiteral("en");
    QCOMPARE(run.utilities.CreateRegEmailXML(), 0);
    QCOMPARE(run.utilities.GetRegEmailXML(), QStringLiteral("ZS2013en_USRegEmail.xml"));

    // Matches kElements by position, 32 entries in both. The release is joined from three parts to
    // "2013.0.1", and the telephone from area code and number to "217-5550100".
    const QStringList values = {"kt08", "UTF-8", "ZS", "2013.0.1", "US", "-1", "c", "Acme", "", "1 Main St",
                                "", "", "Springfield", "IL", "62701", "mr", "Lee", "Ann", "Sales", "",
                                "217-5550100", "", "ann@example.com", "0", "3", "", "0", "en", "Linux", "12",
                                "x86_64", "host-1"};
    QString expected = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                                      "<!DOCTYPE registration [\r\n<!ELEMENT registration (")
        + kElements.join(QStringLiteral(", ")) + QStringLiteral(")>\r\n");
    for (const QString& e : kElements)
        expected += QStringLiteral("<!ELEMENT ") + e + QStringLiteral(" (#PCDATA)>\r\n");
    expected += QStringLiteral("]>\r\n<registration>\r\n");
    // The values go in without escaping, so the list above must stay free of characters such as &
    // and <.
    for (qsizetype i = 0; i < kElements.size(); ++i)
        expected += QLatin1Char('<') + kElements.at(i) + QLatin1Char('>') + values.at(i) + QStringLiteral("</")
            + kElements.at(i) + QStringLiteral(">\r\n");
    expected += QStringLiteral("</registration>\r\n");

    const QByteArray bytes = readAll(documentPath(run));
    // Compared as bytes, so CRLF line ends are required and a byte order mark before the
    // declaration would fail.
    QCOMPARE(bytes, expected.toUtf8());
    QString lint;
    // The comparison above would pass even if the expected document type and body disagreed with
    // each other; the validator settles that.
    QVERIFY2(xmllintValid(documentPath(run), &lint), qPrintable(lint));
}

void tst_RegEmailDocument::fileName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << "ABC" << "2011" << "en_US" << "ABC2011en_USRegEmail.xml";
    // A pair of dots becomes one underscore and so does a slash: "../../etc" turns into "____etc".
    QTest::newRow("separator in code") << "../../etc" << "1" << "en_US" << "____etc1en_USRegEmail.xml";
    QTest::newRow("backslash in release") << "ABC" << "..\\x" << "en_US" << "ABC__xen_USRegEmail.xml";
    // Of three dots the first two become one underscore and the last one stays, which gives "_.".
    QTest::newRow("dots in locale") << "ABC" << "1" << "..." << "ABC1_.RegEmail.xml";
}

void tst_RegEmailDocument::fileName()
{
    QFETCH(QString, code);
    QFETCH(QString, release);
    QFETCH(QString, locale);
    QFETCH(QString, name);

    DocumentRun run;
    fillSmallRecord(run);
    run.utilities.m_szProductCode = code;
    run.utilities.m_szRelease = release;
    run.utilities.m_szLocaleID = locale;
    QCOMPARE(run.utilities.GetRegEmailXML(), name);
    QCOMPARE(run.utilities.CreateRegEmailXML(), 0);
    // The folder must hold this one file, so a name that led elsewhere would be noticed.
    QCOMPARE(QDir(run.regFolder).entryList(QDir::Files), QStringList{name});
}

void tst_RegEmailDocument::elementValues_data()
{
    // The field that is changed and the element that is checked can differ: the first row changes
    // customertype and looks at comp.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("expected");

    QTest::newRow("individual has no company") << "customertype" << "i" << "comp" << "";
    QTest::newRow("upper-case company type") << "customertype" << "C" << "comp" << "Acme";
    // Only the exact lower-case word stands for "nothing chosen" and is written as empty; the next
    // row shows that "Select" is kept as a real value.
    QTest::newRow("state select") << "state" << "select" << "state" << "";
    QTest::newRow("state Select stays") << "state" << "Select" << "state" << "Select";
    QTest::newRow("salutation select") << "sal" << "select" << "sal" << "";
    // The country code is compared with its case: "jp" leaves the Kana company out, "JP" brings it
    // in.
    QTest::newRow("jp has no Kana company") << "country" << "jp" << "compkat" << "";
    QTest::newRow("JP has Kana company") << "country" << "JP" << "compkat" << "K&K";
    // The record holds "C-7" in this test, and even for Japan the element stays empty.
    QTest::newRow("customer ID never written") << "country" << "JP" << "custid" << "";
    QTest::newRow("usage -1") << "usage" << "-1" << "usage" << "";
    QTest::newRow("usage 2") << "usage" << "2" << "usage" << "2";
    // The three parts of the release are empty here, so only the two dots between them remain.
    QTest::newRow("empty release") << "release" << "" << "rel" << "..";
    // The value looks like QString's own placeholders. It would be changed if text already filled
    // in were used as a pattern again.
    QTest::newRow("processor with placeholders") << "systemtype" << "%1 @ %2" << "systemtype" << "%1 @ %2";
    // The text ends at the first NUL, so "me" is lost while "Ac" stays.
    QTest::newRow("NUL cuts the company") << "comp" << QStringLiteral("Ac") + QChar(0) + QStringLiteral("me") << "comp" << "Ac";
    // XML 1.0 does not allow these characters, so they are left out. The literal is split after
    // \x1f because the B that follows would otherwise be read as another hexadecimal digit.
    QTest::newRow("control characters dropped") << "comp" << QStringLiteral("A\x01\x1f" "B\uFFFF") << "comp" << "AB";
    QTest::newRow("registration only") << "mode" << "6" << "reqtype" << "6";
}

void tst_RegEmailDocument::elementValues()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, element);
    QFETCH(QString, expected);

    DocumentRun run;
    fillSmallRecord(run);
    CInternalData& d = run.data;
    Utilities& u = run.utilities;
    // Set for every row, so that the rows expecting an empty Kana company or customer ID start
    // from a record that has one.
    d.compkat = QStringLiteral("K&K");
    d.custid = QStringLiteral("C-7");
    // One row changes one field; a field name missing from this chain would leave the record as it
    // was.
    if (field == QLatin1String("customertype")) d.customertype = value;
    else if (field == QLatin1String("state")) d.state = value;
    else if (field == QLatin1String("sal")) d.sal = value;
    else if (field == QLatin1String("country")) d.country = value;
    else if (field == QLatin1String("usage")) u.m_nUsage = value.toInt();
    else if (field == QLatin1String("systemtype")) u.m_szSystemType = value;
    else if (field == QLatin1String("comp")) d.comp = value;
    else if (field == QLatin1String("mode")) u.m_nMode = value.toInt();
    else if (field == QLatin1String("release")) u.m_szRelease = u.m_szSubRelease = u.m_szMinorRelease = value;
    QCOMPARE(u.CreateRegEmailXML(), 0);

    QString error;
    const auto texts = elementTexts(readAll(documentPath(run)), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QStringList names;
    for (const auto& t : texts) {
        names.append(t.first);
        if (t.first == element)
            QCOMPARE(t.second, expected);
    }
    // Also makes sure that the checked element was there at all: without it the loop above could
    // end without a comparison.
    QCOMPARE(names, kElements);
}

void tst_RegEmailDocument::hostileValuesRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    for (const auto& row : hostileValues())
        QTest::newRow(row.first) << row.second;
}

void tst_RegEmailDocument::hostileValuesRoundTrip()
{
    QFETCH(QString, value);
    DocumentRun run;
    fillSmallRecord(run);
    CInternalData& d = run.data;
    Utilities& u = run.utilities;
    // The pointers let one loop put the same value into the 22 text fields.
    QString* texts[] = {&u.m_szProductCode, &u.m_szOSName, &u.m_szOSVersion, &u.m_szSystemType,
                        &u.m_szComputerName, &d.country, &d.comp, &d.add1, &d.add2, &d.add3, &d.city, &d.state,
                        &d.zip, &d.sal, &d.lname, &d.fname, &d.dept, &d.email, &d.dealer, &d.m_szProdLang,
                        &d.phone1, &d.fax1};
    for (QString* t : texts)
        *t = value;
    // Company type, because an individual's company name is written as empty and the round trip of
    // comp would then fail.
    d.customertype = QStringLiteral("c");
    QCOMPARE(u.CreateRegEmailXML(), 0);

    QString lint;
    QVERIFY2(xmllintValid(documentPath(run), &lint), qPrintable(lint));
    QString error;
    const auto texts2 = elementTexts(readAll(documentPath(run)), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // These elements carry their field unchanged. Telephone and fax are joined with the area code,
    // so they are compared with the formatted texts instead.
    const QStringList plain = {"product", "osname", "osversion", "systemtype", "computername", "country", "comp",
                               "add1", "add2", "add3", "city", "state", "zip", "sal", "lname", "fname", "dept",
                               "email", "dealer", "prodlang"};
    int checked = 0;
    for (const auto& t : texts2) {
        if (plain.contains(t.first)) {
            QCOMPARE(t.second, value);
            ++checked;
        } else if (t.first == QLatin1String("phone")) {
            QCOMPARE(t.second, d.GetFormattedPhone());
        } else if (t.first == QLatin1String("fax")) {
            QCOMPARE(t.second, d.GetFormattedFax());
        }
    }
    // Proves that each of the 20 plain elements was met; a missing one would otherwise go
    // unnoticed by the loop.
    QCOMPARE(checked, plain.size());
}

void tst_RegEmailDocument::unwritableFolder()
{
    DocumentRun run;
    fillSmallRecord(run);
    // The folder does not exist and is not created: the writer has to report 1.
    run.data.m_szRegDataPath = run.regFolder + QStringLiteral("/missing/");
    QCOMPARE(run.utilities.CreateRegEmailXML(), 1);
    // With an empty folder the path would be the bare file name, which means the working
    // directory. The last check makes sure that nothing was written there.
    run.data.m_szRegDataPath.clear();
    QCOMPARE(run.utilities.CreateRegEmailXML(), 1);
    QVERIFY(!QFile::exists(run.utilities.GetRegEmailXML()));
}

// Written again with the same data, the private file stays as it is; a file that others may read
// is replaced by a private one even when it holds the same bytes.
void tst_RegEmailDocument::sameDocumentAgainIsLeftAlone()
{
    DocumentRun run;
    fillSmallRecord(run);
    const QString path = documentPath(run);
    // Gives the inode number of the file now at the path, or 0 if there is none. A file put in
    // place of the old one has another number, while a file left alone keeps its own, which the
    // bytes alone could not show.
    auto inode = [&path] {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : quint64(0);
    };
    QCOMPARE(run.utilities.CreateRegEmailXML(), 0);
    const QByteArray first = readAll(path);
    const quint64 firstInode = inode();
    QVERIFY(firstInode != 0);

    QCOMPARE(run.utilities.CreateRegEmailXML(), 0);
    QCOMPARE(inode(), firstInode);
    QCOMPARE(readAll(path), first);

    // Only the mode is changed, so the replacement expected next cannot be due to the content.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    QCOMPARE(run.utilities.CreateRegEmailXML(), 0);
    QVERIFY(inode() != firstInode);
    QCOMPARE(readAll(path), first);
    QCOMPARE(TestEnvironment::modeOf(path), mode_t(0600));

    run.data.city = QStringLiteral("Elsewhere");
    // Taken again because the step before has replaced the file; firstInode no longer belongs to
    // it.
    const quint64 privateInode = inode();
    QCOMPARE(run.utilities.CreateRegEmailXML(), 0);
    QVERIFY(inode() != privateInode);
    QVERIFY(readAll(path).contains("Elsewhere"));
}

QTEST_MAIN(tst_RegEmailDocument)
#include "tst_RegEmailDocument.moc"
