/*
 * Checks the registration information page that CreateRegInfoHTML writes: its exact text, its
 * layout for different records, its time stamp and file name, and what happens with markup in the
 * fields or with a write that fails. The tests fill a DocumentRun through fillPageRecord, change
 * some fields, write the page and read it back as UTF-16 text. The time of writing is masked
 * before whole pages are compared. The string constants at the top hold the table markup that the
 * expected texts share, so a change to that markup in the page has to be made there as well.
 */
#include "DocumentTestSupport.h"

#include "data/Deployment.h"
#include "data/KTConstants.h"

namespace {

const QString kTS = QStringLiteral("\t<table width=\"100%\" cellspacing=0 cellpadding=0>\r\n");
const QString kTE = QStringLiteral("\t</table>\r\n");
// Opens a row and its label cell. The label follows, and then kHV ends it with a colon and opens
// the value cell: kRS + "City" + kHV + "Springfield". Rows with one wide value cell spell out the
// colon and the cell themselves.
const QString kRS = QStringLiteral("\t\t<tr><td align=left id=1 width=15%>");
const QString kHV = QStringLiteral(":</td><td align=left id=2 width=35%>");

// Adds to the small record the fields that only the information page needs here, so that its
// optional parts, such as fax, web link and e-mail link, are present by default. The layout tests
// then take single parts away.
void fillPageRecord(DocumentRun& run)
{
    fillSmallRecord(run);
    CInternalData& d = run.data;
    d.formStPrRegData = QStringLiteral("State");
    // Area code and number are kept apart and appear on the page joined as "217-5550199".
    d.fax = QStringLiteral("217");
    d.fax1 = QStringLiteral("5550199");
    d.formWebData = QStringLiteral("www.example.com/register");
    d.formEmailData = QStringLiteral("reg@example.com");
    d.m_szFrameworkVersion = QStringLiteral("9.0.23.0");
    d.m_szAssetID = QStringLiteral("A-9");
}

// Follows the present folder and identity of the run, so it leads elsewhere while a test has
// changed either.
QString pagePath(DocumentRun& run)
{
    return run.data.m_szRegDataPath + run.utilities.GetRegInfoHTML();
}

QString pageText(DocumentRun& run)
{
    return utf16Text(readAll(pagePath(run)));
}

// Replaces a stamp such as 2013-03-02T07:30+09:00 by the word TIME, so that pages written at
// different moments can be compared. The text is taken by value because the replacement changes it
// in place.
QString maskTimeStamp(QString text)
{
    static const QRegularExpression stamp(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d"));
    return text.replace(stamp, QStringLiteral("TIME"));
}

// Asks the deployment for the host instead of naming it, so the expected page follows the settings
// in force. Port 80 is left out as the default for http; port 8080 would add ":8080".
QString makerSite()
{
    const Deployment deployment = Deployment::current();
    QString site = QStringLiteral("http://") + deployment.makerWebHost();
    if (deployment.makerWebPort() != 80)
        site += QLatin1Char(':') + QString::number(deployment.makerWebPort());
    return site;
}

} // namespace

class tst_RegInfoPage : public QObject
{
    Q_OBJECT

private slots:
    void pageIsExact();
    void layouts_data();
    void layouts();
    void timeStamp_data();
    void timeStamp();
    void hostileValuesStayText_data();
    void hostileValuesStayText();
    void unwritableFolder();
    void fileName_data();
    void fileName();
};

void tst_RegInfoPage::pageIsExact()
{
    DocumentRun run;
    fillPageRecord(run);
    QCOMPARE(run.utilities.CreateRegInfoHTML(), 0);
    QCOMPARE(run.utilities.GetRegInfoHTML(), QStringLiteral("ZS2013en_USRegInfo.html"));
    // Release and locale give way to one star, so the pattern also fits pages of other releases,
    // such as ZS2010en_USRegInfo.html.
    QCOMPARE(run.utilities.GetRegInfoHTMLWildCard(), QStringLiteral("ZS*RegInfo.html"));

    const QString site = makerSite();
    // The expected page is put together in page order, with the line ends and tabs that the writer
    // uses.
    QString e;
    e += "<html>\r\n<head>\r\n\t<title>Registration Information</title>\r\n";
    e += "\t<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=UTF-16\">\r\n";
    e += "\t<STYLE TYPE=\"text/css\">\r\n\t\tHR { color : \"#0066cc\";}\r\n";
    e += "\t\tTD#1{ width : \"20%\"; vertical-align=\"top\";}\r\n\t\tTD#2{ width : \"30%\"; vertical-align=\"top\";}\r\n";
    e += "\t\tTD#3{ width : \"80%\"; vertical-align=\"top\";}\r\n\t</STYLE>\r\n</head>\r\n\r\n<body>\r\n";
    e += "\t<H2>Zelq Studio&nbsp;Registration Information</H2><hr>\r\n";
    // The page names its own location, which differs from run to run, so the path is taken from
    // the run.
    e += "\tClick the Print button in your browser to print this page.&nbsp;This registration information file is saved in &nbsp;"
        + pagePath(run) + "\r\n";
    e += "\t<hr><b>Software Information</b>\r\n" + kTS;
    // The two markers frame the product name and nothing else; a later run finds the name of an
    // earlier product between such markers.
    e += kRS + "Product" + kHV + "<!--PREVINFO_START-->Zelq Studio<!--PREVINFO_END--></td>"
        "<td align=left id=1>&nbsp;</td><td align=left id=2>&nbsp;</td></tr>\r\n" + kTE;
    e += "\t\t<hr><b>Company Information</b>\r\n" + kTS;
    e += kRS + "Name:</td><td align=left id=3>Acme</td></tr>\r\n";
    e += kRS + "Street address 1:</td><td align=left id=3>1 Main St</td></tr>\r\n";
    e += kTE + kTS;
    // The label "State" is the text from formStPrRegData, and the value is the long name, not the
    // code "IL" that the e-mail document carries.
    e += kRS + "City" + kHV + "Springfield</td>\r\n\t\t<td align=left id=1 width=15%>State</td>"
        "<td align=left id=2 width=35%>Illinois</td></tr>\r\n";
    e += "\t\t<tr><td align=left id=1 width=15%>ZIP/Postal code" + kHV + "62701</td>\r\n";
    e += "\t\t<td align=left id=1 width=15%>Country or region" + kHV + "United States</td></tr>\r\n";
    e += kTE + "\t\t<hr><b>Contact Information</b>\r\n" + kTS;
    // Salutation, first name and last name are joined by non-breaking spaces, in that order.
    e += kRS + "Name:</td><td align=left id=3>Mr.&nbsp;Ann&nbsp;Lee</td></tr>\r\n" + kTE + kTS;
    e += kRS + "Telephone" + kHV + "217-5550100</td>\r\n\t\t<td align=left id=1 width=15%>Fax" + kHV
        + "217-5550199</td></tr>\r\n";
    e += kRS + "Email:</td><td align=left colspan=3>ann@example.com</td></tr>\r\n";
    e += kRS + "Department:</td><td align=left colspan=3>Sales</td></tr>\r\n" + kTE;
    e += kTS + kRS + "Market solution:</td><td align=left id=3>Design</td></tr>\r\n" + kTE;
    e += "\t<hr><b>Norvex Information</b>\r\n" + kTS;
    e += kRS + "Internet" + kHV + "<a href=\"" + site + "\">" + site + "</a></td>\r\n";
    e += "\t\t<td align=left id=1 width=15%>Internet registration" + kHV
        + "<A HREF=\"http://www.example.com/register\">www.example.com/register</A></td></tr>\r\n";
    // This row runs into the end of the table without a line break, unlike the other rows of this
    // page.
    e += kRS + "Email" + kHV + "<a href=\"mailto:reg@example.com\">reg@example.com</a></td></tr>" + kTE;
    e += "\t\r\n\t<hr>\r\n";
    e += "\t<center><I><font color=\"#7f7f7f\">TIME" + QStringLiteral("&nbsp;").repeated(15)
        + "Version&nbsp;9.0.23.0</font></I></center>\r\n</body>\r\n";
    // The closing comments repeat some values in a plain form, among them the full release
    // 2013.0.1, which the visible part does not show.
    e += "<!-- Data -->\r\n<!-- product = Zelq Studio -->\r\n<!-- rel = 2013.0.1 -->\r\n<!-- reqtype = -1 -->\r\n"
         "<!-- customertype = c -->\r\n<!-- assetid = A-9 -->\r\n<!-- End Data -->\r\n</html>\r\n";

    const QByteArray bytes = readAll(pagePath(run));
    QVERIFY(bytes.startsWith("\xFF\xFE<\0h\0"));
    QCOMPARE(maskTimeStamp(utf16Text(bytes)), e);
}

void tst_RegInfoPage::layouts_data()
{
    QTest::addColumn<QString>("change");
    // The fragments reach over neighbouring cells and line breaks, so they check the order of the
    // parts as well as their presence.
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // For Japan the postal code comes before the city, the first address line appears as "Town"
    // and the second as "Street address". The department moves up beside the customer ID, so the
    // separate department row must be gone, as must the salutation.
    QTest::newRow("Japanese company") << "japan"
        << QStringList{kRS + "Name:</td><td align=left id=3>Acme</td></tr>\r\n" + kTE + kTS + kRS + "Customer ID"
                           + kHV + "C-7</td>\r\n\t\t<td align=left id=1 width=15%>Department" + kHV
                           + "Sales</td></tr>\r\n" + kRS
                           + "Company name (Zenkaku Kana):</td><td align=left id=2 valign=\"top\">Kana</td></tr>\r\n"
                           + kTE + kTS + kRS + "ZIP/Postal code" + kHV + "100-0001</td>\r\n</tr>\r\n" + kRS
                           + "City:</td><td align=left id=2>Tokyo</td>" + kTE + kTS + kRS
                           + "Town</td><td align=left id=3>1 Main St</td></tr>\r\n\t\t<tr><td align=left id=1 width=15%>"
                             "Street address</td><td align=left id=3>Line 2</td></tr>\r\n" + kTE + kTS + kRS
                           + "Country or region" + kHV + "Japan</td>\r\n"
                             "\t\t<td align=left id=1>&nbsp;</td><td align=left id=2>&nbsp;</td></tr>\r\n"}
        << QStringList{"Mr.&nbsp;", "Department:</td><td align=left colspan=3>"};
    // For an individual the company section disappears, and without a chosen salutation the name
    // starts with the first name.
    QTest::newRow("individual without salutation") << "individual-select"
        << QStringList{"<b>Contact Information</b>\r\n" + kTS + kRS + "Name:</td><td align=left id=3>Ann&nbsp;Lee</td></tr>\r\n"}
        << QStringList{"Company Information", "Mr."};
    // A customer type that is neither "c" nor "i" gives no name row at all, so the contact section
    // starts with the address.
    QTest::newRow("neither company nor individual") << "neither"
        << QStringList{"<b>Contact Information</b>\r\n" + kTS + kRS + "Street address 1:"}
        << QStringList{"Name:", "Company Information"};
    // With neither postal code nor state to show, the country cell comes first in its row,
    // directly after the row's opening tag.
    QTest::newRow("no postal code") << "nozip"
        << QStringList{"1 Main St</td></tr>\r\n" + kRS + "City", "</tr>\r\n\t\t<tr>\t\t<td align=left id=1 width=15%>Country"}
        << QStringList{"ZIP/Postal code"};
    QTest::newRow("state select") << "stateselect" << QStringList{"Springfield</td></tr>\r\n"} << QStringList{"Illinois"};
    // The area code is still "217" here. An empty number alone removes the fax, and two empty
    // cells keep the columns in place.
    QTest::newRow("no fax") << "nofax"
        << QStringList{"217-5550100</td><td align=left id=1 width=15%></td><td align=left id=2 width=35%></td></tr>\r\n"}
        << QStringList{"Fax"};
    QTest::newRow("https centre address") << "https"
        << QStringList{"<A HREF=\"HTTPS://reg.example.com\">HTTPS://reg.example.com</A>"} << QStringList{"http://HTTPS"};
    QTest::newRow("no centre e-mail") << "nocentremail"
        << QStringList{"www.example.com/register</A></td></tr>\r\n" + kTE} << QStringList{"mailto:"};
}

void tst_RegInfoPage::layouts()
{
    QFETCH(QString, change);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    DocumentRun run;
    fillPageRecord(run);
    CInternalData& d = run.data;
    // Each branch makes the change that the row's first column names; the fields it does not touch
    // keep the values of fillPageRecord.
    if (change == QLatin1String("japan")) {
        d.country = QStringLiteral("JP");
        d.countrylong = QStringLiteral("Japan");
        d.custid = QStringLiteral("C-7");
        d.compkat = QStringLiteral("Kana");
        d.zip = QStringLiteral("100-0001");
        d.city = QStringLiteral("Tokyo");
        d.add2 = QStringLiteral("Line 2");
        d.state = SelectField;
    } else if (change == QLatin1String("individual-select")) {
        d.customertype = QStringLiteral("i");
        d.sal = SelectField;
    } else if (change == QLatin1String("neither")) {
        d.customertype = QStringLiteral("x");
    } else if (change == QLatin1String("nozip")) {
        // The state is cleared together with the postal code, so that nothing stands before the
        // country in that row.
        d.m_bHasZipPostal = false;
        d.state = SelectField;
    } else if (change == QLatin1String("stateselect")) {
        d.state = SelectField;
    } else if (change == QLatin1String("nofax")) {
        d.fax1.clear();
    } else if (change == QLatin1String("https")) {
        d.formWebData = QStringLiteral("HTTPS://reg.example.com");
    } else if (change == QLatin1String("nocentremail")) {
        d.formEmailData.clear();
    }
    QCOMPARE(run.utilities.CreateRegInfoHTML(), 0);
    const QString text = pageText(run);
    for (const QString& p : present)
        QVERIFY2(text.contains(p), qPrintable(p));
    for (const QString& a : absent)
        QVERIFY2(!text.contains(a), qPrintable(a));
    // Whatever the layout, one pair of markers must remain, since the product name is read from
    // between them.
    QCOMPARE(text.count(szTDStartTagField), 1);
    QCOMPARE(text.count(szTDEndTagField), 1);
}

void tst_RegInfoPage::timeStamp_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("expected");

