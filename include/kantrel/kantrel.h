#ifndef KANTREL_KANTREL_H
#define KANTREL_KANTREL_H

/* Public interface of libkantrel: a host creates a record, fills it, runs the
 * registration wizard with one of the two entry functions and releases the record.
 * Texts are NUL-terminated UTF-16 (wchar_t is 32-bit on this platform, so the
 * interface uses unsigned short). All functions belong on the host's GUI thread. */

#include <stdint.h>

#if defined(KANTREL_BUILDING)
#define KANTREL_EXPORT __attribute__((visibility("default")))
#else
#define KANTREL_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OploAppData OploAppData;

typedef enum KTResourceType {
    ResourceBannerImage = 0,
    ResourceBandImage = 1
} KTResourceType;

/* Host result codes of the entry functions. */
enum {
    KT_RESULT_COMPLETED = 0,
    KT_RESULT_FAILED = 1,
    KT_RESULT_BACK = 2,
    KT_RESULT_CANCELLED = 3,
    KT_RESULT_SERVER_ERROR_10 = 4
};

/* Static build record: the four version parts, then 24 zero bytes (40 bytes). */
typedef struct KTBuildInformation {
    int32_t version[4];
    unsigned char reserved[24];
} KTBuildInformation;

KANTREL_EXPORT OploAppData *KTCreateInstance(void);
KANTREL_EXPORT void KTReleaseInstance(OploAppData *record);
KANTREL_EXPORT void KTResetAttributes(OploAppData *record);

KANTREL_EXPORT void KTSetProductInfo(OploAppData *record, const unsigned short *productName,
                                     const unsigned short *productCode, const unsigned short *locale,
                                     const unsigned short *release, const unsigned short *subRelease,
                                     const unsigned short *minorRelease, unsigned short releaseType);
KANTREL_EXPORT void KTSetUserInfo(OploAppData *record, const unsigned short *firstName,
                                  const unsigned short *lastName, const unsigned short *company,
                                  const unsigned short *userText4, const unsigned short *userText5);
KANTREL_EXPORT void KTSetKanaUserInfo(OploAppData *record, const unsigned short *kana1,
                                      const unsigned short *kana2, const unsigned short *kanaCompany);
KANTREL_EXPORT void KTSetRegDataPath(OploAppData *record, const unsigned short *folder);
KANTREL_EXPORT void KTSetResourceLocation(OploAppData *record, const unsigned short *folder, int32_t maxLength);
KANTREL_EXPORT void KTSetProductResourceValue(OploAppData *record, KTResourceType kind, const unsigned short *path);
KANTREL_EXPORT void KTSetUsage(OploAppData *record, int32_t usage);
KANTREL_EXPORT void KTSetNoDynamic(OploAppData *record, unsigned char on);
KANTREL_EXPORT void KTSetNoMarketingQuestion(OploAppData *record, unsigned char on);
KANTREL_EXPORT void KTSetParentPID(OploAppData *record, int32_t pid);

/* Entry functions: return only when the wizard dialog has closed; 1 for a null record. */
KANTREL_EXPORT int32_t KTVoluntaryRegistration(OploAppData *record);
KANTREL_EXPORT int32_t KTRegistrationOnly(OploAppData *record);

/* Last result of the free connectivity test: -1 not run yet, 0 offline, 1 online. */
KANTREL_EXPORT int32_t KTDetectInternet(void);
/* System HTTP proxy: returns 0 none, 1 HTTP proxy (host and port filled), 2 automatic configuration. */
KANTREL_EXPORT int KTGetHTTPProxySetting(char *host, int hostSize, unsigned short *port);
/* Returns once the proxy detection started at load time has finished. */
KANTREL_EXPORT void waitForProxyToBeIdentified(void);

KANTREL_EXPORT const KTBuildInformation *zelqUtilBuildInformation(void);
KANTREL_EXPORT const char *zelqUtilVersionString(void);
KANTREL_EXPORT const char *zelqUtilVersionModifierString(void);
KANTREL_EXPORT const char *zelqUtilFrameworkVersionString(void);

#ifdef __cplusplus
}
#endif

#endif
