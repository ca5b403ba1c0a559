/*
 * Checks printing from a browser page: the page becomes a PDF, which goes to lp or to a file the
 * user named, and the outcome is reported by a signal and, on failure, a message box. Some tests
 * drive CPdfPrintJob directly; the others call the browser widget's printHTMLPage. That call runs
 * modal dialogs, so these tests start a repeating timer first, which finds the active dialog from
 * inside its event loop and answers it. Without the timer the call would wait for a user.
 */
#include "BrowserTestSupport.h"

#include "platform/CPdfPrintJob.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

// lp is replaced by a stand-in first on PATH that records its arguments and the file it was
// given, and exits with the status the test asks for.
class tst_CPdfPrintJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printArguments_data();
    void printArguments();
    void pageGoesToThePrintSystem_data();
    void pageGoesToThePrintSystem();
    void printToFile();
    void pageRangeIsClampedToTheDocument_data();
    void pageRangeIsClampedToTheDocument();
    void printDialogOneJobAtATime();
    void failedJobShowsPrintFailed();
    void printFailedBelongsToTheWizard();
    void printerStaysForTheWidgetsLife();
    void printFailedShowsOverThePageThatPrinted_data();
    void printFailedShowsOverThePageThatPrinted();

private:
    QStringList recorded() const;
    bool printPage(const CPdfPrintJob::Settings& settings);

    QTemporaryDir m_bin;
    std::unique_ptr<FixtureCopy> m_files;
    // Shared by most tests, which expect it to show content.html. Declared after m_files, so it is
    // destroyed before the folder its page came from.
    std::unique_ptr<CWebEngineBrowserWidget> m_browser;
};