    // In UTC this moment is 22:30 on 1 March. The stamp has to keep the date and time of the
    // moment's own offset.
    QTest::newRow("UTC+9 across midnight") << QDateTime(QDate(2013, 3, 2), QTime(7, 30), Qt::OffsetFromUTC, 9 * 3600)
                                           << "2013-03-02T07:30+09:00";
    // The opposite case: in UTC it is already 02:00 on 2 March, yet the stamp stays on 1 March.
    QTest::newRow("UTC-5 across midnight") << QDateTime(QDate(2013, 3, 1), QTime(21, 0), Qt::OffsetFromUTC, -5 * 3600)
                                           << "2013-03-01T21:00-05:00";
    QTest::newRow("UTC+2") << QDateTime(QDate(2013, 5, 7), QTime(14, 3), Qt::OffsetFromUTC, 2 * 3600)
                           << "2013-05-07T14:03+02:00";
    // 19800 seconds are 5 hours and 30 minutes, so an offset cut to whole hours would show.
    QTest::newRow("UTC+5:30 keeps minutes") << QDateTime(QDate(2013, 5, 7), QTime(9, 5), Qt::OffsetFromUTC, 19800)
                                            << "2013-05-07T09:05+05:30";
    // -12600 seconds are -3 hours 30 minutes. The sign stands once for the whole offset, and
    // rounding down to -04 would be wrong.
    QTest::newRow("UTC-3:30 keeps minutes") << QDateTime(QDate(2013, 12, 31), QTime(23, 59), Qt::OffsetFromUTC, -12600)
                                            << "2013-12-31T23:59-03:30";
    // UTC is written as +00:00, not as the letter Z.
    QTest::newRow("UTC") << QDateTime(QDate(2013, 1, 1), QTime(0, 0), Qt::UTC) << "2013-01-01T00:00+00:00";
}

