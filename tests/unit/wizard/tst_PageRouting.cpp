#include "FakeBrowserWidget.h"
#include "MessageBoxAnswerer.h"
#include "TestEnvironment.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "wizard/CPortalWnd.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

static TestEnvironment testEnvironment;

class tst_PageRouting : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void localPageAddress_data();
    void localPageAddress();
    void virtualPageBeforeNavigateLoadsWithoutMessage();
    void virtualPageAfterLoadUsesPlaceholder();
    void missingPageBeforeNavigate();
    void missingPageAfterLoadRecordsPage();
    void emptyPageIsIgnored();

private:
    void makeResourceFolder(const QString& folderName, const QStringList& pages);

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<CPortalWnd> m_dialog;
    FakeBrowserWidget* m_browser = nullptr;
    QString m_resource;
};

void tst_PageRouting::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    m_dialog = std::make_unique<CPortalWnd>();
    m_browser = new FakeBrowserWidget(m_dialog.get());
    m_dialog->setBrowserWidget(m_browser);
    m_dialog->getInternalData()->m_szEncodedTempPath = QStringLiteral("/tmp/KT%20run/");
}

void tst_PageRouting::cleanup()
{
    m_dialog.reset();
    m_root.reset();
}

void tst_PageRouting::makeResourceFolder(const QString& folderName, const QStringList& pages)
{
    m_resource = m_root->path() + QLatin1Char('/') + folderName;
    QVERIFY(QDir().mkpath(m_resource + QLatin1Char('/') + WebdepotFolder));
    for (const QString& page : pages) {
        QFile file(m_resource + QLatin1Char('/') + WebdepotFolder + page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html></html>");
    }
    m_dialog->getUtilities()->m_szResourceLocation = m_resource;
}

void tst_PageRouting::localPageAddress_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("afterLoad");
    QTest::newRow("plain") << "res" << false;
    QTest::newRow("blank") << "my res" << false;
    QTest::newRow("hash") << "res#1" << false;
    QTest::newRow("question mark") << "res?x=1" << true;
    QTest::newRow("percent") << "res%20" << false;
    QTest::newRow("all, after a load") << "a #?%b" << true;
    QTest::newRow("non-ASCII") << QString::fromUtf8("r\u00e9s") << false;
}

void tst_PageRouting::localPageAddress()
{
    QFETCH(QString, folder);
    QFETCH(bool, afterLoad);
    makeResourceFolder(folder, {CountryPage});
    Utilities* u = m_dialog->getUtilities();
    if (afterLoad)
        u->processEndDocumentComplete(CountryPage, m_dialog.get());
    else
        u->processEndBeforeNavigate(CountryPage, m_dialog.get());

    QCOMPARE(m_browser->navigated.size(), 1);
    const QString address = m_browser->navigated.first();
    QVERIFY2(address.startsWith(QLatin1String("file:///")), qPrintable(address));
    const QUrl url(address, QUrl::StrictMode);
    QVERIFY2(url.isValid(), qPrintable(address));
    QCOMPARE(url.toLocalFile(), m_resource + QStringLiteral("/Webdepot/KTCountryPage.html"));
    QVERIFY(url.fragment().isNull());
    QCOMPARE(QUrlQuery(url).queryItemValue(kTempPathQueryKey, QUrl::FullyEncoded), QStringLiteral("/tmp/KT%20run/"));
    QCOMPARE(QUrlQuery(url).queryItemValue(kTempPathQueryKey, QUrl::FullyDecoded), QStringLiteral("/tmp/KT run/"));
}

void tst_PageRouting::virtualPageBeforeNavigateLoadsWithoutMessage()
{
    makeResourceFolder(QStringLiteral("res"), {});
    MessageBoxAnswerer answerer(QMessageBox::Ok);
    m_dialog->getUtilities()->processEndBeforeNavigate(QStringLiteral("ktquit.html"), m_dialog.get());
    QCOMPARE(m_browser->navigated.size(), 1);
    const QUrl url(m_browser->navigated.first());
    QCOMPARE(url.toLocalFile(), m_resource + QStringLiteral("/Webdepot/ktquit.html"));
    QCOMPARE(answerer.count(), 0);
    QVERIFY(m_dialog->getInternalData()->m_szCurrentPage.isEmpty());
}

void tst_PageRouting::virtualPageAfterLoadUsesPlaceholder()
{
    // The placeholder file is missing as well: a virtual page is loaded all the same.
    makeResourceFolder(QStringLiteral("res"), {});
    m_dialog->getUtilities()->processEndDocumentComplete(QuitPage, m_dialog.get());
    QCOMPARE(m_browser->navigated.size(), 1);
    const QUrl url(m_browser->navigated.first());
    QCOMPARE(url.toLocalFile(), m_resource + QStringLiteral("/Webdepot/KTPlaceHolder.html"));
    QCOMPARE(QUrlQuery(url).queryItemValue(kVirtualPageQueryKey), QuitPage);
    QCOMPARE(m_dialog->getInternalData()->m_szCurrentPage, QuitPage);
}

void tst_PageRouting::missingPageBeforeNavigate()
{
    makeResourceFolder(QStringLiteral("res"), {});
    MessageBoxAnswerer answerer(QMessageBox::Ok);
    m_dialog->getUtilities()->processEndBeforeNavigate(UserInfoPage, m_dialog.get());
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.lastText(), QStringLiteral("File not found:") + m_resource + QStringLiteral("/Webdepot/KTUserInfo.html"));
    QCOMPARE(answerer.lastTitle(), QStringLiteral("Norvex Licensing"));
    QVERIFY(m_browser->navigated.isEmpty());
    QVERIFY(m_dialog->getInternalData()->m_szCurrentPage.isEmpty());
}

void tst_PageRouting::missingPageAfterLoadRecordsPage()
{
    makeResourceFolder(QStringLiteral("res"), {});
    MessageBoxAnswerer answerer(QMessageBox::Ok);
    m_dialog->getUtilities()->processEndDocumentComplete(UserInfoPage, m_dialog.get());
    QCOMPARE(answerer.count(), 1);
    QVERIFY(answerer.lastText().startsWith(QStringLiteral("File not found:")));
    QVERIFY(m_browser->navigated.isEmpty());
    QCOMPARE(m_dialog->getInternalData()->m_szCurrentPage, UserInfoPage);
}

void tst_PageRouting::emptyPageIsIgnored()
{
    makeResourceFolder(QStringLiteral("res"), {});
    MessageBoxAnswerer answerer(QMessageBox::Ok);
    m_dialog->getUtilities()->processEndBeforeNavigate(QString(), m_dialog.get());
    m_dialog->getUtilities()->processEndDocumentComplete(QString(), m_dialog.get());
    QVERIFY(m_browser->navigated.isEmpty());
    QCOMPARE(answerer.count(), 0);
    QVERIFY(m_dialog->getInternalData()->m_szCurrentPage.isEmpty());
}

QTEST_MAIN(tst_PageRouting)
#include "tst_PageRouting.moc"
