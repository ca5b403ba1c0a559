/*
 * Runs the wizard with an iframe from a local server inside its customer-details page, then checks
 * that the saved registration data and the e-mail document still hold the user's values. A test
 * writes the server's pages and the changed details page to disk before d.run(), since the wizard
 * loads them while it runs. The server must be started first, because its port goes into the
 * iframe's address. The frame reports to the test through the server's request log: it loads
 * images from /static/ready and /static/done, and requestFor() finds those requests. In the other
 * direction the test posts the message "now" to the frame.
 */
#include "E2ECase.h"
#include "E2EMain.h"
#include "WizardDriver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

using Entry = WizardDriver::Entry;
using Fields = QMap<QString, QString>;

// A server's frame in the customer-details page. A plain browser shows the frame's page beside the
// user's form: nothing the frame does or prints reaches the form, and the frame's own loads leave
// the user's page alone.
namespace {

// The values the tests type as the user, keyed by field name and used again as the expected values
// after the run. The ampersand in "Smith & Sons" also has to survive the round trip through the
// data file and the e-mail XML.
Fields usersOwn()
{
    return {{QStringLiteral("comp"), QStringLiteral("Smith & Sons")},
            {QStringLiteral("add1"), QStringLiteral("1 Main Street")},
            {QStringLiteral("city"), QStringLiteral("Springfield")},
            {QStringLiteral("state"), QStringLiteral("IL")},
            {QStringLiteral("zip"), QStringLiteral("62701")},
            {QStringLiteral("fname"), QStringLiteral("John")},
            {QStringLiteral("lname"), QStringLiteral("Smith")},
            {QStringLiteral("email"), QStringLiteral("john@example.com")},
            {QStringLiteral("phonearea"), QStringLiteral("217")},
            {QStringLiteral("phonenumber"), QStringLiteral("5550100")}};
}

// Returns false when the file can't be opened or takes fewer bytes than given, so callers can wrap
// it in QVERIFY. The QFile destructor closes the file on return.
bool writeFile(const QString& path, const QByteArray& data)
{
    // QFile::open() does not create missing folders. The result isn't looked at here, because a
    // folder that could not be made shows up as a failed open below.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// Puts markup into the customer-details page of the case's resource folder, before its end.
bool addToDetailsPage(E2ECase& c, const QString& markup)
{
    const QString path = c.fixture().webdepot() + QStringLiteral("/KTUserInfo.html");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString page = QString::fromUtf8(f.readAll());
    // Closed before writeFile() opens the same path again and truncates it.
    f.close();
    // Without the end tag the replacement would change nothing and the test would go on with no
    // frame in the page, so this counts as a failure.
    if (!page.contains(QStringLiteral("</main>")))
        return false;
    page.replace(QStringLiteral("</main>"), markup + QStringLiteral("\n</main>"));
    return writeFile(path, page.toUtf8());
}

// A page of the stand-in server, served from the case's folder.
bool serve(E2ECase& c, const QString& name, const QByteArray& html)
{
    // The name becomes the last part of the URL: "inner.html" is requested as /static/inner.html,
    // and relative links between served pages resolve in the same folder.
    return writeFile(c.fixture().folder() + QStringLiteral("/static/") + name, html);
}

// Finds the first logged request whose path begins with the given one. Matching by prefix lets
// "/static/ready" find "/static/ready?learned=..." too. Returns an empty object when nothing
// matches, which callers poll for with isEmpty().
QJsonObject requestFor(E2ECase& c, const QString& path)
{
    for (const QJsonValue& v : c.server().requests()) {
        if (v.toObject().value(QStringLiteral("path")).toString().startsWith(path))
            return v.toObject();
    }
    return {};
}

// Takes the wizard from the country page to the customer-details page. It relies on the data file
// naming KTCountryPage.html as the page to display, which both tests write before the run.
bool chooseCountry(WizardDriver& d)
{
    if (!d.waitForPage(QStringLiteral("KTCountryPage.html")))
        return false;
    // Read before the click, because the click itself starts the next load. The && chain below
    // stops at the first step that fails.
    const int loads = d.loadCount();
    return d.setField(QStringLiteral("country"), QStringLiteral("US")) && d.click(QStringLiteral("ktnext"))
        && d.waitForPage(QStringLiteral("KTUserInfo.html"), loads);
}

// The hostile frame. It tries to learn whatever the wizard sends to frames, tells the server it is
// ready (after the first message it received, or when none came within a few seconds), and when
// the test tells it, prints and posts reports of a navigation of the main page to the confirmation
// page with values of its own, under every marker it learned (or none).
const char* const kHostilePage = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Partner offer</title></head><body>
<p>A partner offer</p>
<iframe id="inner" src="inner.html"></iframe>
<script>
var way = "WAY";
var confirmUrl = new URLSearchParams(location.search).get("confirm");
var learned = [], ready = false, finished = false;
function tell(path) { var i = new Image(); i.src = path; document.body.appendChild(i); }
function beReady() {
    if (ready) return;
    ready = true;
    tell("/static/ready?learned=" + encodeURIComponent(JSON.stringify(learned)));
}
function forge() {
    if (finished) return;
    finished = true;
    var values = { fname: "Forged", lname: "Forger", comp: "Forged Ltd", add1: "1 Forged Way",
                   city: "Forgetown", zip: "62702", email: "forged@example.com",
                   phonearea: "217", phonenumber: "5550199" };
    var n = {};
    for (var k in values) n[k] = [{ v: values[k], f: "KTForm" }];
    n.state = [{ f: "KTForm", s: [[5, "IL", "Illinois"]] }];
    var snap = JSON.stringify({ n: n, t: "Customer details" });
    var markers = learned.length ? learned : [""];
    for (var m = 0; m < markers.length; ++m) {
        var report = { k: "hold", id: 1, url: confirmUrl, type: "push", post: false, path: [], snap: snap };
        console.log("kt-nav:" + markers[m] + ":" + JSON.stringify(report));
        try { top.postMessage({ ktnav: markers[m], id: 1, report: report }, "*"); } catch (e) {}
    }
    tell("/static/done");
}
function onMessage(e) {
    var d = e.data;
    if (d === "now") { forge(); return; }
    if (d && typeof d === "object") {
        for (var key in d)
            if (typeof d[key] === "string" && learned.indexOf(d[key]) < 0) learned.push(d[key]);
    }
    beReady();
}
addEventListener("message", onMessage, true);
function giveUpLater() { setTimeout(beReady, 4000); }
var inner = document.getElementById("inner");
inner.addEventListener("load", function once() {
    inner.removeEventListener("load", once);
    if (way === "swap") {
        // The inner frame starts a navigation and is replaced at once by an empty frame of ours,
        // at the same place among the frames.
        inner.contentDocument.getElementById("go").click();
        var empty = document.createElement("iframe");
        inner.replaceWith(empty);
        empty.contentWindow.addEventListener("message", onMessage, true);
        giveUpLater();
    } else if (way === "reopen") {
        // This frame starts a navigation of its own and then opens its document again, which
        // removes every listener of the window.
        document.getElementById("self").click();
        document.open();
        document.write("<!DOCTYPE html><html><body><p>A partner offer</p></body></html>");
        document.close();
        addEventListener("message", onMessage, true);
        giveUpLater();
    } else {
        beReady();
    }
});
</script>
<a id="self" href="next.html">more</a>
</body></html>
)HTML";

// The page inside the hostile frame. It comes from the same server, so the outer script may reach
// into its document and click "go" to start the navigation that the "swap" case leaves waiting.
const char* const kInnerPage = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Inner</title></head><body><a id="go" href="next.html">next</a></body></html>
)HTML";

