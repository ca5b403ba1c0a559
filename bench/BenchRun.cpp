/*
 * Drives one timed run as a small state machine over m_step: first page, page changes, print,
 * done. A finished load of the expected page is timed in onLoadFinished(), which starts the settle
 * timer; its timeout calls next(), which either fills and clicks the next link of the route or
 * turns to printing. Printing is handed to the subclass through print(), and watchPdf() polls for
 * the finished file. Times are taken from m_clock in microseconds and reported by results() in
 * milliseconds. Both a finished PDF and fail() end in finish().
 */
#include "BenchRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <cstdio>
#include <ctime>

namespace {
// Pause between a counted load and the next click. While it runs, further loadFinished signals are
// ignored, so one page is not counted twice.
constexpr int kSettleMs = 300;
const QString kStartPage = QStringLiteral("KTRegVol.html");

// The page's own navigation timing, on the clock of its time origin (wall-clock milliseconds).
const char* const kNavigationTiming =
    "(function () { var e = performance.getEntriesByType('navigation')[0]; if (!e) return null;"
    " return [performance.timeOrigin, e.responseEnd, e.domInteractive, e.loadEventEnd]; })()";

// Same clock base as the page's performance.timeOrigin, so trace() can subtract the two; m_clock
// has no such common origin.
double wallClockMs()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Fills the named fields of the page's form in the main world, as a user would, and fires the
// change events the page listens to.
QString fillScript(const QString& fields)
{
    // The SELECT test comes first because a select element also has a length. Its value is a
    // comma-separated list: '01,02' selects the options 01 and 02. A name shared by radio buttons
    // yields a list without tagName, where the button with the wanted value is checked. Names the
    // form lacks are skipped.
    return QStringLiteral(
        "(function () { var f = document.forms.KTForm; var want = %1;"
        " Object.keys(want).forEach(function (n) { var e = f && f.elements[n]; if (!e) return; var v = want[n];"
        " if (e.tagName === 'SELECT') { for (var i = 0; i < e.options.length; ++i)"
        " e.options[i].selected = v.split(',').indexOf(e.options[i].value) >= 0; }"
        " else if (e.length !== undefined && e.tagName === undefined) {"
        " for (var k = 0; k < e.length; ++k) e[k].checked = e[k].value === v; }"
        " else e.value = v; e.dispatchEvent && e.dispatchEvent(new Event('change', {bubbles: true})); }); })();")
        .arg(fields);
}

// One click of the route: on page from, the element with id link is clicked and page to must load.
// The fields are a JavaScript object literal, empty when nothing is filled in first.
struct Change
{
    QString from;
    QString link;
    QString to;
    QString fields;
};

// The whole local path and back: start, country, customer details filled in, confirmation, and
// back through the details and the country page to the start.
const QList<Change>& route()
{
    static const QString details = QStringLiteral(
        "{comp: 'Smith & Sons', dept: 'Research', add1: '1 Main Street', city: 'Springfield', state: 'IL',"
        " zip: '62701', sal: 'MR', fname: 'John', lname: 'Smith', email: 'john@example.com',"
        " phonearea: '217', phonenumber: '5550100', appusage: '01,02'}");
    // Each entry starts on the page where the one before it ends, and the last returns to the
    // start page, so next() can repeat the list with a modulo. One lap is six changes, so 12
    // changes make two laps.
    static const QList<Change> changes{
        {kStartPage, QStringLiteral("ktlocal"), QStringLiteral("KTCountryPage.html"), QString()},
        {QStringLiteral("KTCountryPage.html"), QStringLiteral("ktnext"), QStringLiteral("KTUserInfo.html"),
         QStringLiteral("{country: 'US', customertype: 'c'}")},
        {QStringLiteral("KTUserInfo.html"), QStringLiteral("ktnext"), QStringLiteral("KTConfirm.html"), details},
        {QStringLiteral("KTConfirm.html"), QStringLiteral("ktedit"), QStringLiteral("KTUserInfo.html"), QString()},
        {QStringLiteral("KTUserInfo.html"), QStringLiteral("ktback"), QStringLiteral("KTCountryPage.html"), details},
        {QStringLiteral("KTCountryPage.html"), QStringLiteral("ktback"), kStartPage, QString()},
    };
    return changes;
}

// Five blocks of text, each ending its sheet: the page prints on exactly five sheets.
const QString kFivePages = QStringLiteral(
    "(function () { document.body.innerHTML = ''; var text = new Array(120).join('Registration details. ');"
    " for (var i = 0; i < 5; ++i) { var block = document.createElement('div');"
    " if (i < 4) block.style.breakAfter = 'page'; var h = document.createElement('h2');"
    " h.textContent = 'Sheet ' + (i + 1); block.appendChild(h); var p = document.createElement('p');"
    " p.textContent = text; block.appendChild(p); document.body.appendChild(block); } return true; })()");

QJsonArray toJson(const QList<double>& values)
{
    QJsonArray a;
    for (double v : values)
        a.append(v);
    return a;
}

QJsonObject toJson(const QMap<QString, QList<double>>& byPage)
{
    QJsonObject o;
    for (auto it = byPage.constBegin(); it != byPage.constEnd(); ++it)
        o.insert(it.key(), toJson(it.value()));
    return o;
}
}

