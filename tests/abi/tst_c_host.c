/* A host written in C: links libkantrel through its public header only. */
#include "kantrel/kantrel.h"

#include <stdio.h>
#include <string.h>

static int failures = 0;

#define CHECK(cond)                                                              \
    do {                                                                         \
        if (!(cond)) {                                                           \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                          \
        }                                                                        \
    } while (0)

int main(void)
{
    static const unsigned short name[] = {'K', 'a', 'n', 't', 'r', 'e', 'l', 0};
    static const unsigned short code[] = {'K', 'T', 0};
    static const unsigned short locale[] = {'j', 'a', '_', 'J', 'P', 0};
    static const unsigned short release[] = {'9', 0};
    static const unsigned short empty[] = {0};
    static const unsigned short kana[] = {0x30E4, 0x30DE, 0x30C0, 0};
    static const unsigned short folder[] = {'/', 't', 'm', 'p', 0};
    static const unsigned short missing[] = {'/', 'n', 'o', '/', 's', 'u', 'c', 'h', 0};

    OploAppData *record = KTCreateInstance();
    CHECK(record != NULL);

    KTSetProductInfo(record, name, code, locale, release, empty, NULL, 'F');
    KTSetUserInfo(record, name, name, name, NULL, NULL);
    KTSetKanaUserInfo(record, kana, kana, kana);
    KTSetRegDataPath(record, folder);
    KTSetResourceLocation(record, folder, -1);
    KTSetProductResourceValue(record, ResourceBannerImage, missing);
    KTSetProductResourceValue(record, (KTResourceType)7, folder);
    KTSetUsage(record, 3);
    KTSetNoDynamic(record, 1);
    KTSetNoMarketingQuestion(record, 0);
    KTSetParentPID(record, 1);
    KTResetAttributes(record);
    KTReleaseInstance(record);

    KTReleaseInstance(NULL);
    KTResetAttributes(NULL);
    KTSetProductInfo(NULL, name, code, locale, release, empty, empty, ' ');
    KTSetParentPID(NULL, 5);

    CHECK(KTVoluntaryRegistration(NULL) == 1);
    CHECK(KTRegistrationOnly(NULL) == 1);
    CHECK(KTDetectInternet() == -1);

    const KTBuildInformation *info = zelqUtilBuildInformation();
    CHECK(info != NULL);
    CHECK(sizeof *info == 40);
    if (info) {
        CHECK(info->version[0] == 9 && info->version[1] == 0 && info->version[2] == 23 && info->version[3] == 0);
        for (size_t i = 0; i < sizeof info->reserved; ++i)
            CHECK(info->reserved[i] == 0);
    }
    CHECK(strcmp(zelqUtilVersionString(), "9.0.23.0") == 0);
    CHECK(strcmp(zelqUtilVersionModifierString(), "a") == 0);
    CHECK(strcmp(zelqUtilFrameworkVersionString(), "9a") == 0);

    if (failures)
        fprintf(stderr, "%d check(s) failed\n", failures);
    else
        puts("C host: all checks passed");
    return failures ? 1 : 0;
}