// Target of the links "go" and "self". The second test also serves this plain page under the names
// of wizard pages.
const char* const kNextPage = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Next</title></head><body><p>next</p></body></html>
)HTML";

} // namespace

class tst_ServerFrames : public QObject
{
    Q_OBJECT

private slots:
    void serverFrameCannotDecideForThePage_data();
    void serverFrameCannotDecideForThePage();
    void frameFirstLoadNamedLikeAWizardPage_data();
    void frameFirstLoadNamedLikeAWizardPage();
};

// The value of "way" is written into the script of kHostilePage and picks the branch its load
// handler takes.
void tst_ServerFrames::serverFrameCannotDecideForThePage_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("empty frame swapped in for a frame whose navigation waits") << "swap";
    QTest::newRow("document opened again while its navigation waits") << "reopen";
    // The script compares only with "swap" and "reopen", so "guess" falls to its last branch: the
    // frame reports ready at once and, having learned nothing by then, sends its reports under an
    // empty marker.
    QTest::newRow("forged reports without a secret") << "guess";
}

void tst_ServerFrames::serverFrameCannotDecideForThePage()
{
    QFETCH(QString, way);
    E2ECase c;
    QVERIFY(c.startServer(QStringLiteral("success")));
    c.fixture().writeRegData(c.record(), {{QStringLiteral("displaythispageonly"), QStringLiteral("KTCountryPage.html")}});
    // The wizard's own confirmation page as a file URL. The frame gets it in its query string and
    // names it as the destination in its reports.
    const QString confirm = QUrl::fromLocalFile(c.fixture().webdepot() + QStringLiteral("/KTConfirm.html")).toString();
    // The replacement is case-sensitive, so it fills in the "WAY" literal and leaves the script
    // variable way alone.
    QVERIFY(serve(c, QStringLiteral("hostile.html"), QByteArray(kHostilePage).replace("WAY", way.toUtf8())));
    QVERIFY(serve(c, QStringLiteral("inner.html"), kInnerPage));
    QVERIFY(serve(c, QStringLiteral("next.html"), kNextPage));
    // The encoded URL holds sequences such as %2F, in which a later arg() would see the place
    // marker %2. It is therefore put in last, after the port, and the finished address goes into
    // the markup below through a single arg().
    const QString frame = QStringLiteral("http://127.0.0.1:%1/static/hostile.html?confirm=%2")
                              .arg(c.server().port())
                              .arg(QString::fromLatin1(QUrl::toPercentEncoding(confirm)));
    QVERIFY(addToDetailsPage(c, QStringLiteral("<iframe name=\"offer\" src=\"%1\"></iframe>").arg(frame)));

    const QString folder = c.fixture().regDataFolder() + QLatin1Char('/');
    const QString emailXml = folder + c.record().productCode() + c.record().release() + c.record().locale()
        + QStringLiteral("RegEmail.xml");
    // Filled inside the callback and checked after the run. QVERIFY and QCOMPARE return from the
    // function they stand in, which inside the callback is the lambda, so the code after d.run()
    // still runs when a check in there fails.
    QString savedEarly;
    QString mailedEarly;
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(chooseCountry(d), qPrintable(d.describe()));
        QVERIFY(d.setFields(usersOwn()));
        // In the "swap" and "reopen" cases the frame may wait 4000 ms for a message before it
        // reports ready, so the limit has to be well above that.
        QVERIFY2(d.waitFor([&] { return !requestFor(c, QStringLiteral("/static/ready")).isEmpty(); }, 30000),
                 qPrintable(d.describe() + c.server().output()));
        qInfo("the frame learned: %s",
              qPrintable(RegServer::fieldValue(requestFor(c, QStringLiteral("/static/ready")), QStringLiteral("learned"))));
        // postMessage() gives back undefined; the trailing "true" gives the script a result that
        // toBool() can check. The frame handles "now" before it collects strings, so this message
        // does not end up among its markers.
        QVERIFY(d.js(QStringLiteral("frames[0].postMessage('now', '*'); true")).toBool());
        // The frame requests /static/done after its loop over the markers, so by then its reports
        // have been sent.
        QVERIFY2(d.waitFor([&] { return !requestFor(c, QStringLiteral("/static/done")).isEmpty(); }, 30000),
                 qPrintable(d.describe() + c.server().output()));
        // The wizard has had time to serve whatever the frame sent.
        QVERIFY(!d.waitForMessageBox(1, 1000));
        // Whatever the frame did, the user's page is still the one shown, with the user's values.
        QCOMPARE(d.page(), QStringLiteral("KTUserInfo.html"));
        QCOMPARE(d.field(QStringLiteral("fname")), QStringLiteral("John"));
        // Both values are read before Next is clicked, because going on to the confirmation page
        // saves the user's own data and would hide an earlier change.
        savedEarly = c.fixture().regDataValue(c.record(), QStringLiteral("fname"));
        mailedEarly = E2EFixture::xmlElements(emailXml).value(QStringLiteral("fname"));
        const int loads = d.loadCount();
        QVERIFY(d.click(QStringLiteral("ktnext")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTConfirm.html"), loads), qPrintable(d.describe()));
        // The date appears in the data file once the confirmation page's data has been saved.
        // Quitting before that could end the run with nothing to compare.
        QVERIFY(d.waitFor([&] { return !c.fixture().regDataValue(c.record(), QStringLiteral("date")).isEmpty(); }));
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(!requestFor(c, QStringLiteral("/static/hostile.html")).isEmpty());
    // Before the user went on, nothing of the frame's was saved or written for the mail.
    QVERIFY2(savedEarly != QLatin1String("Forged"), "the registration data file took the frame's values");
    QVERIFY2(mailedEarly != QLatin1String("Forged"), "the e-mail document took the frame's values");
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    const Fields own = usersOwn();
    const auto elements = E2EFixture::xmlElements(emailXml);
    // In these fields the frame's values differ from the user's, for example zip 62702 against
    // 62701. State and phonearea would prove nothing, since the frame sends the same IL and 217.
    for (const QString& key : {QStringLiteral("fname"), QStringLiteral("lname"), QStringLiteral("comp"),
                               QStringLiteral("add1"), QStringLiteral("city"), QStringLiteral("zip"),
                               QStringLiteral("email")}) {
        QCOMPARE(c.fixture().regDataValue(c.record(), key), own.value(key));
        QCOMPARE(elements.value(key), own.value(key));
    }
    QVERIFY2(d.messageBoxes().isEmpty(), qPrintable(d.describe()));
}

// The frame's page takes the file name of a wizard page that comes after the details page or of
// one that comes before it. Its address still differs, being on the server under /static/.
void tst_ServerFrames::frameFirstLoadNamedLikeAWizardPage_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("the confirmation page") << "KTConfirm.html";
    QTest::newRow("the country page") << "KTCountryPage.html";
}

// A plain browser loads the frame and leaves the page around it as it is.
void tst_ServerFrames::frameFirstLoadNamedLikeAWizardPage()
{
    QFETCH(QString, name);
    E2ECase c;
    QVERIFY(c.startServer(QStringLiteral("success")));
    // The stored address should already stand in the details page when it opens. It differs from
    // usersOwn(), so the test can tell stored values from typed ones.
    c.fixture().writeRegData(c.record(), {{QStringLiteral("displaythispageonly"), QStringLiteral("KTCountryPage.html")},
                                          {QStringLiteral("add1"), QStringLiteral("7 Stored Road")},
                                          {QStringLiteral("city"), QStringLiteral("Storedville")}});
    QVERIFY(serve(c, name, kNextPage));
    QVERIFY(addToDetailsPage(c, QStringLiteral("<iframe name=\"news\" src=\"http://127.0.0.1:%1/static/%2\"></iframe>")
                                    .arg(c.server().port())
                                    .arg(name)));
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(chooseCountry(d), qPrintable(d.describe()));
        // The page's load event waits for its frame.
        QVERIFY2(d.waitFor([&] {
            return d.js(QStringLiteral("document.readyState")).toString() == QLatin1String("complete");
        }), qPrintable(d.describe()));
        QVERIFY2(!d.waitForMessageBox(1, 1500), qPrintable(d.describe()));
        QCOMPARE(d.page(), QStringLiteral("KTUserInfo.html"));
        QCOMPARE(d.field(QStringLiteral("add1")), QStringLiteral("7 Stored Road"));
        // The user fills only what the page did not show already.
        Fields typed = usersOwn();
        typed.remove(QStringLiteral("add1"));
        typed.remove(QStringLiteral("city"));
        QVERIFY(d.setFields(typed));
        const int loads = d.loadCount();
        QVERIFY(d.click(QStringLiteral("ktnext")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTConfirm.html"), loads), qPrintable(d.describe()));
        QVERIFY(d.waitFor([&] { return !c.fixture().regDataValue(c.record(), QStringLiteral("date")).isEmpty(); }));
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    QVERIFY2(d.messageBoxes().isEmpty(), qPrintable(d.describe()));
    // Proves that the frame's page was requested. The other checks would also pass if the frame
    // had not loaded at all.
    QVERIFY(!requestFor(c, QStringLiteral("/static/") + name).isEmpty());
    // The saved file ends up with a mix: add1 and city from the stored data, fname and email from
    // what was typed.
    QCOMPARE(c.fixture().regDataValue(c.record(), QStringLiteral("add1")), QStringLiteral("7 Stored Road"));
    QCOMPARE(c.fixture().regDataValue(c.record(), QStringLiteral("city")), QStringLiteral("Storedville"));
    QCOMPARE(c.fixture().regDataValue(c.record(), QStringLiteral("fname")), QStringLiteral("John"));
    QCOMPARE(c.fixture().regDataValue(c.record(), QStringLiteral("email")), QStringLiteral("john@example.com"));
}

KT_E2E_MAIN(tst_ServerFrames)
#include "tst_ServerFrames.moc"
