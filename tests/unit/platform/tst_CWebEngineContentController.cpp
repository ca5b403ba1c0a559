#include "BrowserTestSupport.h"

#include "platform/CWebEngineContentController.h"
#include "platform/DocumentModel.h"
#include "platform/IContentController.h"

#include <memory>

namespace {

quint32 scriptsWorld(QWebEnginePage* page)
{
    return static_cast<CBrowserPage*>(page)->scriptWorld();
}

// Every script call of the content object runs window.__ktc.run or asks for the document's
// fields once; count them from now on.
void countCalls(QWebEnginePage* page)
{
    runInPage(page,
              QStringLiteral("(function () { var k = window.__ktc, run = k.run, snap = k.snapshotText; k.calls = 0;"
                             " k.run = function () { ++k.calls; return run.apply(null, arguments); };"
                             " k.snapshotText = function () { ++k.calls; return snap.apply(null, arguments); };"
                             " return true; })()"),
              scriptsWorld(page));
}

int calls(QWebEnginePage* page)
{
    return runInPage(page, QStringLiteral("window.__ktc.calls"), scriptsWorld(page)).toInt();
}

using Batch = CWebEngineContentController::Batch;

const QString kTypeNote = QStringLiteral("document.getElementsByName('note')[0].value = 'typed';");
const QString kClickLink = QStringLiteral("document.getElementsByName('link')[0].click();");

} // namespace

// Every operation of the content object on a fixture page, each row on a fresh load.
class tst_CWebEngineContentController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void gets_data();
    void gets();
    void getSelectValue_data();
    void getSelectValue();
    void sets_data();
    void sets();
    void getAfterSetReadsNewState();
    void submitFormWithUnknownNameSubmitsNothing();
    void framesAreFoundByName();
    void contentOfAnEarlierDocumentReadsEmpty();
    void pageThatDoesNotAnswerIsReadAsItLastTold();
    void readsOfABatchShareOneCall();
    void readAfterSetInABatchReadsThePage_data();
    void readAfterSetInABatchReadsThePage();
    void setsOfABatchGoTogether();
    void nextBatchSeesWhatThePageChanged();
    void titleOfThePage_data();
    void titleOfThePage();
    void documentWithoutTheScriptGetsIt();
    void decisionReadsWhatThePageSentWithTheNavigation_data();
    void decisionReadsWhatThePageSentWithTheNavigation();
    void callToThePageBeforeTheDecisionMakesItReadThePage();
    void navigationThePageCancelledLeavesNothingToReadLater();
    void passwordNeverTravelsWithTheFields();
    void setInADecisionReadsAsThePageDoes_data();
    void setInADecisionReadsAsThePageDoes();

private:
    // Connects a decision that reads the text field "note" and refuses the navigation.
    QMetaObject::Connection readNoteInDecisions(QString* seen, int* decisions);

    std::unique_ptr<FixtureCopy> m_files;
    std::unique_ptr<CWebEngineBrowserWidget> m_browser;
    std::unique_ptr<IContentController> m_content;
};

void tst_CWebEngineContentController::initTestCase()
{
    m_files = std::make_unique<FixtureCopy>();
    m_browser = std::make_unique<CWebEngineBrowserWidget>();
    m_browser->resize(800, 600);
    m_browser->show();
}

void tst_CWebEngineContentController::init()
{
    m_content.reset();
    QVERIFY(loadPage(m_browser.get(), m_files->url(QStringLiteral("content.html"))));
    m_content.reset(m_browser->getContent());
    QVERIFY(m_content);
}