void tst_CPdfPrintJob::initTestCase()
{
    // Arguments are recorded one to a line. The last one is the file to print, and its first five
    // bytes are copied because the job removes its temporary file afterwards. The delay comes
    // after the recording and before the exit status.
    QFile script(m_bin.path() + QStringLiteral("/lp"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$KT_LP_RECORD\"\n"
                 "for a in \"$@\"; do last=\"$a\"; done\nhead -c 5 \"$last\" > \"$KT_LP_RECORD.head\"\n"
                 "[ -n \"$KT_LP_DELAY\" ] && sleep \"$KT_LP_DELAY\"\n"
                 "exit \"${KT_LP_EXIT:-0}\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", m_bin.path().toLocal8Bit() + ':' + qgetenv("PATH"));
    qputenv("KT_LP_RECORD", (m_bin.path() + QStringLiteral("/args.txt")).toLocal8Bit());
    m_files = std::make_unique<FixtureCopy>();
    m_browser = std::make_unique<CWebEngineBrowserWidget>();
    m_browser->resize(800, 600);
    m_browser->show();
    // Loaded once here; a test that moves the page on loads content.html again at its end.
    QVERIFY(loadPage(m_browser.get(), m_files->url(QStringLiteral("content.html"))));
}

// The text after the final line break is empty and dropped, so "-n\n2\n" gives two entries. No
// record gives an empty list, the sign that lp was not started.
QStringList tst_CPdfPrintJob::recorded() const
{
    QFile f(m_bin.path() + QStringLiteral("/args.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList args = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    args.removeLast();
    return args;
}

void tst_CPdfPrintJob::printArguments_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("duplex");
    QTest::addColumn<QStringList>("args");

    // Values that match the defaults add no option: no printer name means no -d, and one copy
    // means no -n.
    QTest::newRow("default printer, one copy") << "" << 1 << "" << false << QStringList{"/tmp/p.pdf"};
    QTest::newRow("chosen printer and copies") << "office" << 3 << "" << false
                                              << QStringList{"-d", "office", "-n", "3", "/tmp/p.pdf"};
    // The title stays a single argument right behind -t, so lp reads it as the title and not as an
    // option.
    QTest::newRow("title that looks like an option") << "" << 1 << "-o evil" << false
                                                     << QStringList{"-t", "-o evil", "/tmp/p.pdf"};
    QTest::newRow("two-sided") << "" << 1 << "" << true
                               << QStringList{"-o", "sides=two-sided-long-edge", "/tmp/p.pdf"};
}

void tst_CPdfPrintJob::printArguments()
{
    QFETCH(QString, printer);
    QFETCH(int, copies);
    QFETCH(QString, title);
    QFETCH(bool, duplex);
    QFETCH(QStringList, args);
    CPdfPrintJob::Settings s;
    s.printerName = printer;
    s.copies = copies;
    s.title = title;
    s.duplexLongSide = duplex;
    // Only builds the argument list; nothing is printed, so the PDF does not need to exist.
    QCOMPARE(CPdfPrintJob::printArguments(s, QStringLiteral("/tmp/p.pdf")), args);
}

// Runs one job on the shared page and returns what its finished signal reports. wait() looks for
// an emission after it is called, so this relies on the signal arriving later than start(). A job
// that stays silent for 20 seconds gives false, the same as one that failed.
bool tst_CPdfPrintJob::printPage(const CPdfPrintJob::Settings& settings)
{
    CPdfPrintJob job;
    QSignalSpy finished(&job, &CPdfPrintJob::finished);
    job.start(m_browser->page(), settings);
    if (!finished.wait(20000))
        return false;
    return finished.constFirst().constFirst().toBool();
}

void tst_CPdfPrintJob::pageGoesToThePrintSystem_data()
{
    QTest::addColumn<QByteArray>("exit");
    QTest::addColumn<bool>("ok");
    QTest::newRow("accepted") << QByteArray("0") << true;
    QTest::newRow("refused by the print system") << QByteArray("1") << false;
}

void tst_CPdfPrintJob::pageGoesToThePrintSystem()
{
    QFETCH(QByteArray, exit);
    QFETCH(bool, ok);
    qputenv("KT_LP_EXIT", exit);
    CPdfPrintJob::Settings s;
    s.printerName = QStringLiteral("office");
    s.copies = 2;
    s.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
    QCOMPARE(printPage(s), ok);
    const QStringList args = recorded();
    // Just the first four are compared, because the path of the temporary file at the end is not
    // known beforehand.
    QCOMPARE(args.mid(0, 4), (QStringList{"-d", "office", "-n", "2"}));
    QFile head(m_bin.path() + QStringLiteral("/args.txt.head"));
    QVERIFY(head.open(QIODevice::ReadOnly));
    // Shows that lp was handed a real PDF at a time when its content was already written.
    QCOMPARE(head.readAll(), QByteArray("%PDF-"));
    // The temporary file must go after a refused job as well as an accepted one; it is polled
    // because the removal need not be done when the signal arrives.
    QTRY_VERIFY(!QFile::exists(args.constLast()));
}

void tst_CPdfPrintJob::printToFile()
{
    CPdfPrintJob::Settings s;
    s.outputFile = m_files->path(QStringLiteral("out.pdf"));
    s.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    // Earlier tests leave a record behind; without this the check that lp was not used would fail
    // on old data.
    QFile::remove(m_bin.path() + QStringLiteral("/args.txt"));
    QVERIFY(printPage(s));
    QFile out(s.outputFile);
    QVERIFY(out.open(QIODevice::ReadOnly));
    QVERIFY(out.read(5) == "%PDF-");
    QVERIFY(recorded().isEmpty());
}

void tst_CPdfPrintJob::pageRangeIsClampedToTheDocument_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("pages");
    // The document has three pages. From 0 means that no range is set; 2 to 99 is cut to 2 to 3
    // and gives two pages; 5 to 9 leaves nothing to print.
    QTest::newRow("whole document") << 0 << 0 << 3;
    QTest::newRow("inside the document") << 2 << 2 << 1;
    QTest::newRow("past the last page") << 2 << 99 << 2;
    QTest::newRow("all after the last page") << 5 << 9 << 0;
}

void tst_CPdfPrintJob::pageRangeIsClampedToTheDocument()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, pages);
    CWebEngineBrowserWidget browser;
    browser.resize(800, 600);
    browser.show();
    const QString page = m_files->path(QStringLiteral("three-pages.html"));
    QFile f(page);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The forced breaks after the first two paragraphs make three pages, whatever the paper size.
    f.write("<!DOCTYPE html><html><body><p style=\"break-after: page\">1</p><p style=\"break-after: page\">2</p>"
            "<p>3</p></body></html>");
    f.close();
    QVERIFY(loadPage(&browser, QUrl::fromLocalFile(page)));
    CPdfPrintJob::Settings s;
    s.outputFile = m_files->path(QStringLiteral("range.pdf"));
    // The rows share one output name, and the last row checks that no file is written, so the
    // result of the row before must not remain.
    QFile::remove(s.outputFile);
    s.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    // QPageRanges counts pages from 1, so the 0 of the first row is not added and the empty set
    // stands for the whole document.
    if (from > 0)
        s.ranges.addRange(from, to);
    CPdfPrintJob job;
    QSignalSpy finished(&job, &CPdfPrintJob::finished);
    job.start(browser.page(), s);
    QVERIFY(finished.wait(20000));
    QVERIFY(finished.constFirst().constFirst().toBool());
    QFile out(s.outputFile);
    // A range wholly past the end counts as success, as checked above, but leaves no file.
    if (pages == 0) {
        QVERIFY(!out.exists());
        return;
    }
    QVERIFY(out.open(QIODevice::ReadOnly));
    const QByteArray pdf = out.readAll();
    // "/Type /Page" also matches the "/Type /Pages" entry of the page tree, which is therefore
    // subtracted: three pages and one tree node give 4 - 1 = 3.
    QCOMPARE(int(pdf.count("/Type /Page") - pdf.count("/Type /Pages")), pages);
}

