#include "BrowserTestSupport.h"

#include "platform/ScriptWorld.h"

#include <QWebEngineScriptCollection>

// Which world a document gives the scripts, and the guard that tells a call it reached the other.
class tst_ScriptWorld : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void worldFollowsTheDocument_data();
    void worldFollowsTheDocument();

private:
    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<FixtureCopy> m_files;
};

void tst_ScriptWorld::initTestCase()
{
    m_server = std::make_unique<LocalHttpServer>();
    QVERIFY(m_server->port() != 0);
    m_server->pages.insert("/page.html", "<!DOCTYPE html><html><body><iframe srcdoc=\"<p>x</p>\"></iframe></body></html>");
    m_files = std::make_unique<FixtureCopy>(m_server->port());
}

void tst_ScriptWorld::worldFollowsTheDocument_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<quint32>("world");
    QTest::newRow("local file") << "file:frames.html" << quint32(QWebEngineScript::MainWorld);
    QTest::newRow("server page") << "http:/page.html" << quint32(QWebEngineScript::ApplicationWorld);
    QTest::newRow("data address") << "data:text/html,<p>x</p>" << quint32(QWebEngineScript::ApplicationWorld);
}

void tst_ScriptWorld::worldFollowsTheDocument()
{
    QFETCH(QString, address);
    QFETCH(quint32, world);
    QUrl url(address);
    if (address.startsWith(QLatin1String("file:")))
        url = m_files->url(address.mid(5));
    else if (address.startsWith(QLatin1String("http:")))
        url = QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->port()).arg(address.mid(5)));
    QCOMPARE(ScriptWorld::forDocument(url), world);

    QWebEnginePage page(browserProfile());
    ScriptWorld::insert(page.scripts(), QStringLiteral("probe"), QStringLiteral("window.__probe = 'here';"));
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.load(url);
    QVERIFY(loaded.wait(20000));
    QVERIFY(loaded.constFirst().constFirst().toBool());
    const quint32 other = ScriptWorld::otherWorld(world);
    QCOMPARE(runInPage(&page, QStringLiteral("window.__probe"), world).toString(), QStringLiteral("here"));
    QCOMPARE(runInPage(&page, QStringLiteral("typeof window.__probe"), other).toString(), QStringLiteral("undefined"));
    // A frame of the same kind of document has them in the same world.
    QCOMPARE(runInPage(&page, QStringLiteral("frames.length ? String(frames[0].__probe) : 'here'"), world).toString(),
             QStringLiteral("here"));

    const QVariant answered = runInPage(&page, ScriptWorld::guarded(world, QStringLiteral("window.__probe")), world);
    QCOMPARE(answered.toString(), QStringLiteral("here"));
    QVERIFY(!ScriptWorld::isOtherWorldAnswer(answered));
    QVERIFY(ScriptWorld::isOtherWorldAnswer(
        runInPage(&page, ScriptWorld::guarded(other, QStringLiteral("window.__probe = 'there'")), other)));
    QCOMPARE(runInPage(&page, QStringLiteral("typeof window.__probe"), other).toString(), QStringLiteral("undefined"));

    ScriptWorld::remove(page.scripts(), QStringLiteral("probe"));
    QVERIFY(!ScriptWorld::contains(page.scripts(), QStringLiteral("probe")));
    QVERIFY(page.scripts().toList().isEmpty());
}

KT_BROWSER_TEST_MAIN(tst_ScriptWorld)
#include "tst_ScriptWorld.moc"