void tst_CWebEngineContentController::gets_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("idx");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text field") << "getTextValue" << "KTForm" << "fname" << 0 << "Anna";
    QTest::newRow("text field, second of the name") << "getTextValue" << "" << "fname" << 1 << "Second";
    QTest::newRow("text field, index past the end") << "getTextValue" << "" << "fname" << 2 << "";
    QTest::newRow("text field, negative index") << "getTextValue" << "" << "fname" << -1 << "";
    QTest::newRow("hidden field") << "getTextValue" << "" << "secret" << 0 << "h1";
    QTest::newRow("text area") << "getTextValue" << "" << "note" << 0 << "Line";
    QTest::newRow("text of a select list") << "getTextValue" << "" << "country" << 0 << "";
    QTest::newRow("text of an anchor") << "getTextValue" << "" << "link" << 0 << "";
    QTest::newRow("text of a missing name") << "getTextValue" << "" << "nosuch" << 0 << "";
    QTest::newRow("names are case-sensitive") << "getTextValue" << "" << "FNAME" << 0 << "";
    QTest::newRow("check boxes inside the form") << "getMultiChoices" << "KTForm" << "opt" << 0 << "x";
    QTest::newRow("check boxes of the whole page") << "getMultiChoices" << "" << "opt" << 0 << "x,w,z";
    QTest::newRow("check boxes of another form") << "getMultiChoices" << "Other" << "opt" << 0 << "w";
    QTest::newRow("radio group") << "getMultiChoices" << "KTForm" << "ctype" << 0 << "c";
    QTest::newRow("choices of a missing name") << "getMultiChoices" << "KTForm" << "nosuch" << 0 << "";
    QTest::newRow("empty division") << "getDivContent" << "" << "emptydiv" << 0 << "";
    QTest::newRow("division with text") << "getDivContent" << "" << "textdiv" << 0 << "Just text";
    QTest::newRow("division with markup") << "getDivContent" << "" << "htmldiv" << 0 << "<b>bold</b>";
    QTest::newRow("missing division") << "getDivContent" << "" << "nosuch" << 0 << "";
    QTest::newRow("title") << "getPageTitle" << "" << "" << 0 << "Content fixture";
    QTest::newRow("element by name") << "findElementbyName" << "" << "fname" << 0 << "true";
    QTest::newRow("element by a name it lacks") << "findElementbyName" << "" << "nosuch" << 0 << "false";
    QTest::newRow("an id is not a name") << "findElementbyName" << "" << "textdiv" << 0 << "false";
    QTest::newRow("frame on a page without frames") << "getFrameContent" << "" << "inner" << 0 << "null";
}

void tst_CWebEngineContentController::gets()
{
    QFETCH(QString, op);
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(int, idx);
    QFETCH(QString, expected);

    auto read = [&] {
        QString actual;
        if (op == QLatin1String("getTextValue")) {
            actual = m_content->getTextValue(form, name, idx);
        } else if (op == QLatin1String("getMultiChoices")) {
            actual = m_content->getMultiChoices(form, name, idx);
        } else if (op == QLatin1String("getDivContent")) {
            actual = m_content->getDivContent(name, idx);
        } else if (op == QLatin1String("getPageTitle")) {
            m_content->getPageTitle(actual);
        } else if (op == QLatin1String("findElementbyName")) {
            actual = m_content->findElementbyName(name) ? QStringLiteral("true") : QStringLiteral("false");
        } else if (op == QLatin1String("getFrameContent")) {
            std::unique_ptr<IContentController> frame(m_content->getFrameContent(name));
            actual = frame ? QStringLiteral("object") : QStringLiteral("null");
        }
        return actual;
    };
    QCOMPARE(read(), expected);
    Batch batch;
    QCOMPARE(read(), expected);
}

void tst_CWebEngineContentController::getSelectValue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("texts");
    QTest::addColumn<int>("index");

    QTest::newRow("single choice, label as written") << "country" << "US" << "United &amp; States" << 1;
    QTest::newRow("second and fourth selected") << "multi" << "b,d" << "B,D" << 1;
    QTest::newRow("nothing selected") << "empty" << "" << "" << -1;
    QTest::newRow("always the first list of the name") << "pair" << "q" << "Q" << 1;
    QTest::newRow("missing list leaves the index") << "nosuch" << "" << "" << 42;
    QTest::newRow("only options that are the list's own children") << "grouped" << "d2" << "D2" << 2;
}