void tst_CPdfPrintJob::printDialogOneJobAtATime()
{
    int dialogs = 0;
    bool secondReturned = false;
    QTimer timer;
    timer.setInterval(20);
    // This runs inside the event loop of the first dialog, while the outer printHTMLPage has not
    // returned.
    connect(&timer, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        ++dialogs;
        // The second request must come straight back with true. Had it opened a dialog of its own,
        // the timer would have met that one too and the count would exceed 1.
        secondReturned = m_browser->printHTMLPage();
        dialog->reject();
    });
    timer.start();
    // Cancelling the dialog is not an error: the call still returns true, and the widget is free
    // for the next job.
    QVERIFY(m_browser->printHTMLPage());
    timer.stop();
    QCOMPARE(dialogs, 1);
    QVERIFY(secondReturned);
    QVERIFY(!m_browser->isPrinting());
}

void tst_CPdfPrintJob::failedJobShowsPrintFailed()
{
    qputenv("KT_LP_EXIT", "1");
    QString title;
    QString text;
    QTimer timer;
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            // Without an output file name the job goes to lp, whose status is under test, and not
            // into a file; the empty printer name keeps the machine's own printers out of it.
            dialog->printer()->setPrinterName(QString());
            dialog->printer()->setOutputFileName(QString());
            dialog->done(QDialog::Accepted);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // The texts are copied before the click, since the box may be gone once it is
            // answered.
            title = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    timer.start();
    QSignalSpy finished(m_browser.get(), &CWebEngineBrowserWidget::printFinished);
    QVERIFY(m_browser->printHTMLPage());
    // No waiting here: the job, message box included, has to be over by the time printHTMLPage
    // returns. The printing state is polled further down, as it may clear a little later.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.constFirst().constFirst().toBool(), false);
    QCOMPARE(title, QStringLiteral("Print Failed"));
    QCOMPARE(text, QStringLiteral("An error occured when trying to print the document"));
    QTRY_VERIFY(!m_browser->isPrinting());
}

// The failure is the wizard's own message: it stays over the wizard's window, not beside it.
void tst_CPdfPrintJob::printFailedBelongsToTheWizard()
{
    QDialog wizard;
    auto* layout = new QVBoxLayout(&wizard);
    // The cast is unchecked, so the test depends on createBrowserWidget returning the web engine
    // widget.
    auto* browser = static_cast<CWebEngineBrowserWidget*>(createBrowserWidget(&wizard));
    layout->addWidget(browser);
    wizard.resize(800, 600);
    wizard.show();
    QVERIFY(loadPage(browser, m_files->url(QStringLiteral("content.html"))));
    qputenv("KT_LP_EXIT", "1");
    // Keeps the box's parent, not the box, which need not outlive its answer.
    QPointer<QWidget> parentOfBox;
    bool boxSeen = false;
    QTimer timer;
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            dialog->printer()->setPrinterName(QString());
            dialog->printer()->setOutputFileName(QString());
            dialog->done(QDialog::Accepted);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxSeen = true;
            parentOfBox = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        }
    });
    timer.start();
    QVERIFY(browser->printHTMLPage());
    // The timer and the exit status are put right before the checks, because a failing check
    // returns at once.
    timer.stop();
    qputenv("KT_LP_EXIT", "0");
    QVERIFY(boxSeen);
    // The parent has to be the top-level dialog itself, not the browser widget inside it.
    QCOMPARE(parentOfBox.data(), static_cast<QWidget*>(&wizard));
}

