#include "KantrelLibrary.h"

#include <dlfcn.h>

namespace {
void* g_handle = nullptr;
QString g_error;

template <typename F>
bool resolve(F& target, const char* name)
{
    target = reinterpret_cast<F>(dlsym(g_handle, name));
    if (!target)
        g_error = QStringLiteral("missing export %1").arg(QLatin1String(name));
    return target != nullptr;
}
}

decltype(&::KTCreateInstance) KantrelLibrary::createInstance = nullptr;
decltype(&::KTReleaseInstance) KantrelLibrary::releaseInstance = nullptr;
decltype(&::KTResetAttributes) KantrelLibrary::resetAttributes = nullptr;
decltype(&::KTSetProductInfo) KantrelLibrary::setProductInfo = nullptr;
decltype(&::KTSetUserInfo) KantrelLibrary::setUserInfo = nullptr;
decltype(&::KTSetKanaUserInfo) KantrelLibrary::setKanaUserInfo = nullptr;
decltype(&::KTSetRegDataPath) KantrelLibrary::setRegDataPath = nullptr;
decltype(&::KTSetResourceLocation) KantrelLibrary::setResourceLocation = nullptr;
decltype(&::KTSetProductResourceValue) KantrelLibrary::setProductResourceValue = nullptr;
decltype(&::KTSetUsage) KantrelLibrary::setUsage = nullptr;
decltype(&::KTSetNoDynamic) KantrelLibrary::setNoDynamic = nullptr;
decltype(&::KTSetNoMarketingQuestion) KantrelLibrary::setNoMarketingQuestion = nullptr;
decltype(&::KTSetParentPID) KantrelLibrary::setParentPID = nullptr;
decltype(&::KTVoluntaryRegistration) KantrelLibrary::voluntaryRegistration = nullptr;
decltype(&::KTRegistrationOnly) KantrelLibrary::registrationOnly = nullptr;

QString KantrelLibrary::path()
{
    const QString fromEnv = qEnvironmentVariable("KANTREL_LIBRARY");
    return fromEnv.isEmpty() ? QStringLiteral(KANTREL_LIBRARY_PATH) : fromEnv;
}

QString KantrelLibrary::error()
{
    return g_error;
}

bool KantrelLibrary::load()
{
    if (g_handle)
        return g_error.isEmpty();
    g_handle = dlopen(path().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!g_handle) {
        g_error = QString::fromLocal8Bit(dlerror());
        return false;
    }
    return resolve(createInstance, "KTCreateInstance") && resolve(releaseInstance, "KTReleaseInstance")
        && resolve(resetAttributes, "KTResetAttributes") && resolve(setProductInfo, "KTSetProductInfo")
        && resolve(setUserInfo, "KTSetUserInfo") && resolve(setKanaUserInfo, "KTSetKanaUserInfo")
        && resolve(setRegDataPath, "KTSetRegDataPath") && resolve(setResourceLocation, "KTSetResourceLocation")
        && resolve(setProductResourceValue, "KTSetProductResourceValue") && resolve(setUsage, "KTSetUsage")
        && resolve(setNoDynamic, "KTSetNoDynamic") && resolve(setNoMarketingQuestion, "KTSetNoMarketingQuestion")
        && resolve(setParentPID, "KTSetParentPID") && resolve(voluntaryRegistration, "KTVoluntaryRegistration")
        && resolve(registrationOnly, "KTRegistrationOnly");
}