void tst_RegInfoPage::timeStamp()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, expected);
    QCOMPARE(Utilities::RegInfoTimeStamp(moment), expected);
}

void tst_RegInfoPage::hostileValuesStayText_data()
{
    QTest::addColumn<QString>("value");
    for (const auto& row : hostileValues())
        QTest::newRow(row.first) << row.second;
}

// The page written with a hostile value must have exactly the markup of the page written with a
// plain token in the same places, and every place must decode back to the value.
void tst_RegInfoPage::hostileValuesStayText()
{
    QFETCH(QString, value);
    // The token must not occur in the page's fixed text, because the page is cut into pieces at
    // each place where it stands.
    const QString token = QStringLiteral("QqQ");
    // Writes a page with the value in the text fields below and returns it with time and folder
    // replaced by fixed words, so that two runs can be compared. An empty text means that the
    // write failed.
    auto write = [](const QString& v, const QString& customerType) {
        DocumentRun run;
        fillPageRecord(run);
        Utilities& u = run.utilities;
        CInternalData& d = run.data;
        // The type is passed separately and never set to the value, because it selects the layout
        // and both pages must have the same one.
        d.customertype = customerType;
        u.m_szProductName = v;
        QString* texts[] = {&d.comp, &d.add1, &d.add2, &d.add3, &d.city, &d.statelong, &d.zip, &d.countrylong,
                            &d.sallong, &d.fname, &d.lname, &d.email, &d.dealer, &d.dept, &d.appusagelong,
                            &d.formStPrRegData, &d.formWebData, &d.formEmailData, &d.m_szFrameworkVersion,
                            &d.m_szAssetID, &d.phone1, &d.fax1, &u.m_szSubRelease};
        for (QString* t : texts)
            *t = v;
        if (u.CreateRegInfoHTML() != 0)
            return QString();
        return maskTimeStamp(pageText(run)).replace(run.data.m_szRegDataPath, QStringLiteral("FOLDER/"));
    };
    // Companies and individuals get different rows, so both layouts are gone through.
    for (const QString type : {QStringLiteral("c"), QStringLiteral("i")}) {
        const QString plain = write(token, type);
        const QString hostile = write(value, type);
        QVERIFY(!plain.isEmpty() && !hostile.isEmpty());
        const QStringList fragments = plain.split(token);
        // More than 20 pieces mean that the token was found in at least 20 places; fewer would
        // show that the page had dropped fields.
        QVERIFY(fragments.size() > 20);
        QStringList escaped;
        // The pieces contain characters with a meaning in patterns, such as dots and brackets, and
        // must match as plain text.
        for (const QString& f : fragments)
            escaped.append(QRegularExpression::escape(f));
        // The pattern is the plain page with a group at each place of the token. A group takes no
        // < or >, so a value that opened or closed a tag would make the match fail.
        const QRegularExpression shape(QStringLiteral("^") + escaped.join(QStringLiteral("([^<>]*?)"))
                                       + QStringLiteral("$"), QRegularExpression::DotMatchesEverythingOption);
        const auto m = shape.match(hostile);
        QVERIFY2(m.hasMatch(), qPrintable(hostile));
        // Group 0 is the whole page, so the values start at 1. Each is decoded on its own and must
        // give the value back.
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            QCOMPARE(decodeReferences(m.captured(i)), value);
        const qsizetype data = hostile.indexOf(QStringLiteral("<!-- Data -->\r\n"));
        const QStringList comments = hostile.mid(data).split(QStringLiteral("\r\n"));
        // The first group takes a name such as "rel = " and is missing for the opening and closing
        // lines; the second takes the text.
        static const QRegularExpression comment(QStringLiteral("^<!-- (\\w+ = )?(.*) -->$"));
        // The 7 lines are the opening one, the five values and the closing one. Inside a comment a
        // double hyphen could end it early, which the pattern for the whole page would not notice.
        for (const QString& line : comments.mid(0, 7)) {
            const auto c = comment.match(line);
            QVERIFY2(c.hasMatch() && !c.captured(2).contains(QLatin1String("--")), qPrintable(line));
        }
    }
}

