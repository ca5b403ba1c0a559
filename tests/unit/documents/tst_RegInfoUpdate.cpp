#include "DocumentTestSupport.h"

#include "data/KTConstants.h"

namespace {

const QString kRS = QStringLiteral("\t\t<tr><td align=left id=1 width=15%>");

void fillPageRecord(DocumentRun& run, const QString& customerType, const QString& country)
{
    fillSmallRecord(run);
    CInternalData& d = run.data;
    d.customertype = customerType;
    d.country = country;
    d.compkat = country == QLatin1String("JP") ? QStringLiteral("Kana Old") : QString();
    d.comp = QStringLiteral("Old & Co");
    d.email = QStringLiteral("old@example.com");
    d.formEmailData = QStringLiteral("centre@example.com");
    d.m_szFrameworkVersion = QStringLiteral("9.0.23.0");
}

QString pagePath(DocumentRun& run)
{
    return run.data.m_szRegDataPath + run.utilities.GetRegInfoHTML();
}

QString pageText(DocumentRun& run)
{
    return utf16Text(readAll(pagePath(run)));
}

bool writePage(DocumentRun& run, const QString& text)
{
    QFile file(pagePath(run));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("\xFF\xFE");
    file.write(QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
    return true;
}

// Position and length of the value cell that follows the label cell, searched from the heading.
QPair<qsizetype, qsizetype> valueCell(const QString& text, const QString& heading, const QString& cell)
{
    const qsizetype h = text.indexOf(QStringLiteral("<b>") + heading + QStringLiteral("</b>"));
    if (h < 0)
        return {-1, 0};
    qsizetype end = text.indexOf(QStringLiteral("<hr>"), h);
    if (end < 0)
        end = text.size();
    const qsizetype l = text.indexOf(QLatin1Char('>') + cell + QStringLiteral(":</td>"), h);
    if (l < 0 || l > end)
        return {-1, 0};
    const qsizetype open = text.indexOf(QLatin1Char('>'), text.indexOf(QStringLiteral("<td"), l + 1));
    const qsizetype close = text.indexOf(QStringLiteral("</td>"), open);
    return {open + 1, close - open - 1};
}

QString cellValue(const QString& text, const QString& heading, const QString& cell)
{
    const auto c = valueCell(text, heading, cell);
    return c.first < 0 ? QStringLiteral("<none>") : decodeReferences(text.mid(c.first, c.second));
}

// The text with the named cells emptied, so two pages can be compared outside them.
QString withoutCells(QString text, const QList<QPair<QString, QString>>& cells)
{
    for (const auto& c : cells) {
        const auto v = valueCell(text, c.first, c.second);
        if (v.first >= 0)
            text.remove(v.first, v.second);
    }
    return text;
}

bool onlyCrLf(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\n' && (i == 0 || text.at(i - 1) != u'\r'))
            return false;
        if (text.at(i) == u'\r' && (i + 1 == text.size() || text.at(i + 1) != u'\n'))
            return false;
    }
    return true;
}

const QString kCompanyHeading = QStringLiteral("Company Information");
const QString kContactHeading = QStringLiteral("Contact Information");

} // namespace

class tst_RegInfoUpdate : public QObject
{
    Q_OBJECT

private slots:
    void patchesOnlyTheFourValues_data();
    void patchesOnlyTheFourValues();
    void sameValuesLeaveFileUntouched();
    void sizeLimit_data();
    void sizeLimit();
    void missingPageIsWritten();
    void individualPage();
    void kanaTableInserted();
    void emailRowInserted();
    void emptyFirstNameKeepsContact();
    void emptyEmailClearsRow();
    void valueWithCellEndDoesNotCorruptLaterPatch();
    void contactNameNeverInOtherRow();
    void headingAtStart();
    void labelTextInAValueIsNoLabel_data();
    void labelTextInAValueIsNoLabel();
};

