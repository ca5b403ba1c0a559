#include "DocumentTestSupport.h"

#include "data/KTConstants.h"
#include "data/Deployment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <sys/stat.h>

namespace {

QString varFile(DocumentRun& run)
{
    return utf16Text(readAll(run.utilities.m_szUserTempPath + ConfirmVars));
}

// The raw value text of every "var name=..." line, in file order.
QList<QPair<QString, QString>> varLines(const QString& text)
{
    QList<QPair<QString, QString>> result;
    static const QRegularExpression line(QStringLiteral("^var ([A-Za-z]+)=(.*);$"));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (const QString& l : lines) {
        const auto m = line.match(l);
        if (m.hasMatch())
            result.append({m.captured(1), m.captured(2)});
    }
    return result;
}

QString varValue(const QString& text, const QString& name)
{
    for (const auto& p : varLines(text)) {
        if (p.first == name)
            return p.second;
    }
    return QStringLiteral("<absent>");
}

QString writeLn(const QString& html)
{
    return QStringLiteral("document.writeln(\"") + html + QStringLiteral("\");\r\n");
}

QString formStart(const QString& action)
{
    return writeLn(QStringLiteral("<form name=\\\"oploForm\\\" action=\\\"") + action
                   + QStringLiteral("\\\" method=\\\"post\\\">"));
}

QString input(const QString& name, const QString& value)
{
    return writeLn(QStringLiteral("<input type=\\\"hidden\\\" name=\\\"") + name + QStringLiteral("\\\" value=\\\"")
                   + value + QStringLiteral("\\\">"));
}

const char* kEvalVars = R"JS(
const fs = require('fs'), vm = require('vm');
const buf = fs.readFileSync(process.argv[1]);
if (buf[0] !== 0xFF || buf[1] !== 0xFE) { console.error('no mark'); process.exit(3); }
const ctx = {};
vm.createContext(ctx);
vm.runInContext(buf.subarray(2).toString('utf16le'), ctx);
process.stdout.write(JSON.stringify(ctx));
)JS";

const char* kEvalForm = R"JS(
const fs = require('fs'), vm = require('vm');
const buf = fs.readFileSync(process.argv[1]);
let src;
if (buf[0] === 0xFF && buf[1] === 0xFE) src = buf.subarray(2).toString('utf16le');
else if (buf[0] === 0xEF && buf[1] === 0xBB && buf[2] === 0xBF) src = buf.subarray(3).toString('utf8');
else { console.error('no mark'); process.exit(3); }
const lines = [];
const ctx = { xmsgProductLanguage: 'de', document: { writeln: (s) => lines.push(s) } };
vm.createContext(ctx);
vm.runInContext(src, ctx);
process.stdout.write(JSON.stringify(lines));
)JS";

QJsonValue evalVars(const QString& path, bool* ok)
{
    const QByteArray out = runNode(QString::fromLatin1(kEvalVars), {path}, ok);
    return QJsonDocument::fromJson(out).object();
}

QStringList evalForm(const QString& path, bool* ok)
{
    const QByteArray out = runNode(QString::fromLatin1(kEvalForm), {path}, ok);
    QStringList lines;
    for (const QJsonValue& v : QJsonDocument::fromJson(out).array())
        lines.append(v.toString());
    return lines;
}

} // namespace

class tst_ScriptFiles : public QObject
{
    Q_OBJECT

private slots:
    void variableFileIsExact();
    void variableFileValues_data();
    void variableFileValues();
    void variableFileHostileValues_data();
    void variableFileHostileValues();
    void variableFileUnwritableFolder();
    void unchangedFileIsLeftAlone_data();
    void unchangedFileIsLeftAlone();
    void hiddenFormIsExact_data();
    void hiddenFormIsExact();
    void hiddenFormDefaultAction();
    void hiddenFormHostileValues_data();
    void hiddenFormHostileValues();
    void fullRecord_data();
    void fullRecord();
};

