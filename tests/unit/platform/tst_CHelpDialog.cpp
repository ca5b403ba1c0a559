/*
 * Checks how a help link turns into the address of a local page and how that page is then shown in
 * a non-modal dialog with a browser of its own. One data-driven test hands links straight to
 * helpPageAddress; the two others work with live pages, one by clicking a link inside a browser
 * widget and one by calling CHelpDialog::open. They share one FixtureCopy, made before the first
 * test runs, which supplies both the pages and the paths expected back.
 */
#include "BrowserTestSupport.h"

#include "platform/CHelpDialog.h"

#include <QUrlQuery>
#include <QWebEngineView>

class tst_CHelpDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void helpPageAddress_data();
    void helpPageAddress();
    void helpLinkOpensANonModalDialog_data();
    void helpLinkOpensANonModalDialog();
    void helpPageClosesItsDialogAfterALink();

private:
    // Empty until initTestCase has run; the tests and the slots after it use it without a null
    // check.
    std::unique_ptr<FixtureCopy> m_files;
};

void tst_CHelpDialog::initTestCase()
{
    m_files = std::make_unique<FixtureCopy>();
}

void tst_CHelpDialog::helpPageAddress_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("expectedFile");

    // Links are relative to the fixture folder. An empty expectedFile means that the link must be
    // refused.
    QTest::newRow("page of the same folder") << "Webdepot/KTHelpInfo.html?targetPage=KTHelpTopic.html" << "Webdepot/KTHelpTopic.html";
    QTest::newRow("path upwards refused") << "Webdepot/KTHelpInfo.html?targetPage=../content.html" << "";
    QTest::newRow("path downwards refused") << "Webdepot/KTHelpInfo.html?targetPage=sub/KTHelpTopic.html" << "";
    QTest::newRow("absolute path refused") << "Webdepot/KTHelpInfo.html?targetPage=/etc/passwd" << "";
    // %2F decodes to a slash, so this is ../content.html again, in a form where the raw text holds
    // no separator.
    QTest::newRow("encoded separator refused") << "Webdepot/KTHelpInfo.html?targetPage=..%2Fcontent.html" << "";
    QTest::newRow("this folder refused") << "Webdepot/KTHelpInfo.html?targetPage=." << "";
    QTest::newRow("parent folder refused") << "Webdepot/KTHelpInfo.html?targetPage=.." << "";
    QTest::newRow("encoded backslash refused") << "Webdepot/KTHelpInfo.html?targetPage=..%5Ccontent.html" << "";
    QTest::newRow("no target refused") << "Webdepot/KTHelpInfo.html?dialogWidth=10" << "";
    // The target is a plain file name as in the first row; what differs is that the link itself
    // lies outside Webdepot.
    QTest::newRow("outside the page folder refused") << "KTHelpInfo.html?targetPage=content.html" << "";
    QTest::newRow("server address refused") << "http://reg.localhost:9/Webdepot/KTHelpInfo.html?targetPage=x.html" << "";
}

void tst_CHelpDialog::helpPageAddress()
{
    QFETCH(QString, link);
    QFETCH(QString, expectedFile);
    // The link is appended as text, so its query and percent escapes are parsed just as they stand
    // in the row.
    const QUrl url = link.startsWith(QStringLiteral("http"))
                         ? QUrl(link)
                         : QUrl(m_files->url(QString()).toString() + link);
    const QUrl address = CHelpDialog::helpPageAddress(url);
    if (expectedFile.isEmpty())
        QVERIFY2(address.isEmpty(), qPrintable(address.toString()));
    else
        QCOMPARE(address.toLocalFile(), m_files->path(expectedFile));
}

void tst_CHelpDialog::helpLinkOpensANonModalDialog_data()
{
    QTest::addColumn<QString>("sizeQuery");
    QTest::addColumn<QSize>("size");
    QTest::newRow("default size") << "" << QSize(500, 300);
    QTest::newRow("given size") << "&dialogWidth=640&dialogHeight=480" << QSize(640, 480);
    // The two sizes fall back separately: "wide" gives the default 500 while the valid height of
    // 200 is kept.
    QTest::newRow("width not a number") << "&dialogWidth=wide&dialogHeight=200" << QSize(500, 200);
}

