/*
 * Runs the whole wizard through a WizardDriver and checks what a host program gets from it: the
 * return code, the message boxes, the saved registration data and the posts that reach a local
 * server. A test first prepares an E2ECase, with its record, folders, stored data and often a
 * server, because the wizard reads these when it runs. It then calls d.run() with a callback that
 * acts as the user and waits for the window to close. Checks on the outcome follow after d.run()
 * has returned. In the callbacks, values that a click may change, such as the load count or the
 * clock, are taken before the click.
 */
#include "E2ECase.h"
#include "E2EMain.h"
#include "WizardDriver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSettings>
#include <QUrlQuery>
#include <QStandardPaths>

using Entry = WizardDriver::Entry;

namespace {
const QString kCaption = QStringLiteral("Norvex Licensing");
// Begins with kCaption, so a check for this longer prefix can't be met by the plain caption of a
// voluntary run.
const QString kRegCaption = QStringLiteral("Norvex Licensing - Product Registration");
// The question asked on cancel depends on the entry point: this one for a voluntary run, the next
// one for a registration-only run.
const QString kAskVoluntary = QStringLiteral("Activation has not been completed. Are you sure you wish to cancel?");
const QString kAskRegistration = QStringLiteral("Registration has not been completed. Are you sure you wish to cancel?");
}

// Qt Test runs each private slot as a test, and globalLinks once per row of globalLinks_data. Each
// test builds its own E2ECase, so stored data and server logs are not passed on between tests.
class tst_WizardRun : public QObject
{
    Q_OBJECT

private slots:
    void voluntaryShowsStartPage();
    void registrationOnlyShowsTransferPage();
    void missingStartPage();
    void globalLinks_data();
    void globalLinks();
    void displayOnlyPageHasItsHandler();
    void regDataPathThatIsAFileIsNotUsed();
    void awkwardFolderNamesStillWork();
    void onlinePostCarriesHiddenForm();
    void closedServerPortGoesToProcessingError();
    void offlineGoesToConnectPage();
    void timeoutGoesToTimeoutPage();
    void twoRunsInOneProcess();
    void scriptVariablesHoldHostileValues();
    void hiddenFormCarriesHostileValues();
};

// Follows the plain voluntary run up to a confirmed cancel, which returns 3 after one warning.
void tst_WizardRun::voluntaryShowsStartPage()
{
    E2ECase c;
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html")), qPrintable(d.describe()));
        QCOMPARE(d.windowTitle(), kCaption);
        // The page fills elements marked data-kt-var from its script variables, so this shows that
        // the record's product name got as far as the visible page.
        QCOMPARE(d.js(QStringLiteral("document.querySelector('[data-kt-var=product]').textContent")).toString(),
                 c.record().productName());
        // The answer is set up before the click, because the click opens the question and the
        // wizard waits there for a reply.
        d.answerNextMessageBox(QMessageBox::Yes);
        QVERIFY(d.click(QStringLiteral("ktcancel")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 3);
    QCOMPARE(d.messageBoxes().size(), 1);
    QCOMPARE(d.messageBoxes().at(0).text, kAskVoluntary);
    QCOMPARE(d.messageBoxes().at(0).title, kCaption);
    QCOMPARE(d.messageBoxes().at(0).icon, QMessageBox::Warning);
}

void tst_WizardRun::registrationOnlyShowsTransferPage()
{
    // The transfer page posts at once; a server that never answers keeps it on screen.
    E2ECase c(E2ECase::Network::Online);
    // TimeOut 60 keeps the wizard's own timeout away while the checks run. With a value of 1, as
    // in timeoutGoesToTimeoutPage, the timeout page would take the place of this one after about a
    // second.
    QVERIFY(c.startServer(QStringLiteral("hang"), {{QStringLiteral("TimeOut"), QStringLiteral("60")}}));
    WizardDriver d;
    const int rc = d.run(Entry::RegistrationOnly, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTConnectTransfer.html")), qPrintable(d.describe()));
        QVERIFY2(d.windowTitle().startsWith(kRegCaption), qPrintable(d.windowTitle()));
        // The page is checked again once the post has arrived, which shows that it stays up while
        // the answer is outstanding. No click was needed to send the post.
        QVERIFY(d.waitFor([&] { return c.server().posts().size() == 1; }));
        QCOMPARE(d.page(), QStringLiteral("KTConnectTransfer.html"));
        d.closeWindow();
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 3);
}

// The start page is deleted before the run, so the wizard has nothing to show. It reports the path
// in one critical message box, opens no dialog and returns 1; the callback is empty because there
// is no page to act on.
void tst_WizardRun::missingStartPage()
{
    E2ECase c;
    const QString start = c.fixture().webdepot() + QStringLiteral("/KTRegVol.html");
    QVERIFY(QFile::remove(start));
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), {});
    QCOMPARE(rc, 1);
    QVERIFY(!d.dialogWasShown());
    QCOMPARE(d.messageBoxes().size(), 1);
    // The path follows the colon without a space and uses the platform's separators.
    QCOMPARE(d.messageBoxes().at(0).text, QStringLiteral("File not found:") + QDir::toNativeSeparators(start));
    QCOMPARE(d.messageBoxes().at(0).icon, QMessageBox::Critical);
}