void tst_ScriptFiles::variableFileIsExact()
{
    DocumentRun run;
    fillSmallRecord(run);
    run.data.m_prevProductInfo.append(CPrevProductInfo(QDateTime::currentDateTime(), QStringLiteral("Zelq Studio 2012")));
    run.data.m_prevProductInfo.append(CPrevProductInfo(QDateTime::currentDateTime().addDays(-3), QStringLiteral("Zelq 11")));
    s_online = false;
    QCOMPARE(run.utilities.CreateVarInputFile(), 0);

    const QString reg = run.data.m_szRegDataPath;
    const QStringList expected = {
        "var ver=\"kt08\";", "var product=\"Zelq Studio\";", "var reqtype=\"-1\";", "var customertype=\"c\";",
        "var comp=\"Acme\";", "var add1=\"1 Main St\";", "var add2=\"\";", "var add3=\"\";",
        "var city=\"Springfield\";", "var state=\"IL\";", "var statelong=\"Illinois\";", "var zip=\"62701\";",
        "var country=\"US\";", "var countrylong=\"United States\";", "var sal=\"mr\";", "var sallong=\"Mr.\";",
        "var fname=\"Ann\";", "var lname=\"Lee\";", "var phone=\"217-5550100\";", "var fax=\"\";",
        "var email=\"ann@example.com\";", "var appusage=\"00,3\";", "var appusagelong=\"Design\";",
        "var dealer=\"\";", "var kterrnum=\"0\";", "var errormsg=\"\";", "var dept=\"Sales\";",
        "var ktcodepage=\"UTF-8\";", "var reginfofolder=\"" + reg + "ZS2013en_USRegInfo.html\";",
        "var emailxmlfolder=\"" + reg + "ZS2013en_USRegEmail.xml\";", "var emailcheck=\"n\";",
        "var ktAuthReturnPage=\"\";", "var ktconnectfailpage=\"\";", "var ktcountryreturnpage=\"\";",
        "var processstage=\"1\";", "var optionalmq=\"n\";", "var bkcolor=\"FFFFFF\";", "var fontcolor=\"000000\";",
        "var emailstatus=\"0\";", "var navigationType=\"8\";",
        "var prevProdInfo= [\"Zelq Studio 2012\", \"Zelq 11\"];", "var internetconnection=\"n\";",
        "var betamode=\"n\";", "var surveytext=\"\";", "var surveyurl=\"\";",
        "var resourceBannerImage=\"/img/banner.png\";", "var resourceBandImage=\"\";",
    };
    const QByteArray bytes = readAll(run.utilities.m_szUserTempPath + ConfirmVars);
    QVERIFY(bytes.startsWith("\xFF\xFEv\0a\0r\0"));
    QCOMPARE(utf16Text(bytes), expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QCOMPARE(run.utilities.CreateVarInputFile(), 0);
    QCOMPARE(readAll(run.utilities.m_szUserTempPath + ConfirmVars), bytes);
}

void tst_ScriptFiles::variableFileValues_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("errorDetail");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("expected");

    QTest::newRow("JP writes custid") << "JP" << 0 << "" << -1 << false << "custid" << "\"C-1\"";
    QTest::newRow("JP writes compkat") << "JP" << 0 << "" << -1 << false << "compkat" << "\"Kana\"";
    QTest::newRow("jp writes no custid") << "jp" << 0 << "" << -1 << false << "custid" << "<absent>";
    QTest::newRow("US writes no compkat") << "US" << 0 << "" << -1 << false << "compkat" << "<absent>";
    QTest::newRow("error 901") << "US" << 901 << "" << -1 << false << "kterrnum" << "\"901\"";
    QTest::newRow("error 0x800 family") << "US" << int(0x80004005u) << "" << -1 << false << "kterrnum" << "\"80004005\"";
    QTest::newRow("error 0x800 with detail") << "US" << int(0x80004005u) << "7" << -1 << false << "kterrnum" << "\"80004005.7\"";
    QTest::newRow("negative") << "US" << -5 << "" << -1 << false << "kterrnum" << "\"-5\"";
    QTest::newRow("negative with detail") << "US" << -5 << "x" << -1 << false << "kterrnum" << "\"4294967291.x\"";
    QTest::newRow("registration only") << "US" << 0 << "" << 6 << false << "reqtype" << "\"6\"";
    QTest::newRow("online") << "US" << 0 << "" << -1 << true << "internetconnection" << "\"y\"";
    QTest::newRow("no earlier products") << "US" << 0 << "" << -1 << false << "prevProdInfo" << "= []";
}