void tst_CWebEngineContentController::getSelectValue()
{
    QFETCH(QString, name);
    QFETCH(QString, values);
    QFETCH(QString, texts);
    QFETCH(int, index);

    for (const bool inBatch : {false, true}) {
        std::unique_ptr<Batch> batch(inBatch ? new Batch : nullptr);
        QString text = QStringLiteral("stale");
        long position = 42;
        QCOMPARE(m_content->getSelectValue(QStringLiteral("KTForm"), name, text, &position), values);
        QCOMPARE(text, texts);
        QCOMPARE(position, long(index));
    }
}

void tst_CWebEngineContentController::sets_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("idx");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("expected");

    const QString tricky = QStringLiteral("a\"b'c\\d</script>\n\u2028Zo\u00eb ${x} `");
    const QString fnames = QStringLiteral("Array.from(document.getElementsByName('fname')).map(e => e.value).join('|')");
    const QString selected = QStringLiteral(
        "Array.from(document.getElementsByName('%1')[0].options).filter(o => o.selected).map(o => o.value).join(',')");
    const QString checked = QStringLiteral(
        "Array.from(document.getElementsByName('opt')).filter(e => e.checked).map(e => e.value).join(',')");

    QTest::newRow("text field by index") << "setTextValue" << "" << "fname" << "Zoë" << 1 << fnames << "Anna|Zoë";
    QTest::newRow("text crosses unchanged") << "setTextValue" << "" << "note" << tricky << 0
                                            << "document.getElementsByName('note')[0].value" << tricky;
    QTest::newRow("text of a missing name") << "setTextValue" << "" << "nosuch" << "x" << 0 << fnames << "Anna|Second";
    QTest::newRow("text into a select list") << "setTextValue" << "" << "country" << "DE" << 0
                                             << selected.arg("country") << "US";
    QTest::newRow("select: every contained value, multiple") << "setSelectValue" << "" << "nums" << "10" << 0
                                                             << selected.arg("nums") << "1,10";
    QTest::newRow("select: last match wins, single") << "setSelectValue" << "" << "single" << "US" << 0
                                                     << selected.arg("single") << "S";
    QTest::newRow("select: the list at the index") << "setSelectValue" << "" << "pair" << "p" << 1
                                                   << "Array.from(document.getElementsByName('pair')).map(s => s.value).join(',')"
                                                   << "q,p";
    QTest::newRow("select: no match changes nothing") << "setSelectValue" << "" << "single" << "Q" << 0
                                                      << selected.arg("single") << "X";
    QTest::newRow("select: empty option value never matches") << "setSelectValue" << "" << "country" << "" << 0
                                                              << selected.arg("country") << "US";
    QTest::newRow("choices: unchecks the others, form only") << "setMultiChoices" << "KTForm" << "opt" << "y" << 0
                                                             << checked << "y,w,z";
    QTest::newRow("choices: whole page") << "setMultiChoices" << "" << "opt" << "zx" << 0 << checked << "x,z";
    QTest::newRow("choices: empty value is unchecked") << "setMultiChoices" << "" << "blank" << "anything" << 0
                                                       << "document.getElementsByName('blank')[0].checked" << "false";
    QTest::newRow("division markup") << "setDivContent" << "" << "textdiv" << "<i>new</i>" << 0
                                     << "document.getElementById('textdiv').innerHTML" << "<i>new</i>";
    QTest::newRow("missing division") << "setDivContent" << "" << "nosuch" << "<i>new</i>" << 0
                                      << "String(document.body.innerHTML.indexOf('<i>new</i>'))" << "-1";
    QTest::newRow("anchor target, first of two") << "setAnchorHref" << "" << "link" << "next.html" << 0
                                                 << "Array.from(document.getElementsByName('link')).map(e => "
                                                    "e.getAttribute('href') + ' ' + e.getAttribute('target')).join('|')"
                                                 << "next.html _self|b.html null";
    QTest::newRow("anchor content") << "setAnchorContent" << "" << "link" << "<b>Go</b>" << 0
                                    << "document.getElementsByName('link')[0].innerHTML + '|' + "
                                       "document.getElementsByName('link')[1].innerHTML"
                                    << "<b>Go</b>|Second";
    QTest::newRow("style replaced whole") << "setStyle" << "KTForm" << "styled" << "font-weight: bold" << 0
                                          << "document.getElementById('styled').getAttribute('style')"
                                          << "font-weight: bold;";
}

