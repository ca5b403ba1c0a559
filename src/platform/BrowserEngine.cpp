#include "platform/BrowserEngine.h"

#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <unistd.h>

void prepareBrowserEngine()
{
    if (!QCoreApplication::instance())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

namespace {

QWebEngineProfile* s_profile = nullptr;

}

QWebEngineProfile* browserProfile()
{
    if (!s_profile) {
        prepareBrowserEngine();
        // A profile without a storage name keeps everything in memory, in a network context of
        // its own.
        s_profile = new QWebEngineProfile(QCoreApplication::instance());
        s_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        s_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        QObject::connect(s_profile, &QObject::destroyed, [] { s_profile = nullptr; });
    }
    return s_profile;
}

void endBrowserProfile()
{
    delete s_profile;
    s_profile = nullptr;
}