void tst_ScriptFiles::variableFileValues()
{
    QFETCH(QString, country);
    QFETCH(int, errorNumber);
    QFETCH(QString, errorDetail);
    QFETCH(int, mode);
    QFETCH(bool, online);
    QFETCH(QString, variable);
    QFETCH(QString, expected);

    DocumentRun run;
    fillSmallRecord(run);
    run.utilities.m_nMode = mode;
    run.data.country = country;
    run.data.custid = QStringLiteral("C-1");
    run.data.compkat = QStringLiteral("Kana");
    run.data.m_nErrorNum = errorNumber;
    run.data.m_szErrorDetail = errorDetail;
    s_online = online;
    QCOMPARE(run.utilities.CreateVarInputFile(), 0);
    const QString text = varFile(run);
    if (variable == QLatin1String("prevProdInfo"))
        QVERIFY(text.contains(QStringLiteral("var prevProdInfo= [];\r\n")));
    else
        QCOMPARE(varValue(text, variable), expected);

    const auto names = varLines(text);
    QStringList order;
    for (const auto& p : names)
        order.append(p.first);
    const qsizetype err = order.indexOf(QStringLiteral("errormsg"));
    if (country == QLatin1String("JP"))
        QCOMPARE(order.mid(err, 4), QStringList({"errormsg", "custid", "compkat", "dept"}));
    else
        QCOMPARE(order.at(err + 1), QStringLiteral("dept"));
}

void tst_ScriptFiles::variableFileHostileValues_data()
{
    QTest::addColumn<QString>("value");
    for (const auto& row : hostileValues())
        QTest::newRow(row.first) << row.second;
}

void tst_ScriptFiles::variableFileHostileValues()
{
    KT_REQUIRE_PROGRAM(node, "node");
    QFETCH(QString, value);

    DocumentRun run;
    fillSmallRecord(run);
    Utilities& u = run.utilities;
    CInternalData& d = run.data;
    u.m_szProductName = value;
    u.m_resourceMap.insert(ResourceBannerImage, value);
    u.m_resourceMap.insert(ResourceBandImage, value);
    QString* texts[] = {&d.customertype, &d.comp, &d.add1, &d.add2, &d.add3, &d.city, &d.state, &d.statelong,
                        &d.zip, &d.country, &d.countrylong, &d.sal, &d.sallong, &d.fname, &d.lname, &d.email,
                        &d.appusage, &d.appusagelong, &d.dealer, &d.m_szErrorMsg, &d.dept, &d.m_szReturnPage,
                        &d.m_szConnectFailPage, &d.m_szCountryReturnPage, &d.m_szSurveyText, &d.m_szSurveyURL,
                        &d.phone1, &d.fax1, &d.m_szErrorDetail};
    for (QString* t : texts)
        *t = value;
    d.m_szRegDataPath = QStringLiteral("/data/") + value + QLatin1Char('/');
    d.m_prevProductInfo.append(CPrevProductInfo(QDateTime::currentDateTime(), value));
    d.m_prevProductInfo.append(CPrevProductInfo(QDateTime::currentDateTime(), QStringLiteral("second")));
    QCOMPARE(u.CreateVarInputFile(), 0);

    bool ok = false;
    const QJsonObject vars = evalVars(u.m_szUserTempPath + ConfirmVars, &ok).toObject();
    QVERIFY(ok);
    QCOMPARE(vars.size(), 47);
    const QMap<QString, QString> expected = {
        {"product", value}, {"customertype", value}, {"comp", value}, {"add1", value}, {"add2", value},
        {"add3", value}, {"city", value}, {"state", value}, {"statelong", value}, {"zip", value},
        {"country", value}, {"countrylong", value}, {"sal", value}, {"sallong", value}, {"fname", value},
        {"lname", value}, {"phone", d.GetFormattedPhone()}, {"fax", d.GetFormattedFax()}, {"email", value},
        {"appusage", value}, {"appusagelong", value}, {"dealer", value}, {"kterrnum", "0." + value},
        {"errormsg", value}, {"dept", value}, {"ktAuthReturnPage", value}, {"ktconnectfailpage", value},
        {"ktcountryreturnpage", value}, {"surveytext", value}, {"surveyurl", value},
        {"resourceBannerImage", value}, {"resourceBandImage", value},
        {"reginfofolder", d.m_szRegDataPath + u.GetRegInfoHTML()},
        {"emailxmlfolder", d.m_szRegDataPath + u.GetRegEmailXML()},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString raw = vars.value(it.key()).toString();
        QVERIFY2(!raw.contains(QLatin1Char('<')) && !raw.contains(QLatin1Char('"')), qPrintable(it.key()));
        QCOMPARE(decodeReferences(raw), it.value());
    }
    const QJsonArray prev = vars.value(QStringLiteral("prevProdInfo")).toArray();
    QCOMPARE(prev.size(), 2);
    QCOMPARE(decodeReferences(prev.at(0).toString()), value);
    QCOMPARE(prev.at(1).toString(), QStringLiteral("second"));
}