void tst_RegInfoUpdate::patchesOnlyTheFourValues_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("value");
    QTest::newRow("US plain") << "US" << "New Name";
    QTest::newRow("JP plain") << "JP" << "New Name";
    for (const auto& row : hostileValues()) {
        QTest::newRow(qPrintable(QStringLiteral("US ") + QLatin1String(row.first))) << "US" << row.second;
        QTest::newRow(qPrintable(QStringLiteral("JP ") + QLatin1String(row.first))) << "JP" << row.second;
    }
}

void tst_RegInfoUpdate::patchesOnlyTheFourValues()
{
    QFETCH(QString, country);
    QFETCH(QString, value);

    DocumentRun run;
    fillPageRecord(run, QStringLiteral("c"), country);
    QCOMPARE(run.utilities.CreateRegInfoHTML(), 0);
    const QString before = pageText(run);

    CInternalData& d = run.data;
    d.comp = value + QStringLiteral(" comp");
    d.compkat = value + QStringLiteral(" kana");
    d.fname = value;
    d.lname = QStringLiteral("Last");
    d.email = value + QStringLiteral(" mail");
    QCOMPARE(run.utilities.UpdateRegInfoHTML(), 0);
    const QString after = pageText(run);

    QCOMPARE(cellValue(after, kCompanyHeading, QStringLiteral("Name")), d.comp);
    QCOMPARE(cellValue(after, kContactHeading, QStringLiteral("Name")), value + QStringLiteral(" Last"));
    QCOMPARE(cellValue(after, kContactHeading, QStringLiteral("Email")), d.email);
    const QList<QPair<QString, QString>> cells = {
        {kCompanyHeading, QStringLiteral("Name")}, {kCompanyHeading, QStringLiteral("Company name (Zenkaku Kana)")},
        {kContactHeading, QStringLiteral("Name")}, {kContactHeading, QStringLiteral("Email")}};
    if (country == QLatin1String("JP")) {
        QCOMPARE(cellValue(after, kCompanyHeading, QStringLiteral("Company name (Zenkaku Kana)")), d.compkat);
        QCOMPARE(withoutCells(after, cells), withoutCells(before, cells));
    } else {
        QCOMPARE(cellValue(after, kCompanyHeading, QStringLiteral("Company name (Zenkaku Kana)")), d.compkat);
        QCOMPARE(after.count(QStringLiteral("<table")), before.count(QStringLiteral("<table")) + 1);
    }
    QVERIFY(onlyCrLf(after));
    QCOMPARE(after.count(QStringLiteral("centre@example.com")), 2);
}