BenchRun::BenchRun(int changes, const QString& workFolder)
    : m_szWorkFolder(workFolder)
    , m_nChanges(changes)
{
    m_szExpected = kStartPage;
    m_clock.start();
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &BenchRun::next);
    m_pdfPoll.setInterval(1);
    connect(&m_pdfPoll, &QTimer::timeout, this, &BenchRun::watchPdf);
}

void BenchRun::attach(QWebEngineView* view)
{
    // The same view can be handed in more than once; connecting it again would deliver each load
    // signal twice.
    if (!view || m_view == view)
        return;
    m_view = view;
    connect(view, &QWebEngineView::loadStarted, this, &BenchRun::onLoadStarted);
    connect(view, &QWebEngineView::loadFinished, this, &BenchRun::onLoadFinished);
}

// Keeps the first reason given. The Done step makes a settle timer that still fires do nothing in
// next().
void BenchRun::fail(const QString& why)
{
    if (m_szError.isEmpty())
        m_szError = why;
    m_step = Step::Done;
    finish();
}

QString BenchRun::pdfPath() const
{
    return QDir(m_szWorkFolder).filePath(QStringLiteral("five-pages.pdf"));
}

void BenchRun::runScript(const QString& script)
{
    if (m_view)
        m_view->page()->runJavaScript(script, QWebEngineScript::MainWorld);
}

void BenchRun::onLoadStarted()
{
    if (m_clickAt >= 0)
        m_startsSinceClick << now();
}

void BenchRun::onLoadFinished(bool ok)
{
    // Failed loads and pages other than the expected one are passed over without an error.
    // fileName() leaves out the query, so a start page opened with "?p=..." still matches.
    if (!ok || !m_view || m_view->url().fileName() != m_szExpected || m_settle.isActive())
        return;
    const qint64 at = now();
    // Looked up before the page is inserted. The start page is already in the set after the first
    // load, so returning to it is no first visit: two laps give 12 changes but three first
    // changes.
    const bool firstVisit = !m_shownPages.contains(m_szExpected);
    m_shownPages.insert(m_szExpected);
    if (m_step == Step::FirstPage) {
        m_firstPage = at;
        m_dialogSize = m_view->window()->size();
        m_step = Step::Change;
        firstPageShown();
    } else if (m_step == Step::Change && m_clickAt >= 0) {
        m_changes[m_szExpected] << (at - m_clickAt) / 1000.0;
        if (firstVisit)
            m_firstChanges[m_szExpected] << (at - m_clickAt) / 1000.0;
        // From the click to the start of the navigation that loaded the page: the decision lies in
        // between.
        const double decision = m_startsSinceClick.isEmpty() ? 0.0 : (m_startsSinceClick.last() - m_clickAt) / 1000.0;
        m_decisions[m_szExpected] << decision;
        if (qEnvironmentVariableIsSet("KANTREL_BENCH_TRACE"))
            trace((at - m_clickAt) / 1000.0, firstVisit);
        // Closes the change: a later loadFinished for the same page finds no pending click and is
        // dropped.
        m_clickAt = -1;
        ++m_nChangesDone;
    } else {
        return;
    }
    m_settle.start();
}