void tst_RegInfoPage::unwritableFolder()
{
    DocumentRun run;
    fillPageRecord(run);
    QCOMPARE(run.utilities.CreateRegInfoHTML(), 0);
    const QByteArray before = readAll(pagePath(run));
    const QString folder = run.data.m_szRegDataPath;
    run.data.m_szRegDataPath = run.regFolder + QStringLiteral("/missing/");
    QCOMPARE(run.utilities.CreateRegInfoHTML(), 1);
    // The folder is put back before reading, because pagePath() builds the path from it.
    run.data.m_szRegDataPath = folder;
    QCOMPARE(readAll(pagePath(run)), before);

    // A rewrite of the same page that fails part way (here at a file size limit, which holds for
    // root too) reports the failure and leaves the old page whole, with no stray file beside it.
    run.data.fname = QStringLiteral("Changed");
    {
        // The write breaks off after 64 bytes, the mark and 31 characters, far short of a whole
        // page. The block ends before the old page is read back and compared.
        FileSizeLimit limit(64);
        QCOMPARE(run.utilities.CreateRegInfoHTML(), 1);
    }
    QCOMPARE(readAll(pagePath(run)), before);
    QCOMPARE(QDir(run.regFolder).entryList(QDir::Files), QStringList{run.utilities.GetRegInfoHTML()});
}