void tst_RegInfoUpdate::sameValuesLeaveFileUntouched()
{
    DocumentRun run;
    fillPageRecord(run, QStringLiteral("c"), QStringLiteral("JP"));
    QCOMPARE(run.utilities.CreateRegInfoHTML(), 0);
    run.data.comp = QStringLiteral("Second <Co>");
    QCOMPARE(run.utilities.UpdateRegInfoHTML(), 0);
    const QByteArray patched = readAll(pagePath(run));
    const QDateTime old = QDateTime::currentDateTime().addDays(-2);
    {
        QFile file(pagePath(run));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QCOMPARE(run.utilities.UpdateRegInfoHTML(), 0);
    QCOMPARE(readAll(pagePath(run)), patched);
    QCOMPARE(QFileInfo(pagePath(run)).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
}

void tst_RegInfoUpdate::sizeLimit_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("patched");
    QTest::newRow("exactly the limit") << 20480 << true;
    QTest::newRow("one byte more") << 20481 << false;
    QTest::newRow("empty") << 0 << false;
}

void tst_RegInfoUpdate::sizeLimit()
{
    QFETCH(int, size);
    QFETCH(bool, patched);

    DocumentRun run;
    fillPageRecord(run, QStringLiteral("c"), QStringLiteral("US"));
    QCOMPARE(run.utilities.CreateRegInfoHTML(), 0);
    QByteArray bytes = readAll(pagePath(run));
    if (size == 0) {
        bytes.clear();
    } else {
        QVERIFY(bytes.size() < size);
        const QString pad = QStringLiteral("<!-- pad -->");
        while (bytes.size() + pad.size() * 2 <= size)
            bytes += QByteArray(reinterpret_cast<const char*>(pad.utf16()), pad.size() * 2);
        while (bytes.size() < size)
            bytes += ' ';
    }
    QCOMPARE(bytes.size(), size);
    {
        QFile file(pagePath(run));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    run.data.comp = QStringLiteral("Patched Co");
    QCOMPARE(run.utilities.UpdateRegInfoHTML(), 0);
    const QString text = pageText(run);
    QCOMPARE(cellValue(text, kCompanyHeading, QStringLiteral("Name")), QStringLiteral("Patched Co"));
    QCOMPARE(text.contains(QStringLiteral("<!-- pad -->")), patched);
}

void tst_RegInfoUpdate::missingPageIsWritten()
{
    DocumentRun run;
    fillPageRecord(run, QStringLiteral("c"), QStringLiteral("US"));
    QVERIFY(!QFile::exists(pagePath(run)));
    QCOMPARE(run.utilities.UpdateRegInfoHTML(), 0);
    QCOMPARE(cellValue(pageText(run), kCompanyHeading, QStringLiteral("Name")), QStringLiteral("Old & Co"));
    run.data.m_szRegDataPath = run.regFolder + QStringLiteral("/missing/");
    QCOMPARE(run.utilities.UpdateRegInfoHTML(), 1);
}

void tst_RegInfoUpdate::individualPage()
{
    DocumentRun run;
    fillPageRecord(run, QStringLiteral("i"), QStringLiteral("US"));
    QCOMPARE(run.utilities.CreateRegInfoHTML(), 0);
    QVERIFY(pageText(run).contains(QStringLiteral("Mr.&nbsp;Ann&nbsp;Lee")));
    run.data.comp = QStringLiteral("Ignored");
    run.data.compkat = QStringLiteral("Ignored");
    run.data.fname = QStringLiteral("Bea");
    QCOMPARE(run.utilities.UpdateRegInfoHTML(), 0);
    const QString text = pageText(run);
    QCOMPARE(cellValue(text, kContactHeading, QStringLiteral("Name")), QStringLiteral("Bea Lee"));
    QVERIFY(!text.contains(QStringLiteral("Ignored")));
}

void tst_RegInfoUpdate::kanaTableInserted()
{
    DocumentRun run;
    fillPageRecord(run, QStringLiteral("c"), QStringLiteral("US"));
    QCOMPARE(run.utilities.CreateRegInfoHTML(), 0);
    run.data.compkat = QStringLiteral("Kana <New>");
    QCOMPARE(run.utilities.UpdateRegInfoHTML(), 0);
    const QString text = pageText(run);
    const QString table = QStringLiteral("1 Main St</td></tr>\r\n\t</table>\r\n"
                                         "\t<table width=\"100%\" cellspacing=0 cellpadding=0>\r\n") + kRS
        + QStringLiteral("Company name (Zenkaku Kana):</td><td align=left id=3>Kana &lt;New&gt;</td></tr>\r\n"
                         "\t</table>\r\n\t<table width=\"100%\" cellspacing=0 cellpadding=0>\r\n") + kRS
        + QStringLiteral("City:");
    QVERIFY2(text.contains(table), qPrintable(text));
    QVERIFY(onlyCrLf(text));
}

void tst_RegInfoUpdate::emailRowInserted()
{
    DocumentRun run;
    fillPageRecord(run, QStringLiteral("c"), QStringLiteral("US"));
    run.data.email.clear();
    run.data.dept.clear();
    QCOMPARE(run.utilities.CreateRegInfoHTML(), 0);
    QCOMPARE(cellValue(pageText(run), kContactHeading, QStringLiteral("Email")), QStringLiteral("<none>"));
    // The row is inserted also without an address, so that a later address has its place.
    QCOMPARE(run.utilities.UpdateRegInfoHTML(), 0);
    QVERIFY2(pageText(run).contains(kRS + QStringLiteral("Email:</td><td align=left colspan=3></td></tr>\r\n\t</table>\r\n")),
             qPrintable(pageText(run)));

    run.data.email = QStringLiteral("new@example.com");
    QCOMPARE(run.utilities.UpdateRegInfoHTML(), 0);
    const QString text = pageText(run);
    QVERIFY2(text.contains(QStringLiteral("</td></tr>\r\n") + kRS
                           + QStringLiteral("Email:</td><td align=left colspan=3>new@example.com</td></tr>\r\n\t</table>\r\n")),
             qPrintable(text));
    QCOMPARE(text.count(QStringLiteral("colspan=3>new@example.com")), 1);
    QVERIFY(onlyCrLf(text));
}

void tst_RegInfoUpdate::emptyFirstNameKeepsContact()
{
    DocumentRun run;
    fillPageRecord(run, QStringLiteral("c"), QStringLiteral("US"));
    QCOMPARE(run.utilities.CreateRegInfoHTML(), 0);
    const QByteArray before = readAll(pagePath(run));
    run.data.fname.clear();
    run.data.email = QStringLiteral("changed@example.com");
    QCOMPARE(run.utilities.UpdateRegInfoHTML(), 0);
    QCOMPARE(readAll(pagePath(run)), before);
}

void tst_RegInfoUpdate::emptyEmailClearsRow()
{
    DocumentRun run;
    fillPageRecord(run, QStringLiteral("c"), QStringLiteral("US"));
    QCOMPARE(run.utilities.CreateRegInfoHTML(), 0);
    run.data.email.clear();
    QCOMPARE(run.utilities.UpdateRegInfoHTML(), 0);
    const QString text = pageText(run);
    QCOMPARE(cellValue(text, kContactHeading, QStringLiteral("Email")), QString());
    QCOMPARE(cellValue(text, QStringLiteral("Norvex Information"), QStringLiteral("Email")),
             QStringLiteral("<a href=\"mailto:centre@example.com\">centre@example.com</a>"));
}

void tst_RegInfoUpdate::valueWithCellEndDoesNotCorruptLaterPatch()
{
    DocumentRun run;
    fillPageRecord(run, QStringLiteral("c"), QStringLiteral("JP"));
    QCOMPARE(run.utilities.CreateRegInfoHTML(), 0);
    const QString original = pageText(run);
    run.data.comp = QStringLiteral("Bad</td><td align=left id=3>Name:</td>");
    run.data.fname = QStringLiteral("</td></tr>");
    QCOMPARE(run.utilities.UpdateRegInfoHTML(), 0);
    run.data.comp = QStringLiteral("Good");
    run.data.fname = QStringLiteral("Ann");
    QCOMPARE(run.utilities.UpdateRegInfoHTML(), 0);
    const QString text = pageText(run);
    QCOMPARE(cellValue(text, kCompanyHeading, QStringLiteral("Name")), QStringLiteral("Good"));
    QCOMPARE(cellValue(text, kContactHeading, QStringLiteral("Name")), QStringLiteral("Ann Lee"));
    QCOMPARE(text.count(QStringLiteral("<td")), original.count(QStringLiteral("<td")));
    QCOMPARE(text.count(QStringLiteral("</td>")), original.count(QStringLiteral("</td>")));
}

void tst_RegInfoUpdate::contactNameNeverInOtherRow()
{
    DocumentRun run;
    fillPageRecord(run, QStringLiteral("c"), QStringLiteral("US"));
    QCOMPARE(run.utilities.CreateRegInfoHTML(), 0);
    QString text = pageText(run);
    const QString nameRow = kRS + QStringLiteral("Name:</td><td align=left id=3>Mr.&nbsp;Ann&nbsp;Lee</td></tr>\r\n");
    QVERIFY(text.contains(nameRow));
    text.remove(nameRow);
    QVERIFY(writePage(run, text));

    run.data.fname = QStringLiteral("Bea");
    QCOMPARE(run.utilities.UpdateRegInfoHTML(), 0);
    const QString after = pageText(run);
    QCOMPARE(cellValue(after, kCompanyHeading, QStringLiteral("Name")), QStringLiteral("Old & Co"));
    QCOMPARE(cellValue(after, kContactHeading, QStringLiteral("Name")), QStringLiteral("Bea Lee"));
    QCOMPARE(after.count(QStringLiteral("Bea Lee")), 1);
    QVERIFY(onlyCrLf(after));
}

void tst_RegInfoUpdate::headingAtStart()
{
    DocumentRun run;
    fillPageRecord(run, QStringLiteral("c"), QStringLiteral("US"));
    const QString page = QStringLiteral("<b>Company Information</b>\r\n\t<table>\r\n") + kRS
        + QStringLiteral("Name:</td><td align=left id=3>Old</td></tr>\r\n\t</table>\r\n");
    QVERIFY(writePage(run, page));
    run.data.fname.clear();
    run.data.comp = QStringLiteral("New");
    QCOMPARE(run.utilities.UpdateRegInfoHTML(), 0);
    QCOMPARE(pageText(run), QString(page).replace(QStringLiteral(">Old<"), QStringLiteral(">New<")));
}

void tst_RegInfoUpdate::labelTextInAValueIsNoLabel_data()
{
    QTest::addColumn<QString>("customerType");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("decoyField");
    QTest::addColumn<QString>("decoyText");
    QTest::addColumn<QString>("changedField");
    QTest::addColumn<QString>("oldCell");
    QTest::addColumn<QString>("newCell");

    const QString email = QStringLiteral("id=1 width=15%>Email:</td><td align=left colspan=3>%1</td>");
    const QString kana = QStringLiteral("id=1 width=15%>Company name (Zenkaku Kana):</td><td align=left id=2 valign=\"top\">%1</td>");
    QTest::newRow("city before the state cells") << "i" << "US" << "city" << "Email:" << "email"
        << email.arg("old@example.com") << email.arg("new");
    QTest::newRow("postal code before the country cells") << "i" << "US" << "zip" << "Email:" << "email"
        << email.arg("old@example.com") << email.arg("new");
    QTest::newRow("customer ID before the department cells") << "c" << "JP" << "custid"
        << "Company name (Zenkaku Kana):" << "compkat" << kana.arg("Kana Old") << kana.arg("new");
    QTest::newRow("department at the end of its row") << "c" << "JP" << "dept"
        << "Company name (Zenkaku Kana):" << "compkat" << kana.arg("Kana Old") << kana.arg("new");
}

// A value may read like a label; only the label's own cell counts, so no other cell changes.
void tst_RegInfoUpdate::labelTextInAValueIsNoLabel()
{
    QFETCH(QString, customerType);
    QFETCH(QString, country);
    QFETCH(QString, decoyField);
    QFETCH(QString, decoyText);
    QFETCH(QString, changedField);
    QFETCH(QString, oldCell);
    QFETCH(QString, newCell);

    DocumentRun run;
    fillPageRecord(run, customerType, country);
    CInternalData& d = run.data;
    d.formStPrRegData = QStringLiteral("State");
    d.sal = SelectField;
    const QMap<QString, QString*> fields = {{"city", &d.city}, {"zip", &d.zip}, {"custid", &d.custid},
                                            {"dept", &d.dept}, {"email", &d.email}, {"compkat", &d.compkat}};
    *fields.value(decoyField) = decoyText;
    QCOMPARE(run.utilities.CreateRegInfoHTML(), 0);
    QString expected = pageText(run);
    QVERIFY2(expected.contains(oldCell), qPrintable(expected));

    *fields.value(changedField) = QStringLiteral("new");
    QCOMPARE(run.utilities.UpdateRegInfoHTML(), 0);
    expected.replace(oldCell, newCell);
    expected.replace(QStringLiteral("id=3>Ann&nbsp;Lee</td>"), QStringLiteral("id=3>Ann Lee</td>"));
    QCOMPARE(pageText(run), expected);
}

QTEST_MAIN(tst_RegInfoUpdate)
#include "tst_RegInfoUpdate.moc"