void tst_CWebEngineContentController::sets()
{
    QFETCH(QString, op);
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(int, idx);
    QFETCH(QString, check);
    QFETCH(QString, expected);

    if (op == QLatin1String("setTextValue"))
        m_content->setTextValue(form, name, value, idx);
    else if (op == QLatin1String("setSelectValue"))
        m_content->setSelectValue(form, name, value, idx);
    else if (op == QLatin1String("setMultiChoices"))
        m_content->setMultiChoices(form, name, value, idx);
    else if (op == QLatin1String("setDivContent"))
        m_content->setDivContent(name, value, idx);
    else if (op == QLatin1String("setAnchorHref"))
        m_content->setAnchorHref(form, name, value);
    else if (op == QLatin1String("setAnchorContent"))
        m_content->setAnchorContent(form, name, value);
    else if (op == QLatin1String("setStyle"))
        m_content->setStyle(form, name, value);
    QCOMPARE(runInPage(m_browser->page(), check).toString(), expected);
}

void tst_CWebEngineContentController::getAfterSetReadsNewState()
{
    m_content->setTextValue(QString(), QStringLiteral("fname"), QStringLiteral("Neu"), 0);
    QCOMPARE(m_content->getTextValue(QString(), QStringLiteral("fname"), 0), QStringLiteral("Neu"));
    m_content->setDivContent(QStringLiteral("emptydiv"), QStringLiteral("now full"), 0);
    QCOMPARE(m_content->getDivContent(QStringLiteral("emptydiv"), 0), QStringLiteral("now full"));
    QVERIFY(m_content->getPageSource().contains(QStringLiteral("now full")));
    QVERIFY(m_content->getPageSource().startsWith(QStringLiteral("<html>")));
}

void tst_CWebEngineContentController::submitFormWithUnknownNameSubmitsNothing()
{
    auto decisions = std::make_shared<QStringList>();
    QObject receiver;
    connect(m_browser.get(), &CBrowserWidget::sigBeforeNavigate2, &receiver, [decisions](QString url, bool& cancel) {
        decisions->append(url);
        cancel = true;
    });
    QVERIFY(!m_content->submitForm(QStringLiteral("NoSuchForm")));
    QVERIFY(m_content->submitForm(QStringLiteral("KTForm")));
    QTRY_COMPARE(decisions->size(), 1);
    QVERIFY(decisions->constFirst().contains(QStringLiteral("content.html?fname=Anna")));
}

void tst_CWebEngineContentController::framesAreFoundByName()
{
    QVERIFY(loadPage(m_browser.get(), m_files->url(QStringLiteral("frames.html"))));
    m_content.reset(m_browser->getContent());
    QTRY_COMPARE(runInPage(m_browser->page(), "window.frames[0].document.readyState").toString(),
                 QStringLiteral("complete"));
    std::unique_ptr<IContentController> frame(m_content->getFrameContent(QStringLiteral("inner")));
    QVERIFY(frame);
    QCOMPARE(frame->getTextValue(QString(), QStringLiteral("fname"), 0), QStringLiteral("In the frame"));
    QCOMPARE(m_content->getTextValue(QString(), QStringLiteral("fname"), 0), QString());
    QVERIFY(!m_content->getFrameContent(QStringLiteral("nosuch")));
}

void tst_CWebEngineContentController::contentOfAnEarlierDocumentReadsEmpty()
{
    QVERIFY(loadPage(m_browser.get(), m_files->url(QStringLiteral("content.html"))));
    QCOMPARE(m_content->getTextValue(QString(), QStringLiteral("fname"), 0), QString());
    m_content->setTextValue(QString(), QStringLiteral("fname"), QStringLiteral("lost"), 0);
    QCOMPARE(runInPage(m_browser->page(), "document.getElementsByName('fname')[0].value").toString(),
             QStringLiteral("Anna"));
}