void tst_ScriptFiles::variableFileUnwritableFolder()
{
    DocumentRun run;
    fillSmallRecord(run);
    const QString folder = run.regFolder + QLatin1Char('/');
    run.utilities.m_szUserTempPath = run.regFolder + QStringLiteral("/missing/");
    QCOMPARE(run.utilities.CreateVarInputFile(), 1);
    QCOMPARE(run.utilities.CreateThinPackage(), 1);
    QVERIFY(QDir(run.regFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

    // A rewrite that fails part way (a file size limit, which holds for root too) reports it and
    // leaves the files the pages include as they were.
    run.utilities.m_szUserTempPath = folder;
    QCOMPARE(run.utilities.CreateVarInputFile(), 0);
    QCOMPARE(run.utilities.CreateThinPackage(), 0);
    const QByteArray vars = readAll(folder + ConfirmVars);
    const QByteArray form = readAll(folder + ThinPackageJS);
    QVERIFY(vars.size() > 64 && form.size() > 64);
    run.data.fname = QStringLiteral("Changed");
    run.data.m_szSessionID = QStringLiteral("changed-session");
    {
        FileSizeLimit limit(64);
        QCOMPARE(run.utilities.CreateVarInputFile(), 1);
        QCOMPARE(run.utilities.CreateThinPackage(), 1);
    }
    QCOMPARE(readAll(folder + ConfirmVars), vars);
    QCOMPARE(readAll(folder + ThinPackageJS), form);
    QCOMPARE(QDir(run.regFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 2);
}

void tst_ScriptFiles::unchangedFileIsLeftAlone_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("variables") << ConfirmVars;
    QTest::newRow("hidden form") << ThinPackageJS;
}

void tst_ScriptFiles::unchangedFileIsLeftAlone()
{
    QFETCH(QString, file);
    DocumentRun run;
    fillSmallRecord(run);
    s_online = false;
    Utilities& u = run.utilities;
    auto write = [&] { return file == ConfirmVars ? u.CreateVarInputFile() : u.CreateThinPackage(); };
    const QString path = u.m_szUserTempPath + file;
    auto inode = [&path] {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : quint64(0);
    };
    QCOMPARE(write(), 0);
    const QByteArray first = readAll(path);
    const quint64 firstInode = inode();
    QVERIFY(firstInode != 0);
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
    }

    QCOMPARE(write(), 0);
    QCOMPARE(inode(), firstInode);
    QCOMPARE(QFileInfo(path).lastModified().toUTC(), old);
    QCOMPARE(readAll(path), first);

    u.m_szProductName = QStringLiteral("Zelq Studio Pro");
    u.m_szProductCode = QStringLiteral("ZSP");
    QCOMPARE(write(), 0);
    const QByteArray second = readAll(path);
    QVERIFY(second != first);
    QVERIFY(inode() != firstInode);
    QVERIFY(QFileInfo(path).lastModified().toUTC() > old);
    QStringList left = QDir(u.m_szUserTempPath).entryList(QDir::Files);
    left.removeAll(ConfirmVars);
    left.removeAll(ThinPackageJS);
    QCOMPARE(left, QStringList());
}

void tst_ScriptFiles::hiddenFormIsExact_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<QStringList>("inputs");

    const QStringList thin = {"ver=kt08", "ktdynamic=TRUE", "prodlang", "assetid=A-9", "product=ZS",
                              "rel=2013.0.1", "reltype=F"};
    const QStringList machine = {"osname=Linux", "osversion=12", "systemtype=x86_64", "computername=host-1"};
    QStringList voluntary = {"packetver=slim", "ver=kt08", "session_ID=S-1", "ktdynamic=TRUE", "prodlang",
                             "assetid=A-9", "product=ZS", "rel=2013.0.1", "reltype=F", "reqtype=-1", "userid=U-2"};
    voluntary += machine;
    QStringList regOnly = QStringList{"packetver=slim"} + thin + QStringList{"reqtype=6"} + machine;
    QStringList regOnlyJapan = regOnly;
    regOnly += QStringList{"comp=Acme Corp", "lname=Lee", "fname=Ann", "email="};
    regOnlyJapan += QStringList{"comp=Acme Corp", "compkat=Kana", "lname=Lee", "fname=Ann", "email="};

    QTest::newRow("voluntary") << -1 << "en_US" << QByteArray("\xFF\xFE") << voluntary;
    QTest::newRow("registration only") << 6 << "en_US" << QByteArray("\xEF\xBB\xBF") << regOnly;
    QTest::newRow("registration only ja_JP") << 6 << "ja_JP" << QByteArray("\xEF\xBB\xBF") << regOnlyJapan;
    QTest::newRow("registration only ja_jp") << 6 << "ja_jp" << QByteArray("\xEF\xBB\xBF") << regOnly;
}

