#include "wizard/ProxyDetection.h"

#include "data/Deployment.h"
// Included before the load hook below so that these constants are initialised before it runs.
#include "data/KTConstants.h"
#include "platform/CSystemProxyReader.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QNetworkProxy>
#include <QUrl>

#include <chrono>
#include <thread>

#include <dlfcn.h>

std::atomic<int> proxy_type{-1};
int proxy_port = 0;
const unsigned short* proxy_address_KT = nullptr;
QByteArray proxy_adderss;
QString proxy_address_qt;
std::vector<int> network_interface_old;
pthread_t _thread{};

namespace {

constexpr int kHostBufferSize = 255;
constexpr int kWaitSliceMs = 5;

std::atomic<bool> gDetectionLaunched{false};
bool gThreadRunning = false;

// Test programs link the rooms statically and drive detection themselves; only the shared
// library starts the detection thread when it is loaded.
bool loadedAsSharedLibrary()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&kt_load), &info) == 0 || !info.dli_fname)
        return false;
    return QByteArray(info.dli_fname).contains("libkantrel.so");
}

struct ModuleHooks
{
    ModuleHooks()
    {
        if (!loadedAsSharedLibrary())
            return;
        m_bActive = true;
        proxy_adderss.clear();
        proxy_address_qt.clear();
        kt_load();
    }
    ~ModuleHooks()
    {
        if (m_bActive)
            kt_unload();
    }
    bool m_bActive = false;
};

// Defined after the variables it uses, so it is destroyed (and joins the thread) before them.
ModuleHooks gModuleHooks;

} // namespace

extern "C" KANTREL_EXPORT int KTGetHTTPProxySetting(char* host, int hostSize, unsigned short* port)
{
    return CSystemProxyReader::read(QUrl(gszOploURL()), host, hostSize, port);
}

extern "C" int GetHTTPProxySetting(char* host, int hostSize, unsigned short* port)
{
    return KTGetHTTPProxySetting(host, hostSize, port);
}

void setup_proxy()
{
    char host[kHostBufferSize] = {};
    unsigned short port = 0xFFFF;
    const int type = KTGetHTTPProxySetting(host, kHostBufferSize, &port);
    if (type == 1) {
        const QString name = QString::fromLatin1(host);
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, name, port));
        proxy_adderss = QByteArray(host);
        proxy_address_qt = name;
        proxy_address_KT = reinterpret_cast<const unsigned short*>(proxy_address_qt.utf16());
        proxy_port = port;
    }
    proxy_type.store(type, std::memory_order_release);
}

void* run(void*)
{
    setup_proxy();
    return nullptr;
}

void kt_load()
{
    gDetectionLaunched.store(true);
    proxy_type.store(-1, std::memory_order_relaxed);
    network_interface_old.clear();
    gThreadRunning = pthread_create(&_thread, nullptr, run, nullptr) == 0;
    // Without a thread nobody would ever publish a type and the wait would never end.
    if (!gThreadRunning)
        proxy_type.store(0, std::memory_order_release);
}

void kt_unload()
{
    if (gThreadRunning) {
        pthread_join(_thread, nullptr);
        gThreadRunning = false;
    }
    network_interface_old.clear();
    network_interface_old.shrink_to_fit();
}

extern "C" KANTREL_EXPORT void waitForProxyToBeIdentified(void)
{
    // A program that links the library statically never loaded it: detect here instead.
    if (!gDetectionLaunched.exchange(true)) {
        setup_proxy();
        return;
    }
    while (proxy_type.load(std::memory_order_acquire) < 0) {
        if (QAbstractEventDispatcher::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, kWaitSliceMs);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(kWaitSliceMs));
    }
}