void tst_CWebEngineContentController::pageThatDoesNotAnswerIsReadAsItLastTold()
{
    CBrowserPage::setAnswerTimeout(300);
    bool busyLoopEnded = false;
    m_browser->page()->runJavaScript(QStringLiteral("var t = Date.now() + 2500; while (Date.now() < t) {} true"),
                                     QWebEngineScript::MainWorld, [&busyLoopEnded](const QVariant&) { busyLoopEnded = true; });
    // The page told its fields at its load end; a read it cannot answer now gets those.
    QCOMPARE(m_content->getTextValue(QString(), QStringLiteral("fname"), 0), QStringLiteral("Anna"));
    QVERIFY(!busyLoopEnded);
    CBrowserPage::setAnswerTimeout(10000);
    QTRY_VERIFY_WITH_TIMEOUT(busyLoopEnded, 15000);
    QCOMPARE(m_content->getTextValue(QString(), QStringLiteral("fname"), 0), QStringLiteral("Anna"));
}

void tst_CWebEngineContentController::readsOfABatchShareOneCall()
{
    countCalls(m_browser->page());
    {
        Batch batch;
        QCOMPARE(m_content->getTextValue(QString(), QStringLiteral("fname"), 1), QStringLiteral("Second"));
        QCOMPARE(m_content->getTextValue(QString(), QStringLiteral("secret"), 0), QStringLiteral("h1"));
        QString text;
        long position = -2;
        QCOMPARE(m_content->getSelectValue(QString(), QStringLiteral("multi"), text, &position), QStringLiteral("b,d"));
        QCOMPARE(m_content->getMultiChoices(QStringLiteral("KTForm"), QStringLiteral("opt"), 0), QStringLiteral("x"));
        QVERIFY(m_content->findElementbyName(QStringLiteral("link")));
        QVERIFY(!m_content->findElementbyName(QStringLiteral("nosuch")));
    }
    QCOMPARE(calls(m_browser->page()), 1);
}

void tst_CWebEngineContentController::readAfterSetInABatchReadsThePage_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // The text area keeps its line breaks as LF: what is read is the page's, not what was set.
    QTest::newRow("text area") << "TextValue" << "" << "note" << "a\r\nb" << "Line" << "a\nb";
    QTest::newRow("select list") << "SelectValue" << "" << "single" << "U" << "X" << "U";
    QTest::newRow("check boxes") << "MultiChoices" << "" << "opt" << "yz" << "x,w,z" << "y,z";
}

void tst_CWebEngineContentController::readAfterSetInABatchReadsThePage()
{
    QFETCH(QString, op);
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, before);
    QFETCH(QString, after);

    auto read = [&] {
        QString text;
        long position = -1;
        if (op == QLatin1String("TextValue"))
            return m_content->getTextValue(form, name, 0);
        if (op == QLatin1String("SelectValue"))
            return m_content->getSelectValue(form, name, text, &position);
        return m_content->getMultiChoices(form, name, 0);
    };
    Batch batch;
    QCOMPARE(read(), before);
    if (op == QLatin1String("TextValue"))
        m_content->setTextValue(form, name, value, 0);
    else if (op == QLatin1String("SelectValue"))
        m_content->setSelectValue(form, name, value, 0);
    else
        m_content->setMultiChoices(form, name, value, 0);
    QCOMPARE(read(), after);
}