void tst_ScriptFiles::hiddenFormIsExact()
{
    QFETCH(int, mode);
    QFETCH(QString, locale);
    QFETCH(QByteArray, mark);
    QFETCH(QStringList, inputs);

    DocumentRun run;
    fillSmallRecord(run);
    run.utilities.m_nMode = mode;
    run.utilities.m_szLocaleID = locale;
    run.utilities.m_szUserCompany = QStringLiteral("Acme Corp");
    run.utilities.m_szUserFirstName = QStringLiteral("Ann");
    run.utilities.m_szUserLastName = QStringLiteral("Lee");
    run.data.compkat = QStringLiteral("Kana");
    run.data.m_szSessionID = QStringLiteral("S-1");
    run.data.m_szAssetID = QStringLiteral("A-9");
    run.data.m_szUserID = QStringLiteral("U-2");
    QCOMPARE(run.utilities.CreateThinPackage(), 0);

    QString expected = formStart(run.data.m_szDebugOploURL);
    for (const QString& in : inputs) {
        if (in == QLatin1String("prodlang")) {
            expected += writeLn(QStringLiteral("<input type=\\\"hidden\\\" name=\\\"prodlang\\\" value=\\\"\" + "
                                               "xmsgProductLanguage + \"\\\">"));
            continue;
        }
        const qsizetype eq = in.indexOf(QLatin1Char('='));
        expected += input(in.left(eq), in.mid(eq + 1));
    }
    expected += writeLn(QStringLiteral("</form>"));

    const QByteArray bytes = readAll(run.utilities.m_szUserTempPath + ThinPackageJS);
    QVERIFY(bytes.startsWith(mark));
    const QString text = mode == 6 ? QString::fromUtf8(bytes.mid(3)) : utf16Text(bytes);
    QCOMPARE(text, expected);
}

void tst_ScriptFiles::hiddenFormDefaultAction()
{
    DocumentRun run;
    fillSmallRecord(run);
    run.data.m_szDebugOploURL.clear();
    QCOMPARE(run.utilities.CreateThinPackage(), 0);
    const QString text = utf16Text(readAll(run.utilities.m_szUserTempPath + ThinPackageJS));
    QVERIFY(text.startsWith(formStart(gszOploURL())));
}

void tst_ScriptFiles::hiddenFormHostileValues_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("value");
    for (const auto& row : hostileValues()) {
        QTest::newRow(qPrintable(QStringLiteral("voluntary, ") + QLatin1String(row.first))) << -1 << row.second;
        QTest::newRow(qPrintable(QStringLiteral("registration only, ") + QLatin1String(row.first))) << 6 << row.second;
    }
}