void tst_RegInfoPage::fileName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << "ABC" << "2011" << "en_US" << "ABC2011en_USRegInfo.html";
    // Dot pairs and slashes become one underscore apiece, so four of them stand before "etc" and
    // no folder is left in the name.
    QTest::newRow("separator in code") << "../../etc" << "1" << "en_US" << "____etc1en_USRegInfo.html";
    QTest::newRow("backslash in release") << "ABC" << "..\\x" << "en_US" << "ABC__xen_USRegInfo.html";
    // The locale is treated like the code and the release: "../x" becomes "__x".
    QTest::newRow("separator in locale") << "ABC" << "1" << "../x" << "ABC1__xRegInfo.html";
}

// Names made from the host's product identity never leave the registration data folder.
void tst_RegInfoPage::fileName()
{
    QFETCH(QString, code);
    QFETCH(QString, release);
    QFETCH(QString, locale);
    QFETCH(QString, name);

    DocumentRun run;
    fillPageRecord(run);
    run.utilities.m_szProductCode = code;
    run.utilities.m_szRelease = release;
    run.utilities.m_szLocaleID = locale;
    QCOMPARE(run.utilities.GetRegInfoHTML(), name);
    QCOMPARE(run.utilities.CreateRegInfoHTML(), 0);
    // The page must be the only file in the folder, under the expected name.
    QCOMPARE(QDir(run.regFolder).entryList(QDir::Files), QStringList{name});
}

QTEST_MAIN(tst_RegInfoPage)
#include "tst_RegInfoPage.moc"