void tst_CWebEngineContentController::setsOfABatchGoTogether()
{
    const QString fnames = QStringLiteral("Array.from(document.getElementsByName('fname')).map(e => e.value).join('|')");
    countCalls(m_browser->page());
    {
        Batch batch;
        m_content->setTextValue(QString(), QStringLiteral("fname"), QStringLiteral("first"), 0);
        m_content->setTextValue(QString(), QStringLiteral("fname"), QStringLiteral("B"), 1);
        m_content->setSelectValue(QString(), QStringLiteral("nums"), QStringLiteral("2"), 0);
        m_content->setMultiChoices(QString(), QStringLiteral("opt"), QStringLiteral("y"), 0);
        m_content->setTextValue(QString(), QStringLiteral("fname"), QStringLiteral("A"), 0);
    }
    QCOMPARE(calls(m_browser->page()), 1);
    QCOMPARE(runInPage(m_browser->page(), fnames).toString(), QStringLiteral("A|B"));
    QCOMPARE(runInPage(m_browser->page(), QStringLiteral("Array.from(document.getElementsByName('nums')[0].options)"
                                                         ".filter(o => o.selected).map(o => o.value).join(',')"))
                 .toString(),
             QStringLiteral("2"));
    QCOMPARE(runInPage(m_browser->page(), QStringLiteral("Array.from(document.getElementsByName('opt'))"
                                                         ".filter(e => e.checked).map(e => e.value).join(',')"))
                 .toString(),
             QStringLiteral("y"));
}

void tst_CWebEngineContentController::nextBatchSeesWhatThePageChanged()
{
    const QString fname = QStringLiteral("fname");
    {
        Batch batch;
        QCOMPARE(m_content->getTextValue(QString(), fname, 0), QStringLiteral("Anna"));
        runInPage(m_browser->page(), QStringLiteral("document.getElementsByName('fname')[0].value = 'Typed'"));
        // One event reads one state of the page.
        QCOMPARE(m_content->getTextValue(QString(), fname, 0), QStringLiteral("Anna"));
    }
    {
        Batch batch;
        QCOMPARE(m_content->getTextValue(QString(), fname, 0), QStringLiteral("Typed"));
        runInPage(m_browser->page(), QStringLiteral("document.getElementsByName('fname')[0].value = 'Again'"));
    }
    std::unique_ptr<IContentController> next(m_browser->getContent());
    Batch batch;
    QCOMPARE(next->getTextValue(QString(), fname, 0), QStringLiteral("Again"));
    QCOMPARE(m_content->getTextValue(QString(), fname, 0), QStringLiteral("Again"));
}

void tst_CWebEngineContentController::titleOfThePage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("scriptCalls");

    QTest::newRow("titled page") << "content.html" << "Content fixture" << 1;
    QTest::newRow("page without a title") << "untitled.html" << "" << 1;
}

void tst_CWebEngineContentController::titleOfThePage()
{
    QFETCH(QString, page);
    QFETCH(QString, title);
    QFETCH(int, scriptCalls);

    QVERIFY(loadPage(m_browser.get(), m_files->url(page)));
    m_content.reset(m_browser->getContent());
    countCalls(m_browser->page());
    QString read = QStringLiteral("stale");
    m_content->getPageTitle(read);
    QCOMPARE(read, title);
    QCOMPARE(calls(m_browser->page()), scriptCalls);
}

void tst_CWebEngineContentController::documentWithoutTheScriptGetsIt()
{
    QVERIFY(runInPage(m_browser->page(), QStringLiteral("delete window.__ktc; window.__ktc === undefined"),
                      scriptsWorld(m_browser->page())).toBool());
    m_content.reset(m_browser->getContent());
    QCOMPARE(m_content->getTextValue(QString(), QStringLiteral("fname"), 0), QStringLiteral("Anna"));
    QVERIFY(runInPage(m_browser->page(), QStringLiteral("typeof window.__ktc.run === 'function'"),
                      scriptsWorld(m_browser->page())).toBool());
}


QMetaObject::Connection tst_CWebEngineContentController::readNoteInDecisions(QString* seen, int* decisions)
{
    return connect(
        m_browser.get(), &CBrowserWidget::sigBeforeNavigate2, this,
        [this, seen, decisions](QString, bool& cancel) {
            *seen = m_content->getTextValue(QString(), QStringLiteral("note"), 0);
            ++*decisions;
            cancel = true;
        },
        Qt::DirectConnection);
}