// Where the change's time went: the new document's navigation began at its time origin (for a
// link the page followed, in the page at the click; for a navigation the browser issued, when it was
// issued), its response had arrived at "response", its scripts had run at "interactive".
void BenchRun::trace(double loadedMs, bool firstVisit)
{
    QStringList starts;
    for (qint64 t : std::as_const(m_startsSinceClick))
        starts << QString::number((t - m_clickAt) / 1000.0, 'f', 1);
    const QByteArray line = QStringLiteral("trace: %1 %2%3 loaded %4 ms after the click, starts at [%5]")
                                .arg(QString::fromLocal8Bit(qgetenv("KANTREL_BENCH_SIDE")), m_view->url().fileName(),
                                     firstVisit ? QStringLiteral(" (first visit)") : QString())
                                .arg(loadedMs, 0, 'f', 1)
                                .arg(starts.join(QStringLiteral(", ")))
                                .toLocal8Bit();
    const double clickAt = m_clickWallMs;
    // The answer comes later, when another click may have replaced m_clickWallMs, so the callback
    // holds its own copies of the line and the click time.
    m_view->page()->runJavaScript(QString::fromLatin1(kNavigationTiming), QWebEngineScript::MainWorld,
                                  [line, clickAt](const QVariant& timing) {
                                      const QVariantList t = timing.toList();
                                      if (t.size() != 4) {
                                          std::fprintf(stderr, "%s\n", line.constData());
                                          return;
                                      }
                                      // Turns page-relative times into times after the click: an
                                      // origin 12 ms after it and a response at 8 ms are printed
                                      // as 12 and 20.
                                      const double origin = t.at(0).toDouble() - clickAt;
                                      std::fprintf(stderr,
                                                   "%s; document from %.1f, response %.1f, interactive %.1f,"
                                                   " load event end %.1f\n",
                                                   line.constData(), origin, origin + t.at(1).toDouble(),
                                                   origin + t.at(2).toDouble(), origin + t.at(3).toDouble());
                                  });
}

void BenchRun::next()
{
    if (m_step != Step::Change)
        return;
    if (m_nChangesDone >= m_nChanges) {
        preparePrint();
        return;
    }
    const Change& change = route().at(m_nChangesDone % route().size());
    if (change.from != m_szExpected) {
        fail(QStringLiteral("the route expected %1 but %2 is shown").arg(change.from, m_szExpected));
        return;
    }
    // Set before the script runs, since the load signals it causes are judged against these
    // values. Filling and clicking go in one script, so the link is followed with the fields set.
    m_szExpected = change.to;
    m_startsSinceClick.clear();
    m_clickAt = now();
    m_clickWallMs = wallClockMs();
    runScript((change.fields.isEmpty() ? QString() : fillScript(change.fields))
              + QStringLiteral("document.getElementById('%1').click();").arg(change.link));
}

void BenchRun::preparePrint()
{
    m_step = Step::Print;
    // A PDF left in the folder would be taken by watchPdf() for the new one.
    QFile::remove(pdfPath());
    QPointer<BenchRun> self(this);
    m_view->page()->runJavaScript(kFivePages, QWebEngineScript::MainWorld, [self](const QVariant& done) {
        if (!self)
            return;
        if (!done.toBool()) {
            self->fail(QStringLiteral("the five-page content could not be put in the page"));
            return;
        }
        self->print();
    });
}

// Subclasses call this when their printing begins, so printMs covers the time from here to the
// complete file, not the preparation of the five sheets.
void BenchRun::printStarted()
{
    m_printFrom = now();
    m_pdfPoll.start();
}

void BenchRun::watchPdf()
{
    QFile file(pdfPath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray pdf = file.readAll();
    // A file still being written lacks the end marker, so the next tick reads it again.
    if (!pdf.trimmed().endsWith("%%EOF"))
        return;
    m_printMs = (now() - m_printFrom) / 1000.0;
    m_pdfPoll.stop();
    // [^s] keeps the page tree's "/Type /Pages" out of the count.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    m_nPdfPages = int(QString::fromLatin1(pdf).count(page));
    m_step = Step::Done;
    finish();
}

// A run that failed early still gives results, with the start values for what was not reached:
// without a first page, firstPageMs is -0.001 and printMs -1.
QJsonObject BenchRun::results() const
{
    QJsonObject o;
    o.insert(QStringLiteral("firstPageMs"), m_firstPage / 1000.0);
    o.insert(QStringLiteral("changesMs"), toJson(m_changes));
    o.insert(QStringLiteral("firstChangesMs"), toJson(m_firstChanges));
    o.insert(QStringLiteral("decisionMs"), toJson(m_decisions));
    o.insert(QStringLiteral("printMs"), m_printMs);
    o.insert(QStringLiteral("pdfPages"), m_nPdfPages);
    o.insert(QStringLiteral("width"), m_dialogSize.width());
    o.insert(QStringLiteral("height"), m_dialogSize.height());
    if (!m_szError.isEmpty())
        o.insert(QStringLiteral("error"), m_szError);
    return o;
}