// A row gives the entry point, what to store in the data file, the page expected first, one
// action, the answer to a message box, the text of that box and the return code. An action is
// "click:" with an element id, "link:" or "framelink:" with a page name, or "close". NoButton
// together with an empty question means that no message box may appear.
void tst_WizardRun::globalLinks_data()
{
    QTest::addColumn<bool>("registrationOnly");
    QTest::addColumn<QString>("displayOnly");
    QTest::addColumn<QString>("errorNum");
    QTest::addColumn<QString>("firstPage");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("expected");

    const QString vol = QStringLiteral("KTRegVol.html");
    const int none = int(QMessageBox::NoButton);
    QTest::newRow("quit") << false << "" << "" << vol << "link:KTQuit.html" << none << "" << 0;
    // The names of the wizard's special links are matched without regard to case.
    QTest::newRow("quit in other case") << false << "" << "" << vol << "link:ktquit.html" << none << "" << 0;
    // A stored error number changes what Quit returns: 10 gives 4 and 12 gives 1, while 11 gives
    // the usual 0. The row for 11 shows that the rule is not a range from 10 to 12.
    QTest::newRow("quit after error 10") << false << "" << "10" << vol << "link:KTQuit.html" << none << "" << 4;
    QTest::newRow("quit after error 12") << false << "" << "12" << vol << "link:KTQuit.html" << none << "" << 1;
    QTest::newRow("quit after error 11") << false << "" << "11" << vol << "link:KTQuit.html" << none << "" << 0;
    QTest::newRow("cancel yes") << false << "" << "" << vol << "click:ktcancel" << int(QMessageBox::Yes)
                                << kAskVoluntary << 3;
    // After No the wizard stays open, so the test ends the run with a Quit link. The expected 0
    // comes from that Quit and not from the cancel.
    QTest::newRow("cancel no, then quit") << false << "" << "" << vol << "click:ktcancel" << int(QMessageBox::No)
                                          << kAskVoluntary << 0;
    QTest::newRow("failure") << false << "" << "" << vol << "link:KTFailure.html" << none << "" << 1;
    // The special links work from inside a frame as well and give the same codes as in the main
    // page: 0 for quit, 1 for failure and 3 for a confirmed cancel.
    QTest::newRow("quit in a frame") << false << "" << "" << vol << "framelink:KTQuit.html" << none << "" << 0;
    QTest::newRow("failure in a frame") << false << "" << "" << vol << "framelink:KTFailure.html" << none << "" << 1;
    QTest::newRow("cancel in a frame, yes") << false << "" << "" << vol << "framelink:KTCancel.html"
                                            << int(QMessageBox::Yes) << kAskVoluntary << 3;
    // This row and the next two leave the wizard without a question, yet return 3 just like a
    // confirmed cancel.
    QTest::newRow("run now") << false << "" << "" << vol << "click:ktrunnow" << none << "" << 3;
    QTest::newRow("cancel without asking") << false << "" << "" << vol << "link:KTcancelWithoutAsking.html" << none
                                           << "" << 3;
    QTest::newRow("back from voluntary start") << false << "" << "" << vol << "click:ktlater" << none << "" << 3;
    // Closing the window asks nothing, and its code depends on the page on screen: 3 on the start
    // and country pages, 0 on the end page and 1 on the processing error page.
    QTest::newRow("close on start page") << false << "" << "" << vol << "close" << none << "" << 3;
    QTest::newRow("close on end page") << false << "KTAuthConfirmed.html" << "" << "KTAuthConfirmed.html"
                                       << "close" << none << "" << 0;
    QTest::newRow("close on processing error") << false << "KTProcessingError.html" << "" << "KTProcessingError.html"
                                               << "close" << none << "" << 1;
    QTest::newRow("close on country page") << false << "KTCountryPage.html" << "" << "KTCountryPage.html"
                                           << "close" << none << "" << 3;
    // Going back from the first registration page returns 2, so the host can tell it from a
    // cancel. On the voluntary start page the same kind of step, ktlater, returns 3.
    QTest::newRow("back from registration start") << false << "KTBeginReg.html" << "" << "KTBeginReg.html"
                                                  << "click:ktback" << none << "" << 2;
    QTest::newRow("back from connect page") << true << "KTConnect.html" << "" << "KTConnect.html" << "click:ktback"
                                            << none << "" << 2;
    QTest::newRow("registration-only cancel yes") << true << "KTConnect.html" << "" << "KTConnect.html"
                                                  << "click:ktcancel" << int(QMessageBox::Yes) << kAskRegistration << 3;
}