void tst_CWebEngineContentController::decisionReadsWhatThePageSentWithTheNavigation_data()
{
    QTest::addColumn<QString>("navigation");
    QTest::newRow("link") << kClickLink;
    QTest::newRow("script") << QStringLiteral("location.href = 'b.html';");
    QTest::newRow("form post")
        << QStringLiteral("var f = document.createElement('form'); f.method = 'post'; f.action = 'posted.html';"
                          " document.body.appendChild(f); f.submit();");
}

void tst_CWebEngineContentController::decisionReadsWhatThePageSentWithTheNavigation()
{
    QFETCH(QString, navigation);
    QString seen;
    int decisions = 0;
    const QMetaObject::Connection decision = readNoteInDecisions(&seen, &decisions);
    countCalls(m_browser->page());
    runInPage(m_browser->page(), kTypeNote + navigation);
    QTRY_COMPARE(decisions, 1);
    disconnect(decision);
    QCOMPARE(seen, QStringLiteral("typed"));
    QCOMPARE(calls(m_browser->page()), 0);
}

void tst_CWebEngineContentController::callToThePageBeforeTheDecisionMakesItReadThePage()
{
    auto* page = qobject_cast<CBrowserPage*>(m_browser->page());
    QVERIFY(page);
    QString seen;
    int decisions = 0;
    const QMetaObject::Connection decision = readNoteInDecisions(&seen, &decisions);
    auto busy = std::make_unique<CBrowserPage::BusyGuard>(page);
    runInPage(page, kTypeNote + kClickLink);
    // The navigation waits for its decision behind the busy page; the wizard writes meanwhile.
    QTest::qWait(300);
    QCOMPARE(decisions, 0);
    m_content->setTextValue(QString(), QStringLiteral("note"), QStringLiteral("written"), 0);
    busy.reset();
    QTRY_COMPARE(decisions, 1);
    disconnect(decision);
    QCOMPARE(seen, QStringLiteral("written"));
}

void tst_CWebEngineContentController::navigationThePageCancelledLeavesNothingToReadLater()
{
    QString seen;
    int decisions = 0;
    const QMetaObject::Connection decision = readNoteInDecisions(&seen, &decisions);
    // The page's own listener cancels the first navigation after the browser's script saw it.
    runInPage(m_browser->page(),
              QStringLiteral("navigation.addEventListener('navigate', function (e) {"
                             " if (!window.cancelledOnce) { window.cancelledOnce = true; e.preventDefault(); } });")
                  + kTypeNote + kClickLink);
    QTest::qWait(300);
    QCOMPARE(decisions, 0);
    runInPage(m_browser->page(), QStringLiteral("document.getElementsByName('note')[0].value = 'later';"));
    m_browser->navigate(m_files->url(QStringLiteral("a.html")).toString(QUrl::FullyEncoded));
    QTRY_COMPARE(decisions, 1);
    disconnect(decision);
    QCOMPARE(seen, QStringLiteral("later"));
}

void tst_CWebEngineContentController::passwordNeverTravelsWithTheFields()
{
    QString seen;
    int decisions = 0;
    const QMetaObject::Connection decision = readNoteInDecisions(&seen, &decisions);
    countCalls(m_browser->page());
    runInPage(m_browser->page(),
              QStringLiteral("var p = document.createElement('input'); p.type = 'Password'; p.name = 'pw';"
                             " p.value = 'hunter2'; document.forms.KTForm.appendChild(p);")
                  + kTypeNote + kClickLink);
    QTRY_COMPARE(decisions, 1);
    disconnect(decision);
    QCOMPARE(seen, QStringLiteral("typed"));
    QCOMPARE(calls(m_browser->page()), 0);
    auto* page = qobject_cast<CBrowserPage*>(m_browser->page());
    const DocumentModel* sent = page->model(page->mainDocument());
    QVERIFY(sent);
    QVERIFY(sent->element(QStringLiteral("pw"), 0));
    QVERIFY(sent->element(QStringLiteral("pw"), 0)->isPassword);
    QCOMPARE(sent->element(QStringLiteral("pw"), 0)->value, QString());
}

