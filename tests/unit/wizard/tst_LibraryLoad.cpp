#include "TestEnvironment.h"
#include "NetworkTestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTcpServer>
#include <QTest>

#include <atomic>

#include <dlfcn.h>

static TestEnvironment testEnvironment;

// Loads the built shared library the way a host does: loading it starts the proxy detection,
// the wait function returns once it has published, and unloading joins the thread.
class tst_LibraryLoad : public QObject
{
    Q_OBJECT

    static QString libraryPath()
    {
        return QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/libkantrel.so")).absoluteFilePath();
    }

private slots:
    void loadDetectsProxy_data()
    {
        QTest::addColumn<bool>("withProxy");
        QTest::newRow("proxy") << true;
        QTest::newRow("none") << false;
    }

    void loadDetectsProxy()
    {
        QFETCH(bool, withProxy);
        if (!QFileInfo::exists(libraryPath()))
            QSKIP("The shared library has not been built.");
        clearProxyEnvironment();
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
        if (withProxy)
            qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(listener.serverPort()).toLatin1());

        void* library = dlopen(QFile::encodeName(libraryPath()).constData(), RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(library, dlerror());
        auto* wait = reinterpret_cast<void (*)()>(dlsym(library, "waitForProxyToBeIdentified"));
        auto* type = static_cast<std::atomic<int>*>(dlsym(library, "proxy_type"));
        auto* port = static_cast<int*>(dlsym(library, "proxy_port"));
        auto* detect = reinterpret_cast<int (*)()>(dlsym(library, "KTDetectInternet"));
        QVERIFY(wait && type && port && detect);

        wait();
        QCOMPARE(type->load(), withProxy ? 1 : 0);
        QCOMPARE(*port, withProxy ? int(listener.serverPort()) : 0);
        QCOMPARE(detect(), -1);
        QCOMPARE(dlclose(library), 0);
    }
};

QTEST_GUILESS_MAIN(tst_LibraryLoad)
#include "tst_LibraryLoad.moc"