// Runs one row: stores its keys, starts the wizard, carries out the action and compares the return
// code and the message boxes.
void tst_WizardRun::globalLinks()
{
    QFETCH(bool, registrationOnly);
    QFETCH(QString, displayOnly);
    QFETCH(QString, errorNum);
    QFETCH(QString, firstPage);
    QFETCH(QString, action);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(int, expected);

    E2ECase c;
    QMap<QString, QString> keys;
    if (!displayOnly.isEmpty())
        keys.insert(QStringLiteral("displaythispageonly"), displayOnly);
    if (!errorNum.isEmpty())
        keys.insert(QStringLiteral("errorNum"), errorNum);
    // With no keys in the row, no data file is written and the wizard opens its normal start page.
    if (!keys.isEmpty())
        c.fixture().writeRegData(c.record(), keys);

    WizardDriver d;
    const int rc = d.run(registrationOnly ? Entry::RegistrationOnly : Entry::Voluntary, c.record().get(),
                         [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(firstPage), qPrintable(d.describe()));
        // Has to come before the action, since the action is what opens the message box.
        if (answer != int(QMessageBox::NoButton))
            d.answerNextMessageBox(QMessageBox::StandardButton(answer));
        // The prefix chooses the step and mid() cuts it off: 6 characters for "click:", 10 for
        // "framelink:" and 5 for "link:", so "click:ktback" clicks "ktback". The frame case adds
        // an iframe holding a single link and clicks it once the frame has loaded. A srcdoc frame
        // resolves relative links against the page around it, so the link points into the wizard's
        // own folder.
        if (action == QLatin1String("close"))
            d.closeWindow();
        else if (action.startsWith(QLatin1String("click:")))
            QVERIFY(d.click(action.mid(6)));
        else if (action.startsWith(QLatin1String("framelink:")))
            QVERIFY(d.js(QStringLiteral("(function () { var f = document.createElement('iframe');"
                                        " f.srcdoc = '<a id=\"x\" href=\"%1\">x</a>';"
                                        " f.onload = function () { f.contentDocument.getElementById('x').click(); };"
                                        " document.body.appendChild(f); return true; })()")
                             .arg(action.mid(10)))
                        .toBool());
        else
            QVERIFY(d.followLink(action.mid(5)));
        // After No, the box must have been shown, the window must stay open for a while and the
        // page must not change. Only then does the test quit, because the run would not end by
        // itself.
        if (answer == int(QMessageBox::No)) {
            QVERIFY(d.waitForMessageBox(1));
            QVERIFY(!d.waitForClosed(1500));
            QCOMPARE(d.page(), firstPage);
            QVERIFY(d.followLink(QStringLiteral("KTQuit.html")));
        }
        QVERIFY2(d.waitForClosed(), qPrintable(d.describe()));
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, expected);
    if (question.isEmpty()) {
        QVERIFY(d.messageBoxes().isEmpty());
    } else {
        // Exactly one box, also in the "cancel no, then quit" row: the Quit that follows asks
        // nothing more.
        QCOMPARE(d.messageBoxes().size(), 1);
        QCOMPARE(d.messageBoxes().at(0).text, question);
        QCOMPARE(d.messageBoxes().at(0).icon, QMessageBox::Warning);
    }
}

