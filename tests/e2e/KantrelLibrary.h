#pragma once

#include <kantrel/kantrel.h>

#include <QString>

// The library as a host sees it: loaded with dlopen(), its exported functions found by name.
class KantrelLibrary
{
public:
    // Loads the library once per process; false (with error()) when it or a function is missing.
    static bool load();
    static QString error();
    static QString path();

    static decltype(&::KTCreateInstance) createInstance;
    static decltype(&::KTReleaseInstance) releaseInstance;
    static decltype(&::KTResetAttributes) resetAttributes;
    static decltype(&::KTSetProductInfo) setProductInfo;
    static decltype(&::KTSetUserInfo) setUserInfo;
    static decltype(&::KTSetKanaUserInfo) setKanaUserInfo;
    static decltype(&::KTSetRegDataPath) setRegDataPath;
    static decltype(&::KTSetResourceLocation) setResourceLocation;
    static decltype(&::KTSetProductResourceValue) setProductResourceValue;
    static decltype(&::KTSetUsage) setUsage;
    static decltype(&::KTSetNoDynamic) setNoDynamic;
    static decltype(&::KTSetNoMarketingQuestion) setNoMarketingQuestion;
    static decltype(&::KTSetParentPID) setParentPID;
    static decltype(&::KTVoluntaryRegistration) voluntaryRegistration;
    static decltype(&::KTRegistrationOnly) registrationOnly;
};
