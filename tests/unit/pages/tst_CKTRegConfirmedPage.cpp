/*
 * Checks that the registration confirmed page writes its two documents on load and picks a
 * successor for clicked links. The first test loads the same handler twice and looks for both
 * files each time. The second is driven by a table that pairs a URL and a starting cancel value
 * with the expected outcome.
 */
#include "HandlerFixture.h"
#include "TestEnvironment.h"

#include "pages/CDynamicPage.h"
#include "pages/CKTRegConfirmedPage.h"

#include <QFileInfo>
#include <QtTest>

static TestEnvironment s_environment;

class tst_CKTRegConfirmedPage : public QObject
{
    Q_OBJECT

private slots:
    void everyLoadWritesBothDocuments();
    void links_data();
    void links();
};

void tst_CKTRegConfirmedPage::everyLoadWritesBothDocuments()
{
    HandlerFixture f;
    auto* page = new FakeContent;
    page->title = "Registered";
    auto* handler = f.install<CKTRegConfirmedPage>(page);
    const QString info = f.regDataPath() + f.utilities()->GetRegInfoHTML();
    const QString mail = f.regDataPath() + f.utilities()->GetRegEmailXML();
    // Both files are deleted before each pass, so the second pass fails if the handler writes them
    // on its first load only.
    for (int load = 0; load < 2; ++load) {
        QFile::remove(info);
        QFile::remove(mail);
        handler->processDocComplete(QString());
        QVERIFY(QFileInfo::exists(info));
        QVERIFY(QFileInfo::exists(mail));
    }
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("Norvex Licensing - Registered"));
}

void tst_CKTRegConfirmedPage::links_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("cancelBefore");
    QTest::addColumn<bool>("dynamic");

    QTest::newRow("web address") << "https://other.example/survey" << false << true;
    // Starting from true shows that a web link doesn't reset cancel, which a row starting from
    // false couldn't reveal.
    QTest::newRow("web address in capitals, cancel kept") << "HTTP://other.example/" << true << true;
    QTest::newRow("local page names none") << HandlerFixture::localUrl(CountryPage) << false << false;
    QTest::newRow("local page, cancel kept") << HandlerFixture::localUrl(BeginRegPage) << true << false;
}

void tst_CKTRegConfirmedPage::links()
{
    QFETCH(QString, url);
    QFETCH(bool, cancelBefore);
    QFETCH(bool, dynamic);

    HandlerFixture f;
    auto* handler = f.install<CKTRegConfirmedPage>(new FakeContent);
    bool cancel = cancelBefore;
    handler->processBeforeNavigate(url, cancel);
    QCOMPARE(cancel, cancelBefore);
    QCOMPARE(successorAs<CDynamicPage>(handler) != nullptr, dynamic);
    // With dynamic false there must be no successor of whatever type, not merely no CDynamicPage.
    QCOMPARE(handler->getNextPage() != nullptr, dynamic);
}

QTEST_MAIN(tst_CKTRegConfirmedPage)
#include "tst_CKTRegConfirmedPage.moc"