void tst_WizardRun::displayOnlyPageHasItsHandler()
{
    // The confirmation page's handler saves the registration data file on every load.
    E2ECase c;
    c.fixture().writeRegData(c.record(), {{QStringLiteral("displaythispageonly"), QStringLiteral("KTConfirm.html")}});
    // The date must be missing beforehand, or its presence later would not prove that this run
    // saved the file.
    QVERIFY(c.fixture().regDataValue(c.record(), QStringLiteral("date")).isEmpty());
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTConfirm.html")), qPrintable(d.describe()));
        QVERIFY(d.waitFor([&] { return !c.fixture().regDataValue(c.record(), QStringLiteral("date")).isEmpty(); }));
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
}

// A host that names a file as its registration data folder gets the framework's folder in the
// user's data home instead; the file is left as it was.
void tst_WizardRun::regDataPathThatIsAFileIsNotUsed()
{
    E2ECase c;
    const QString notAFolder = c.fixture().folder() + QStringLiteral("/regdata-is-a-file");
    {
        // The inner block closes the file at its end, so the text is on disk before the wizard
        // looks at the path.
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("host file\n");
    }
    c.record().setRegDataPath(notAFolder);
    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Zelq");
    QVERIFY(QDir().mkpath(fallback));
    const QString regData = fallback + QLatin1Char('/') + c.record().regDataFileName();
    // A data file left by an earlier run would already hold a date, and the wait for savedDate()
    // below would succeed without any save.
    QFile::remove(regData);
    {
        // QSettings writes its changes at the latest when it is destroyed, so the block must end
        // before the run starts. The page named here is shown only if the wizard reads its data
        // from the fallback folder.
        QSettings ini(regData, QSettings::IniFormat);
        ini.setValue(QStringLiteral("User Data/displaythispageonly"), QStringLiteral("KTConfirm.html"));
    }
    // Makes a new QSettings for each poll, so that it picks up what the wizard has written in the
    // meantime.
    auto savedDate = [&] { return QSettings(regData, QSettings::IniFormat).value(QStringLiteral("User Data/date")).toString(); };
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTConfirm.html")), qPrintable(d.describe()));
        QVERIFY(d.waitFor([&] { return !savedDate().isEmpty(); }));
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    // The path must still be a plain file with its old content, neither replaced by a folder nor
    // overwritten with registration data.
    QVERIFY(QFileInfo(notAFolder).isFile());
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("host file\n"));
    QVERIFY(!QFile::exists(notAFolder + QLatin1Char('/') + c.record().regDataFileName()));
}

