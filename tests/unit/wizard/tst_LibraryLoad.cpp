#include "TestEnvironment.h"
#include "NetworkTestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTcpServer>
#include <QTest>

#include <atomic>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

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

    // Exit status of the child: 0 when the detection published what the environment says.
    static int loadAndCheck(int expectedPort)
    {
        void* library = dlopen(QFile::encodeName(libraryPath()).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return 10;
        auto* wait = reinterpret_cast<void (*)()>(dlsym(library, "waitForProxyToBeIdentified"));
        auto* type = static_cast<std::atomic<int>*>(dlsym(library, "proxy_type"));
        auto* port = static_cast<int*>(dlsym(library, "proxy_port"));
        auto* detect = reinterpret_cast<int (*)()>(dlsym(library, "KTDetectInternet"));
        if (!wait || !type || !port || !detect)
            return 11;
        wait();
        if (type->load() != (expectedPort ? 1 : 0))
            return 12;
        if (*port != expectedPort)
            return 13;
        if (detect() != -1)
            return 14;
        return dlclose(library) == 0 ? 0 : 15;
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
        KT_REQUIRE(QFileInfo::exists(libraryPath()), "The shared library has not been built.");
        clearProxyEnvironment();
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
        if (withProxy)
            qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(listener.serverPort()).toLatin1());

        // The library stays loaded once loaded, so every case loads it in a process of its own.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0)
            _exit(loadAndCheck(withProxy ? int(listener.serverPort()) : 0));
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

QTEST_GUILESS_MAIN(tst_LibraryLoad)
#include "tst_LibraryLoad.moc"
