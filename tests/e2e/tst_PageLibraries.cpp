#include "E2ECase.h"
#include "E2EMain.h"
#include "WizardDriver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QXmlStreamReader>

#include <optional>

using Entry = WizardDriver::Entry;
using Fields = QMap<QString, QString>;

// The sample pages with an old page library's change to the built-ins, made by a script at the
// top of every page. The pages' own scripts do not mind these changes, so in a plain browser the
// wizard's pages work as without them: the same choices give the same data file, the same e-mail
// document and the same post.
namespace {

const QString kArrayToJson = QStringLiteral("Array.prototype.toJSON = function () { return '[' + this.join(',') + ']'; };");
const QString kOwnStringify = QStringLiteral(
    "JSON.stringify = function (v) { return typeof v === 'string' ? '\"' + v + '\"' : String(v); };"
    "Object.prototype.toJSON = function () { return {}; };");
// Once the page has parsed, as a library that takes over the document when it is ready.
const QString kSelectorsFindNothing = QStringLiteral(
    "document.addEventListener('DOMContentLoaded', function () {"
    " var none = Document.prototype.querySelectorAll.call(document, ':not(*)');"
    " [Document.prototype, Element.prototype, DocumentFragment.prototype].forEach(function (p) {"
    "  p.querySelectorAll = function () { return none; }; p.querySelector = function () { return null; }; });"
    "});");
// A polyfill of its time; it sends with the submit it found.
const QString kRequestSubmitPolyfill = QStringLiteral(
    "(function () { var submit = HTMLFormElement.prototype.submit;"
    " HTMLFormElement.prototype.requestSubmit = function () {"
    "  var e = new Event('submit', { bubbles: true, cancelable: true });"
    "  if (this.dispatchEvent(e)) submit.call(this); }; })();");
const QString kOwnSubmit = QStringLiteral("HTMLFormElement.prototype.submit = function () { window.librarySubmits = true; };");
const QString kQuietConsole = QStringLiteral("console.log = function () {};");
const QString kOwnPostMessage = QStringLiteral(
    "window.postMessage = function () {}; try { Window.prototype.postMessage = window.postMessage; } catch (e) {}");
const QString kObjectAdditions = QStringLiteral(
    "Object.prototype.extend = function (o) { for (var k in o) this[k] = o[k]; return this; };"
    "Object.prototype.libraryVersion = '1.0';");

const QString kFolderNote = QStringLiteral("<!-- page library -->");
// Every step of a run shows within this; the rows of a test share one test's time.
constexpr int kStepMs = 10000;

bool addLibraryChange(E2ECase& c, const QString& script)
{
    if (script.isEmpty())
        return true;
    const QDir webdepot(c.fixture().webdepot());
    const QStringList pages = webdepot.entryList({QStringLiteral("*.html")}, QDir::Files);
    if (pages.isEmpty())
        return false;
    for (const QString& name : pages) {
        QFile f(webdepot.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QString page = QString::fromUtf8(f.readAll());
        f.close();
        const int head = page.indexOf(QStringLiteral("<head>"));
        if (head < 0)
            return false;
        page.insert(head + 6, QStringLiteral("\n%1<script>%2</script>").arg(kFolderNote, script));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(page.toUtf8()) < 0)
            return false;
    }
    return true;
}

Fields details()
{
    return {{QStringLiteral("comp"), QStringLiteral("Smith & Sons")},
            {QStringLiteral("dept"), QStringLiteral("Research")},
            {QStringLiteral("add1"), QStringLiteral("1 Main Street")},
            {QStringLiteral("city"), QStringLiteral("Springfield")},
            {QStringLiteral("state"), QStringLiteral("IL")},
            {QStringLiteral("sal"), QStringLiteral("DR")},
            {QStringLiteral("zip"), QStringLiteral("62701")},
            {QStringLiteral("fname"), QStringLiteral("John")},
            {QStringLiteral("lname"), QStringLiteral("Smith")},
            {QStringLiteral("email"), QStringLiteral("john@example.com")},
            {QStringLiteral("phonearea"), QStringLiteral("217")},
            {QStringLiteral("phonenumber"), QStringLiteral("5550100")}};
}

// What a run leaves behind that the pages' scripts could change.
struct Outcome
{
    int result = -1;
    QStringList boxes;
    Fields regData;
    Fields mail;
    int mailsHandedOver = 0;
    QList<QStringList> posts;
};

// The keys that change from run to run whatever the pages do.
bool varies(const QString& key)
{
    return key == QLatin1String("date") || key == QLatin1String("time") || key.startsWith(QLatin1String("OploURL"))
        || key == QLatin1String("displaythispageonly");
}

Fields regData(E2ECase& c)
{
    Fields values;
    QSettings ini(c.fixture().regDataPath(c.record()), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("User Data"));
    for (const QString& key : ini.childKeys()) {
        if (!varies(key))
            values.insert(key, ini.value(key).toString());
    }
    return values;
}

Fields mailDocument(E2ECase& c)
{
    Fields elements;
    QFile file(c.fixture().regDataFolder() + QLatin1Char('/') + c.record().productCode() + c.record().release()
               + c.record().locale() + QStringLiteral("RegEmail.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return elements;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() != QLatin1String("registration")) {
            const QString name = xml.name().toString();
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (!varies(name))
                elements.insert(name, text);
        }
    }
    return elements;
}

QStringList boxTexts(const WizardDriver& d)
{
    QStringList texts;
    for (const auto& box : d.messageBoxes())
        texts << box.text;
    return texts;
}

// Country page, customer details, confirmation, "Send by e-mail", quit.
Outcome localPath(const QString& change)
{
    Outcome out;
    E2ECase c;
    c.fixture().writeRegData(c.record(), {{QStringLiteral("displaythispageonly"), QStringLiteral("KTCountryPage.html")}});
    if (!addLibraryChange(c, change)) {
        QTest::qFail("the pages could not be changed", __FILE__, __LINE__);
        return out;
    }
    WizardDriver d;
    out.result = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTCountryPage.html"), -1, kStepMs), qPrintable(d.describe()));
        int loads = d.loadCount();
        QVERIFY(d.setField(QStringLiteral("country"), QStringLiteral("US")));
        QVERIFY(d.click(QStringLiteral("ctcompany")));
        QVERIFY(d.click(QStringLiteral("ktnext")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTUserInfo.html"), loads, kStepMs), qPrintable(d.describe()));
        const Fields typed = details();
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            QVERIFY2(d.setField(it.key(), it.value()), qPrintable(it.key()));
        loads = d.loadCount();
        QVERIFY(d.click(QStringLiteral("ktnext")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTConfirm.html"), loads, kStepMs), qPrintable(d.describe()));
        loads = d.loadCount();
        QVERIFY(d.click(QStringLiteral("ktsend")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTConfirm.html"), loads, kStepMs), qPrintable(d.describe()));
        QVERIFY(d.waitFor([&] { return !c.fixture().toolCalls(QStringLiteral("xdg-email")).isEmpty(); }));
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY2(d.waitForClosed(), qPrintable(d.describe()));
    });
    if (!d.ranCleanly() && !QTest::currentTestFailed())
        QTest::qFail("the run did not end cleanly", __FILE__, __LINE__);
    out.boxes = boxTexts(d);
    out.regData = regData(c);
    out.mail = mailDocument(c);
    out.mailsHandedOver = int(c.fixture().toolCalls(QStringLiteral("xdg-email")).size());
    return out;
}

// The start page's "Register online now", the server's final answer, quit.
Outcome onlinePath(const QString& change)
{
    Outcome out;
    E2ECase c(E2ECase::Network::Online);
    if (!c.startServer(QStringLiteral("success")) || !addLibraryChange(c, change)) {
        QTest::qFail("the case could not be set up", __FILE__, __LINE__);
        return out;
    }
    WizardDriver d;
    out.result = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html"), -1, kStepMs), qPrintable(d.describe()));
        QVERIFY(d.click(QStringLiteral("ktonline")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegConfirmed.html"), -1, kStepMs), qPrintable(d.describe()));
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY2(d.waitForClosed(), qPrintable(d.describe()));
    });
    if (!d.ranCleanly() && !QTest::currentTestFailed())
        QTest::qFail("the run did not end cleanly", __FILE__, __LINE__);
    out.boxes = boxTexts(d);
    out.regData = regData(c);
    for (const QJsonValue& post : c.server().posts()) {
        QStringList fields{post.toObject().value(QStringLiteral("path")).toString()};
        for (const QJsonValue& pair : post.toObject().value(QStringLiteral("fields")).toArray()) {
            const QString name = pair.toArray().at(0).toString();
            if (!varies(name))
                fields << name + QLatin1Char('=') + pair.toArray().at(1).toString();
        }
        out.posts << fields;
    }
    return out;
}

QString differences(const Fields& got, const Fields& want)
{
    QStringList lines;
    QStringList keys = got.keys() + want.keys();
    keys.removeDuplicates();
    keys.sort();
    for (const QString& key : std::as_const(keys)) {
        if (got.value(key, QStringLiteral("(none)")) != want.value(key, QStringLiteral("(none)")))
            lines << QStringLiteral("%1: \"%2\", unchanged pages \"%3\"")
                         .arg(key, got.value(key, QStringLiteral("(none)")), want.value(key, QStringLiteral("(none)")));
    }
    return lines.join(QLatin1Char('\n'));
}

void addChanges()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("Array.prototype.toJSON") << kArrayToJson;
    QTest::newRow("JSON.stringify replaced, Object.prototype.toJSON") << kOwnStringify;
    QTest::newRow("querySelector and querySelectorAll find nothing") << kSelectorsFindNothing;
    QTest::newRow("HTMLFormElement.prototype.submit replaced") << kOwnSubmit;
    QTest::newRow("requestSubmit replaced by a polyfill") << kRequestSubmitPolyfill;
    QTest::newRow("console.log replaced") << kQuietConsole;
    QTest::newRow("postMessage replaced") << kOwnPostMessage;
    QTest::newRow("Object.prototype additions") << kObjectAdditions;
    // The polyfill first, so that it keeps the browser's own submit.
    QTest::newRow("all together") << kRequestSubmitPolyfill + kArrayToJson + kOwnStringify + kSelectorsFindNothing
                                         + kOwnSubmit + kQuietConsole + kOwnPostMessage + kObjectAdditions;
}

} // namespace

class tst_PageLibraries : public QObject
{
    Q_OBJECT

private slots:
    void localPathAsOnPlainPages_data() { addChanges(); }
    void localPathAsOnPlainPages();
    void onlinePathAsOnPlainPages_data() { addChanges(); }
    void onlinePathAsOnPlainPages();

private:
    std::optional<Outcome> m_localReference;
    std::optional<Outcome> m_onlineReference;
};

void tst_PageLibraries::localPathAsOnPlainPages()
{
    QFETCH(QString, change);
    if (!m_localReference) {
        const Outcome plain = localPath(QString());
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(plain.result, 0);
        QCOMPARE(plain.regData.value(QStringLiteral("state")), QStringLiteral("IL"));
        QCOMPARE(plain.regData.value(QStringLiteral("fname")), QStringLiteral("John"));
        QVERIFY(!plain.mail.isEmpty());
        m_localReference = plain;
    }
    const Outcome& want = *m_localReference;
    const Outcome got = localPath(change);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(got.boxes, want.boxes);
    QCOMPARE(got.result, want.result);
    QCOMPARE(got.mailsHandedOver, want.mailsHandedOver);
    const QString inData = differences(got.regData, want.regData);
    QVERIFY2(inData.isEmpty(), qPrintable(QStringLiteral("registration data file:\n") + inData));
    const QString inMail = differences(got.mail, want.mail);
    QVERIFY2(inMail.isEmpty(), qPrintable(QStringLiteral("e-mail document:\n") + inMail));
}

void tst_PageLibraries::onlinePathAsOnPlainPages()
{
    QFETCH(QString, change);
    if (!m_onlineReference) {
        const Outcome plain = onlinePath(QString());
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(plain.result, 0);
        QCOMPARE(plain.posts.size(), 1);
        m_onlineReference = plain;
    }
    const Outcome& want = *m_onlineReference;
    const Outcome got = onlinePath(change);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(got.boxes, want.boxes);
    QCOMPARE(got.result, want.result);
    QCOMPARE(got.posts, want.posts);
    const QString inData = differences(got.regData, want.regData);
    QVERIFY2(inData.isEmpty(), qPrintable(QStringLiteral("registration data file:\n") + inData));
}

KT_E2E_MAIN(tst_PageLibraries)
#include "tst_PageLibraries.moc"