void tst_ScriptFiles::hiddenFormHostileValues()
{
    KT_REQUIRE_PROGRAM(node, "node");
    QFETCH(int, mode);
    QFETCH(QString, value);

    DocumentRun run;
    fillSmallRecord(run);
    Utilities& u = run.utilities;
    u.m_nMode = mode;
    u.m_szLocaleID = kJapanLocaleID;
    QString* texts[] = {&u.m_szProductCode, &u.m_szRelease, &u.m_szOSName, &u.m_szOSVersion, &u.m_szSystemType,
                        &u.m_szComputerName, &u.m_szUserCompany, &u.m_szUserFirstName, &u.m_szUserLastName,
                        &run.data.compkat, &run.data.m_szSessionID, &run.data.m_szAssetID, &run.data.m_szUserID};
    for (QString* t : texts)
        *t = value;
    run.data.m_szDebugOploURL = QStringLiteral("https://reg.localhost/?a=1&b=") + value;
    QCOMPARE(u.CreateThinPackage(), 0);

    bool ok = false;
    const QStringList lines = evalForm(u.m_szUserTempPath + ThinPackageJS, &ok);
    QVERIFY(ok);
    QCOMPARE(lines.size(), mode == 6 ? 20 : 17);

    static const QRegularExpression form(QStringLiteral("^<form name=\"oploForm\" action=\"([^\"<>]*)\" method=\"post\">$"));
    const auto f = form.match(lines.first());
    QVERIFY2(f.hasMatch(), qPrintable(lines.first()));
    QCOMPARE(decodeReferences(f.captured(1)), run.data.m_szDebugOploURL);
    QCOMPARE(lines.last(), QStringLiteral("</form>"));

    static const QRegularExpression in(QStringLiteral("^<input type=\"hidden\" name=\"([a-zA-Z_]+)\" value=\"([^\"<>]*)\">$"));
    QMap<QString, QString> posted;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const auto m = in.match(lines.at(i));
        QVERIFY2(m.hasMatch(), qPrintable(lines.at(i)));
        posted.insert(m.captured(1), decodeReferences(m.captured(2)));
    }
    const QString release = value + QStringLiteral(".0.1");
    QCOMPARE(posted.value(QStringLiteral("prodlang")), QStringLiteral("de"));
    QCOMPARE(posted.value(QStringLiteral("product")), value);
    QCOMPARE(posted.value(QStringLiteral("rel")), release);
    QCOMPARE(posted.value(QStringLiteral("assetid")), value);
    QCOMPARE(posted.value(QStringLiteral("osname")), value);
    QCOMPARE(posted.value(QStringLiteral("osversion")), value);
    QCOMPARE(posted.value(QStringLiteral("systemtype")), value);
    QCOMPARE(posted.value(QStringLiteral("computername")), value);
    if (mode == 6) {
        QCOMPARE(posted.value(QStringLiteral("comp")), value);
        QCOMPARE(posted.value(QStringLiteral("compkat")), value);
        QCOMPARE(posted.value(QStringLiteral("fname")), value);
        QCOMPARE(posted.value(QStringLiteral("lname")), value);
        QCOMPARE(posted.value(QStringLiteral("email")), QString());
    } else {
        QCOMPARE(posted.value(QStringLiteral("session_ID")), value);
        QCOMPARE(posted.value(QStringLiteral("userid")), value);
    }
}

void tst_ScriptFiles::fullRecord_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("custid");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("Japan with customer ID") << "JP" << "C-1" << QStringList{"country", "custid", "phone", "usage"};
    QTest::newRow("Japan without customer ID") << "JP" << ""
        << QStringList{"country", "customertype", "comp", "compkat", "dept", "add1", "add2", "add3", "city", "state",
                       "zip", "sal", "lname", "fname", "phone", "fax", "email", "appusage", "dealer", "usage"};
    QTest::newRow("United States") << "US" << "C-1"
        << QStringList{"country", "customertype", "comp", "dept", "add1", "add2", "add3", "city", "state",
                       "zip", "sal", "lname", "fname", "phone", "fax", "email", "appusage", "dealer", "usage"};
}

void tst_ScriptFiles::fullRecord()
{
    QFETCH(QString, country);
    QFETCH(QString, custid);
    QFETCH(QStringList, names);

    DocumentRun run;
    fillSmallRecord(run);
    run.data.country = country;
    run.data.custid = custid;
    run.data.state = SelectField;
    run.data.sal = SelectField;
    run.data.dealer = QStringLiteral("D\"1");
    run.utilities.m_nUsage = -1;
    QString text;
    QTextStream stream(&text);
    run.utilities.WriteNormalData(stream);
    stream.flush();

    static const QRegularExpression in(QStringLiteral("^document\\.writeln\\(\"<input type=\\\\\"hidden\\\\\" name=\\\\\"(\\w+)\\\\\" value=\\\\\"([^\"]*)\\\\\">\"\\);$"));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.takeLast(), QString());
    QStringList seen;
    for (const QString& l : lines) {
        const auto m = in.match(l);
        QVERIFY2(m.hasMatch(), qPrintable(l));
        seen.append(m.captured(1));
        if (m.captured(1) == QLatin1String("state") || m.captured(1) == QLatin1String("sal")
            || m.captured(1) == QLatin1String("usage"))
            QCOMPARE(m.captured(2), QString());
        if (m.captured(1) == QLatin1String("dealer"))
            QCOMPARE(m.captured(2), QStringLiteral("D&#34;1"));
        if (m.captured(1) == QLatin1String("appusage"))
            QCOMPARE(m.captured(2), QStringLiteral("3"));
    }
    QCOMPARE(seen, names);
}

QTEST_MAIN(tst_ScriptFiles)
#include "tst_ScriptFiles.moc"