void tst_CHelpDialog::helpLinkOpensANonModalDialog()
{
    QFETCH(QString, sizeQuery);
    QFETCH(QSize, size);

    QWidget wizard;
    CWebEngineBrowserWidget* browser = new CWebEngineBrowserWidget(&wizard);
    wizard.resize(800, 600);
    wizard.show();
    QStringList decisions;
    connect(browser, &CBrowserWidget::sigBeforeNavigate2, this, [&decisions](QString url, bool&) { decisions << url; });
    QVERIFY(loadPage(browser, m_files->url(QStringLiteral("Webdepot/KTHelpSource.html"))));
    // Loading the source page may have been reported too. From here on an entry means that a help
    // link was put to the wizard for a decision.
    decisions.clear();
    runInPage(browser->page(), QStringLiteral("var a = document.getElementById('help'); a.href = a.href + '%1'; a.click(); true")
                                   .arg(sizeQuery));
    CHelpDialog* help = nullptr;
    // The click takes effect later, so the dialog is polled for. Finding it below the wizard also
    // shows that the wizard is its ancestor.
    QTRY_VERIFY((help = wizard.findChild<CHelpDialog*>()) != nullptr);
    QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
    QVERIFY(!help->isModal());
    QCOMPARE(help->size(), size);
    QVERIFY(help->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!(help->windowFlags() & Qt::WindowCloseButtonHint));
    auto* helpBrowser = qobject_cast<CWebEngineBrowserWidget*>(help->browser());
    QTRY_COMPARE(helpBrowser->page()->title(), QStringLiteral("Help topic"));
    const QUrl shown = helpBrowser->page()->url();
    QCOMPARE(shown.fileName(), QStringLiteral("KTHelpTopic.html"));
    // targetPage and the size values are gone from the query, and the rest is passed on. Comparing
    // the encoded form shows that %2F has not become a plain slash on the way.
    QCOMPARE(shown.query(QUrl::FullyEncoded), QStringLiteral("encodedUserTempPath=%2Ftmp%2Fa%20b"));
    QVERIFY(decisions.isEmpty());

    // Links inside the help window are followed without asking the wizard.
    QSignalSpy loaded(helpBrowser->page(), &QWebEnginePage::loadFinished);
    runInPage(helpBrowser->page(), QStringLiteral("document.getElementById('on').click(); true"));
    QTRY_COMPARE(helpBrowser->page()->url().fileName(), QStringLiteral("KTHelpNext.html"));
    QVERIFY(decisions.isEmpty());
    QCOMPARE(browser->page()->url().fileName(), QStringLiteral("KTHelpSource.html"));
}

void tst_CHelpDialog::helpPageClosesItsDialogAfterALink()
{
    // The dialog has no close button: its page closes it, also after the user followed a link.
    QWidget wizard;
    wizard.show();
    const QUrl link(m_files->url(QStringLiteral("Webdepot/KTHelpInfo.html")).toString()
                    + QStringLiteral("?targetPage=KTHelpTopic.html&encodedUserTempPath=x"));
    // The dialog deletes itself on close, so a QPointer is needed: it turns null then, which is
    // what the test waits for.
    QPointer<CHelpDialog> help = CHelpDialog::open(&wizard, link);
    QVERIFY(help);
    auto* helpBrowser = qobject_cast<CWebEngineBrowserWidget*>(help->browser());
    QTRY_COMPARE(helpBrowser->page()->title(), QStringLiteral("Help topic"));
    runInPage(helpBrowser->page(), QStringLiteral("document.getElementById('on').click(); true"));
    // Waiting for the second title makes sure the link was followed before the page closes itself.
    // Browsers commonly restrict window.close() once a window has more than one history entry.
    QTRY_COMPARE(helpBrowser->page()->title(), QStringLiteral("Help next"));
    runInPage(helpBrowser->page(), QStringLiteral("window.close(); true"));
    QTRY_VERIFY(help.isNull());
    QVERIFY(wizard.isVisible());
}

KT_BROWSER_TEST_MAIN(tst_CHelpDialog)
#include "tst_CHelpDialog.moc"