void tst_CPdfPrintJob::printerStaysForTheWidgetsLife()
{
    qputenv("KT_LP_EXIT", "0");
    QList<QPrinter*> printers;
    QList<int> copiesOffered;
    QTimer timer;
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The pointers are kept for comparison. The copy count is read before it is changed, so
        // each entry is what the dialog offered when it opened.
        printers << dialog->printer();
        copiesOffered << dialog->printer()->copyCount();
        // The first dialog is accepted with 3 copies; the second is just looked at and cancelled.
        if (printers.size() == 1) {
            dialog->printer()->setPrinterName(QString());
            dialog->printer()->setOutputFileName(QString());
            dialog->printer()->setCopyCount(3);
            dialog->done(QDialog::Accepted);
        } else {
            dialog->reject();
        }
    });
    timer.start();
    QSignalSpy finished(m_browser.get(), &CWebEngineBrowserWidget::printFinished);
    QVERIFY(m_browser->printHTMLPage());
    QTRY_COMPARE(finished.size(), 1);
    QVERIFY(finished.constFirst().constFirst().toBool());
    // The count chosen in the dialog reached lp as the value of -n.
    QVERIFY(recorded().contains(QStringLiteral("3")));
    QVERIFY(m_browser->printHTMLPage());
    timer.stop();
    QCOMPARE(printers.size(), 2);
    QCOMPARE(printers.at(1), printers.at(0));
    // The same address alone could be a new printer in reused memory; the 3 copies offered again
    // show that the earlier choice was kept.
    QCOMPARE(copiesOffered.at(1), 3);
}

void tst_CPdfPrintJob::printFailedShowsOverThePageThatPrinted_data()
{
    QTest::addColumn<bool>("byPage");
    QTest::newRow("print link decided by the wizard") << false;
    QTest::newRow("page asks to print") << true;
}

void tst_CPdfPrintJob::printFailedShowsOverThePageThatPrinted()
{
    QFETCH(bool, byPage);
    // The page moves on by itself while the print dialog is open, and the print system takes a
    // moment to refuse the job: the failure still shows over the page that printed, and the
    // wizard takes no input while the job is under way.
    QVERIFY(loadPage(m_browser.get(), m_files->url(QStringLiteral("content.html"))));
    qputenv("KT_LP_EXIT", "1");
    // One second of waiting in lp gives the page time to move on and the 20 ms timer many chances
    // to see the modal widget that blocks input.
    qputenv("KT_LP_DELAY", "1");
    QString shownWithFailure;
    bool shieldUp = false;
    QTimer timer;
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            // Asks for the navigation while the dialog is open, so it is pending throughout the
            // job.
            m_browser->page()->runJavaScript(QStringLiteral("location.href = 'nav.html';"));
            dialog->printer()->setPrinterName(QString());
            dialog->printer()->setOutputFileName(QString());
            // The widget keeps its printer between jobs, so the 3 copies of an earlier test would
            // still be set.
            dialog->printer()->setCopyCount(1);
            dialog->done(QDialog::Accepted);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // Read while the box is still open; after the click the page may move on to nav.html.
            shownWithFailure = m_browser->page()->url().fileName();
            box->button(QMessageBox::Ok)->click();
        } else if (modal && modal->testAttribute(Qt::WA_DontShowOnScreen)) {
            // A modal widget with this attribute is not drawn, yet it still blocks input to the
            // other windows. Dialogs were sorted out by the branches above, so this is the one
            // that covers the time of the job.
            shieldUp = true;
        }
    });
    timer.start();
    QSignalSpy finished(m_browser.get(), &CWebEngineBrowserWidget::printFinished);
    bool returned = false;
    if (byPage) {
        // The zero timeout lets the script finish and runInPage return before window.print()
        // begins. There is no call of our own to wait for, so returned is set at once.
        runInPage(m_browser->page(), QStringLiteral("setTimeout(() => window.print(), 0); true"));
        returned = true;
    } else {
        // The lambda refers to local variables, so the test must not end before it has run; the
        // wait below covers that through returned.
        m_browser->runWhenIdle([&] {
            m_browser->printHTMLPage();
            returned = true;
        });
    }
    // Both are needed: the box has been answered, and printHTMLPage has come back where the test
    // called it.
    QTRY_VERIFY_WITH_TIMEOUT(returned && !shownWithFailure.isEmpty(), 20000);
    timer.stop();
    qunsetenv("KT_LP_DELAY");
    qputenv("KT_LP_EXIT", "0");
    QCOMPARE(shownWithFailure, QStringLiteral("content.html"));
    QVERIFY(shieldUp);
    // The navigation is held back, not lost: once the failure has been answered, the page reaches
    // nav.html.
    QTRY_COMPARE(m_browser->page()->url().fileName(), QStringLiteral("nav.html"));
    // Puts the shared browser back for the next row, which starts from content.html.
    QVERIFY(loadPage(m_browser.get(), m_files->url(QStringLiteral("content.html"))));
}

KT_BROWSER_TEST_MAIN(tst_CPdfPrintJob)
#include "tst_CPdfPrintJob.moc"