// Resource and temporary folders whose names hold URL syntax: the pages load, find the run's
// script files through their "p" parameter and navigate within the folder.
void tst_WizardRun::awkwardFolderNamesStillWork()
{
    E2ECase c;
    // Put into a URL without escaping, this name would cut the path at "#", start a query at "?",
    // turn %41 into "A", add a second "p" parameter and let "+" be read as a space. The leading
    // space has to survive as well.
    const QString awkward = QStringLiteral(" #1?x=%41&p=y+z");
    const QString resources = c.fixture().folder() + QStringLiteral("/res") + awkward;
    // The folder is renamed after the case has set it up, so the record must be pointed at the new
    // place before the run.
    QVERIFY(QDir().rename(c.fixture().folder() + QStringLiteral("/res"), resources));
    c.record().setResourceLocation(resources + QStringLiteral("/en_US"));
    const QString temp = c.fixture().folder() + QStringLiteral("/tmp") + awkward;
    QVERIFY(QDir().mkpath(temp));
    // On Unix the temporary folder is taken from TMPDIR. The variable belongs to the whole
    // process, so the old value is kept here and put back right after the run, ahead of the checks
    // that could leave the function early.
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp));
    WizardDriver d;
    QString runFolder;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html")), qPrintable(d.describe()));
        // Fully decoded, the parameter is a plain path again and can be compared with the folder's
        // real name. It is kept outside the callback for the check at the end.
        runFolder = QUrlQuery(d.url()).queryItemValue(QStringLiteral("p"), QUrl::FullyDecoded);
        // toLocalFile() drops the query and decodes the path, so it must give back exactly the
        // renamed folder.
        QCOMPARE(d.url().toLocalFile(), resources + QStringLiteral("/en_US/Webdepot/KTRegVol.html"));
        QCOMPARE(d.pageVariable(QStringLiteral("product")), c.record().productName());
        QVERIFY(d.js(QStringLiteral("typeof document.forms.oploForm === 'object'")).toBool());
        const int loads = d.loadCount();
        QVERIFY(d.click(QStringLiteral("ktlocal")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTCountryPage.html"), loads), qPrintable(d.describe()));
        // The second page knows the product too, so the way to the run's script files was carried
        // along when the wizard moved from page to page.
        QCOMPARE(d.pageVariable(QStringLiteral("product")), c.record().productName());
        QVERIFY(d.followLink(QStringLiteral("KTQuit.html")));
        QVERIFY(d.waitForClosed());
    });
    qputenv("TMPDIR", savedTemp);
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    // The added slash makes sure that the run's folder lies inside the temporary folder and
    // doesn't merely share the beginning of its name.
    QVERIFY2(runFolder.startsWith(temp + QLatin1Char('/')), qPrintable(runFolder));
}

// Follows the online choice to the page the server sends back, then examines the one post that the
// wizard made on the way.
void tst_WizardRun::onlinePostCarriesHiddenForm()
{
    E2ECase c(E2ECase::Network::Online);
    QVERIFY(c.startServer(QStringLiteral("passive")));
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html")), qPrintable(d.describe()));
        QVERIFY(d.click(QStringLiteral("ktonline")));
        QVERIFY2(d.waitForUrl(c.server().actionUrl()), qPrintable(d.describe()));
        // This value comes from the server's reply, so it shows that the answer itself is on
        // screen and not just that its address was reached.
        QCOMPARE(d.js(QStringLiteral("document.forms.oploForm.elements.pagetype.value")).toString(),
                 QStringLiteral("PASSIVE"));
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);

    const QJsonArray posts = c.server().posts();
    QCOMPARE(posts.size(), 1);
    const QJsonObject post = posts.at(0).toObject();
    QCOMPARE(post.value(QStringLiteral("path")).toString(), QStringLiteral("/prodreg/kantrel/beginKantrel.action"));
    // Compared as a whole list, so a missing, additional or moved field fails the test. This also
    // proves that fields expected to be empty below, such as session_ID, were really sent.
    const QStringList names{QStringLiteral("packetver"), QStringLiteral("ver"), QStringLiteral("session_ID"),
                            QStringLiteral("ktdynamic"), QStringLiteral("prodlang"), QStringLiteral("assetid"),
                            QStringLiteral("product"), QStringLiteral("rel"), QStringLiteral("reltype"),
                            QStringLiteral("reqtype"), QStringLiteral("userid"), QStringLiteral("osname"),
                            QStringLiteral("osversion"), QStringLiteral("systemtype"), QStringLiteral("computername")};
    QCOMPARE(RegServer::fieldNames(post), names);
    // Fields that depend on the machine, such as osversion and computername, are left out of the
    // exact comparison. Of those, osname is checked below for not being empty. The request type is
    // -1 for a voluntary run, where hiddenFormCarriesHostileValues expects 6 for a
    // registration-only one.
    const QMap<QString, QString> values{
        {QStringLiteral("packetver"), QStringLiteral("slim")}, {QStringLiteral("ver"), QStringLiteral("kt08")},
        {QStringLiteral("session_ID"), QString()}, {QStringLiteral("ktdynamic"), QStringLiteral("TRUE")},
        {QStringLiteral("prodlang"), QStringLiteral("en_US")}, {QStringLiteral("assetid"), QString()},
        {QStringLiteral("product"), QStringLiteral("NDR")}, {QStringLiteral("rel"), QStringLiteral("2024.0.1")},
        {QStringLiteral("reltype"), QStringLiteral("F")}, {QStringLiteral("reqtype"), QStringLiteral("-1")},
        {QStringLiteral("userid"), QString()}};
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        QCOMPARE(RegServer::fieldValue(post, it.key()), it.value());
    QVERIFY(!RegServer::fieldValue(post, QStringLiteral("osname")).isEmpty());
}