void tst_CWebEngineContentController::setInADecisionReadsAsThePageDoes_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("idx");

    QTest::newRow("text field by index") << "TextValue" << "" << "fname" << "Zo\u00eb" << 1;
    QTest::newRow("line breaks of a text field") << "TextValue" << "" << "fname" << "a\r\nb\nc" << 0;
    QTest::newRow("line breaks of a text area") << "TextValue" << "" << "note" << "a\r\nb\rc" << 0;
    QTest::newRow("hidden field keeps its line breaks") << "TextValue" << "" << "secret" << "a\r\nb" << 0;
    QTest::newRow("text into a select list") << "TextValue" << "" << "country" << "DE" << 0;
    QTest::newRow("single list, last match wins") << "SelectValue" << "" << "single" << "US" << 0;
    QTest::newRow("single list, no match") << "SelectValue" << "" << "single" << "Q" << 0;
    QTest::newRow("multiple list adds") << "SelectValue" << "" << "nums" << "10" << 0;
    QTest::newRow("multiple list keeps what was chosen") << "SelectValue" << "" << "multi" << "c" << 0;
    QTest::newRow("second list of a name") << "SelectValue" << "" << "pair" << "p" << 1;
    QTest::newRow("check boxes of the form") << "MultiChoices" << "KTForm" << "opt" << "y" << 0;
    QTest::newRow("check boxes of the page") << "MultiChoices" << "" << "opt" << "zx" << 0;
    QTest::newRow("radio group") << "MultiChoices" << "KTForm" << "ctype" << "b" << 0;
    QTest::newRow("radio group, both match: the last stays") << "MultiChoices" << "KTForm" << "ctype" << "cb" << 0;
    QTest::newRow("division") << "DivContent" << "" << "emptydiv" << "<i>new</i>" << 0;
}

// Inside the engine's callback the page cannot be asked: what a decision reads after its own set
// comes from the library's copy, and must be what the page itself then holds.
void tst_CWebEngineContentController::setInADecisionReadsAsThePageDoes()
{
    QFETCH(QString, op);
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(int, idx);

    const auto read = [&](IContentController* content) {
        QString text;
        long position = -5;
        if (op == QLatin1String("TextValue"))
            return content->getTextValue(form, name, idx);
        if (op == QLatin1String("SelectValue")) {
            const QString values = content->getSelectValue(form, name, text, &position);
            // The second list of a name is read through its own check below.
            return values + QLatin1Char('|') + text + QLatin1Char('|') + QString::number(position);
        }
        if (op == QLatin1String("MultiChoices"))
            return content->getMultiChoices(form, name, 0);
        return content->getDivContent(name, 0);
    };
    QString inDecision;
    int decisions = 0;
    const QMetaObject::Connection decision = connect(
        m_browser.get(), &CBrowserWidget::sigBeforeNavigate2, this,
        [&](QString, bool& cancel) {
            QVERIFY(m_browser->page()->inNavigationCallback());
            if (op == QLatin1String("TextValue"))
                m_content->setTextValue(form, name, value, idx);
            else if (op == QLatin1String("SelectValue"))
                m_content->setSelectValue(form, name, value, idx);
            else if (op == QLatin1String("MultiChoices"))
                m_content->setMultiChoices(form, name, value, idx);
            else
                m_content->setDivContent(name, value, idx);
            inDecision = read(m_content.get());
            ++decisions;
            cancel = true;
        },
        Qt::DirectConnection);
    runInPage(m_browser->page(), kClickLink);
    QTRY_COMPARE(decisions, 1);
    disconnect(decision);
    std::unique_ptr<IContentController> after(m_browser->getContent());
    QCOMPARE(inDecision, read(after.get()));
    if (name == QLatin1String("pair")) {
        QCOMPARE(runInPage(m_browser->page(), QStringLiteral("document.getElementsByName('pair')[1].value")).toString(),
                 QStringLiteral("p"));
    }
}

KT_BROWSER_TEST_MAIN(tst_CWebEngineContentController)
#include "tst_CWebEngineContentController.moc"