void tst_WizardRun::closedServerPortGoesToProcessingError()
{
    E2ECase c(E2ECase::Network::Online);
    // No server is started here. The data file sends the wizard to a port where nothing listens,
    // so the connection is refused instead of timing out.
    const QString closedUrl = QStringLiteral("http://reg.localhost:%1/prodreg/kantrel/beginKantrel.action")
                                  .arg(E2EFixture::closedPort());
    c.fixture().writeRegData(c.record(), {{QStringLiteral("OploURL"), closedUrl}});
    // Error records are not tied to the case, so the tests compare with the count from before the
    // run instead of expecting a fixed number.
    const int before = E2EFixture::berRecords().size();
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html")), qPrintable(d.describe()));
        QVERIFY(d.click(QStringLiteral("ktonline")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTProcessingError.html")), qPrintable(d.describe()));
        const auto records = E2EFixture::berRecords();
        QCOMPARE(records.size(), before + 1);
        QCOMPARE(records.constLast().value(QStringLiteral("ErrorMessage")), QStringLiteral("Navigation Error"));
        QVERIFY2(records.constLast().value(QStringLiteral("ServerURL")).contains(QStringLiteral("reg.localhost")),
                 qPrintable(records.constLast().value(QStringLiteral("ServerURL"))));
        // The exact code is left open; what counts is that the record has one and that the error
        // page shows the same code to the user.
        const QString code = records.constLast().value(QStringLiteral("ErrorCode"));
        QVERIFY(!code.isEmpty());
        QCOMPARE(d.elementText(QStringLiteral("kterrnum")), code);
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    // Quit returns 0 even after a failed connection. Closing the window on the same page gives 1,
    // as the globalLinks rows show.
    QCOMPARE(rc, 0);
}

void tst_WizardRun::offlineGoesToConnectPage()
{
    E2ECase c(E2ECase::Network::Offline);
    // The server is running and would answer, so the empty list of posts at the end shows that the
    // wizard did not try to connect while offline.
    QVERIFY(c.startServer(QStringLiteral("success")));
    const int before = E2EFixture::berRecords().size();
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html")), qPrintable(d.describe()));
        QVERIFY(d.click(QStringLiteral("ktonline")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTConnect.html")), qPrintable(d.describe()));
        d.closeWindow();
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 3);
    QVERIFY(c.server().posts().isEmpty());
    // Being offline is a normal path to the connect page and adds no error record, unlike a
    // refused connection or a timeout.
    QCOMPARE(E2EFixture::berRecords().size(), before);
}

void tst_WizardRun::timeoutGoesToTimeoutPage()
{
    E2ECase c(E2ECase::Network::Online);
    // The server takes the request but does not answer, and TimeOut 1 lets the wizard give up
    // after about a second.
    QVERIFY(c.startServer(QStringLiteral("hang"), {{QStringLiteral("TimeOut"), QStringLiteral("1")}}));
    const int before = E2EFixture::berRecords().size();
    WizardDriver d;
    qint64 waited = 0;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html")), qPrintable(d.describe()));
        QElapsedTimer clock;
        // Started before the click, so the measured time includes the whole wait for the server.
        clock.start();
        QVERIFY(d.click(QStringLiteral("ktonline")));
        QVERIFY2(d.waitForPage(QStringLiteral("KTTimeout.html"), -1, 30000), qPrintable(d.describe()));
        waited = clock.elapsed();
        const auto records = E2EFixture::berRecords();
        QCOMPARE(records.size(), before + 1);
        QCOMPARE(records.constLast().value(QStringLiteral("ErrorCode")), QStringLiteral("Timeout"));
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    // The lower limit shows that the page came from the timeout and not from an immediate failure.
    // It is 900 ms rather than 1000 to leave some room for timer precision.
    QVERIFY2(waited >= 900, qPrintable(QString::number(waited)));
    // The request did reach the server, and it was not repeated after the timeout.
    QCOMPARE(c.server().posts().size(), 1);
}

// Ends a first run in a server error and then starts a second one with the same record and data
// folder. The second must begin without the first one's error.
void tst_WizardRun::twoRunsInOneProcess()
{
    E2ECase c(E2ECase::Network::Online);
    QVERIFY(c.startServer(QStringLiteral("error")));
    {
        // The block destroys the first driver before the second one is created.
        WizardDriver d;
        const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
            QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html")), qPrintable(d.describe()));
            QVERIFY(d.click(QStringLiteral("ktonline")));
            QVERIFY2(d.waitForPage(QStringLiteral("KTProcessingError.html")), qPrintable(d.describe()));
            // The error number comes from the server's "error" scenario. A value this distinctive
            // would be easy to recognise if it turned up again in the second run.
            QCOMPARE(d.elementText(QStringLiteral("kterrnum")), QStringLiteral("42.7"));
            QVERIFY(d.click(QStringLiteral("ktquit")));
            QVERIFY(d.waitForClosed());
        });
        QVERIFY(d.ranCleanly());
        QCOMPARE(rc, 0);
    }
    QVERIFY(c.server().switchScenario(QStringLiteral("passive")));
    {
        WizardDriver d;
        const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
            QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html")), qPrintable(d.describe()));
            // The error number, message and stage must be back at their starting values, both in
            // the process and in what the wizard reads from the data file.
            QCOMPARE(d.pageVariable(QStringLiteral("kterrnum")), QStringLiteral("0"));
            QCOMPARE(d.pageVariable(QStringLiteral("errormsg")), QString());
            QCOMPARE(d.pageVariable(QStringLiteral("processstage")), QStringLiteral("0"));
            QVERIFY(d.click(QStringLiteral("ktonline")));
            QVERIFY2(d.waitForUrl(c.server().actionUrl()), qPrintable(d.describe()));
            QVERIFY(d.click(QStringLiteral("ktquit")));
            QVERIFY(d.waitForClosed());
        });
        QVERIFY(d.ranCleanly());
        QCOMPARE(rc, 0);
    }
    // The server's log covers both runs, so two posts means one for each.
    QCOMPARE(c.server().posts().size(), 2);
}

// Stores awkward text in the record and the data file and checks that the page's script variables
// hold it unchanged, character for character.
void tst_WizardRun::scriptVariablesHoldHostileValues()
{
    // The pieces test different kinds of escaping. A bare quote, a line break or a backslash at
    // the end would break a script string, and older JavaScript engines also treat U+2028 as a
    // line break there. The tag and "&#34;" must stay plain text and not turn into markup or a
    // quote.
    const QString hostile = QStringLiteral("Q\"uote \\ <b>bold</b> & &#34; \u00dcml\u00e4ut \u65e5\u672c \u2028 it's\nline\\");
    E2ECase c;
    c.record().setProduct(hostile, QStringLiteral("NDR"), QStringLiteral("en_US"), QStringLiteral("2024"),
                          QStringLiteral("0"), QStringLiteral("1"), QLatin1Char('F'));
    const QStringList keys{QStringLiteral("comp"), QStringLiteral("add1"), QStringLiteral("city"),
                           QStringLiteral("fname"), QStringLiteral("lname"), QStringLiteral("email"),
                           QStringLiteral("dept"), QStringLiteral("statelong"), QStringLiteral("countrylong"),
                           QStringLiteral("zip"), QStringLiteral("dealer")};
    QMap<QString, QString> stored;
    // Adding the key makes every value different, so variables that got mixed up would be noticed.
    // It also puts a letter behind the last backslash, as in "\zip"; the product name and errorMsg
    // still end in the backslash itself.
    for (const QString& key : keys)
        stored.insert(key, hostile + key);
    // Stored under "errorMsg" but read from the page as "errormsg".
    stored.insert(QStringLiteral("errorMsg"), hostile);
    c.fixture().writeRegData(c.record(), stored);
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTRegVol.html")), qPrintable(d.describe()));
        // The whole file ran: its last variable is defined.
        QVERIFY(!d.rawVariable(QStringLiteral("resourceBandImage")).isNull());
        QCOMPARE(d.pageVariable(QStringLiteral("product")), hostile);
        QCOMPARE(d.pageVariable(QStringLiteral("errormsg")), hostile);
        for (const QString& key : keys)
            QCOMPARE(d.pageVariable(key), hostile + key);
        // If the product name had been inserted as markup, its <b> tag would have become an
        // element. The next check makes sure that the tag is there as visible text instead.
        QCOMPARE(d.js(QStringLiteral("document.querySelectorAll('b').length")).toInt(), 0);
        QCOMPARE(d.js(QStringLiteral("document.querySelector('[data-kt-var=product]').textContent")).toString(),
                 hostile);
        QVERIFY(d.followLink(QStringLiteral("KTQuit.html")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
}

// Sends awkward user data through the hidden form to the server and compares what arrives with
// what the record was given.
void tst_WizardRun::hiddenFormCarriesHostileValues()
{
    // Form submission turns a lone line break into CR LF; the values are compared after undoing that.
    const QString first = QStringLiteral("F\"irst \\ <i>x</i> & \u00e9\u65e5\nend\\");
    // This value tries to end the form early with a closing tag, and its "&amp;" must arrive as
    // those five characters and not as a single ampersand.
    const QString last = QStringLiteral("L'ast \"\" \\\\ </form> &amp;");
    const QString company = QStringLiteral("C<script>alert(1)</script> \u2028 \"Q\" \\");
    E2ECase c(E2ECase::Network::Online);
    c.record().setUser(first, last, company);
    QVERIFY(c.startServer(QStringLiteral("passive")));
    WizardDriver d;
    const int rc = d.run(Entry::RegistrationOnly, c.record().get(), [&](WizardDriver& d) {
        // A registration-only run posts by itself, so the first page waited for is already the
        // server's answer and no click comes before it.
        QVERIFY2(d.waitForUrl(c.server().actionUrl()), qPrintable(d.describe()));
        QVERIFY(d.click(QStringLiteral("ktquit")));
        QVERIFY(d.waitForClosed());
    });
    QVERIFY(d.ranCleanly());
    QCOMPARE(rc, 0);
    const QJsonArray posts = c.server().posts();
    QCOMPARE(posts.size(), 1);
    const QJsonObject post = posts.at(0).toObject();
    // Applied to all values alike; those without a line break pass through unchanged.
    auto value = [&](const QString& name) {
        return RegServer::fieldValue(post, name).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    QCOMPARE(value(QStringLiteral("fname")), first);
    QCOMPARE(value(QStringLiteral("lname")), last);
    QCOMPARE(value(QStringLiteral("comp")), company);
    QCOMPARE(value(QStringLiteral("email")), QString());
    QCOMPARE(value(QStringLiteral("reqtype")), QStringLiteral("6"));
    // Starts as true, so the first check can pass only if fieldValue() itself reports the field as
    // missing. An empty value alone would not tell a missing field from an empty one. In a
    // voluntary run session_ID and userid are both sent, though empty.
    bool present = true;
    RegServer::fieldValue(post, QStringLiteral("session_ID"), &present);
    QVERIFY(!present);
    RegServer::fieldValue(post, QStringLiteral("userid"), &present);
    QVERIFY(!present);
}

KT_E2E_MAIN(tst_WizardRun)
#include "tst_WizardRun.moc"
