/* Demo host: loads libkantrel the way a host application does (dlopen + dlsym), fills a
 * record from its command line, prints the library's version data and runs the wizard. */
#define _POSIX_C_SOURCE 200809L

#include "kantrel/kantrel.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifndef KANTREL_LIBRARY_PATH
#define KANTREL_LIBRARY_PATH "libkantrel.so.9"
#endif

typedef OploAppData *(*CreateFn)(void);
typedef void (*RecordFn)(OploAppData *);
typedef void (*ProductInfoFn)(OploAppData *, const unsigned short *, const unsigned short *,
                              const unsigned short *, const unsigned short *, const unsigned short *,
                              const unsigned short *, unsigned short);
typedef void (*UserInfoFn)(OploAppData *, const unsigned short *, const unsigned short *,
                           const unsigned short *, const unsigned short *, const unsigned short *);
typedef void (*KanaInfoFn)(OploAppData *, const unsigned short *, const unsigned short *,
                           const unsigned short *);
typedef void (*TextFn)(OploAppData *, const unsigned short *);
typedef void (*LocationFn)(OploAppData *, const unsigned short *, int32_t);
typedef void (*ResourceFn)(OploAppData *, KTResourceType, const unsigned short *);
typedef void (*IntFn)(OploAppData *, int32_t);
typedef void (*SwitchFn)(OploAppData *, unsigned char);
typedef int32_t (*EntryFn)(OploAppData *);
typedef int32_t (*QueryFn)(void);
typedef const KTBuildInformation *(*BuildInfoFn)(void);
typedef const char *(*StringFn)(void);

struct Options {
    const char *library;
    const char *productName, *productCode, *locale, *release, *subRelease, *minorRelease;
    const char *releaseType;
    const char *firstName, *lastName, *company, *userText4, *userText5;
    const char *kana1, *kana2, *kanaCompany;
    const char *regData, *resources, *banner, *band;
    const char *mode;
    int usage, parentPid, noDynamic, noMarketingQuestion, printVersion;
};

/* UTF-8 to NUL-terminated UTF-16; malformed input becomes U+FFFD. The caller frees. */
static unsigned short *utf16(const char *s)
{
    if (!s)
        return NULL;
    size_t n = strlen(s);
    unsigned short *out = malloc((n + 1) * sizeof *out);
    if (!out) {
        fputs("out of memory\n", stderr);
        exit(1);
    }
    size_t o = 0;
    const unsigned char *p = (const unsigned char *)s;
    while (*p) {
        unsigned long cp;
        int extra;
        if (*p < 0x80) { cp = *p; extra = 0; }
        else if ((*p & 0xE0) == 0xC0) { cp = *p & 0x1F; extra = 1; }
        else if ((*p & 0xF0) == 0xE0) { cp = *p & 0x0F; extra = 2; }
        else if ((*p & 0xF8) == 0xF0) { cp = *p & 0x07; extra = 3; }
        else { out[o++] = 0xFFFD; ++p; continue; }
        ++p;
        int ok = 1;
        for (int i = 0; i < extra; ++i) {
            if ((*p & 0xC0) != 0x80) { ok = 0; break; }
            cp = (cp << 6) | (*p++ & 0x3F);
        }
        static const unsigned long minimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out[o++] = 0xFFFD;
        } else if (cp >= 0x10000) {
            cp -= 0x10000;
            out[o++] = (unsigned short)(0xD800 + (cp >> 10));
            out[o++] = (unsigned short)(0xDC00 + (cp & 0x3FF));
        } else {
            out[o++] = (unsigned short)cp;
        }
    }
    out[o] = 0;
    return out;
}

static void *symbol(void *library, const char *name)
{
    void *f = dlsym(library, name);
    if (!f) {
        fprintf(stderr, "kantrel-demo-host: the library does not export %s\n", name);
        exit(1);
    }
    return f;
}

static void usage(FILE *to)
{
    fputs("usage: kantrel-demo-host [options]\n"
          "  --library PATH            shared library to load (default: the one built with this host)\n"
          "  --product-name TEXT       --product-code TEXT    --locale TEXT (default en_US)\n"
          "  --release TEXT            --sub-release TEXT     --minor-release TEXT\n"
          "  --release-type CHAR       (F marks a final release)\n"
          "  --first-name TEXT         --last-name TEXT       --company TEXT\n"
          "  --user-text4 TEXT         --user-text5 TEXT\n"
          "  --kana1 TEXT              --kana2 TEXT           --kana-company TEXT\n"
          "  --regdata FOLDER          folder of the registration data file\n"
          "  --resources FOLDER        localized resource folder (holds Webdepot/)\n"
          "  --banner FILE             --band FILE            image files for the pages\n"
          "  --usage N                 --parent-pid PID\n"
          "  --no-dynamic              --no-marketing-question\n"
          "  --mode voluntary|regonly  entry function to run (default voluntary)\n"
          "  --print-version           print the version data only, do not run the wizard\n",
          to);
}

static int parse(int argc, char **argv, struct Options *o)
{
    struct { const char *name; const char **target; } texts[] = {
        {"--library", &o->library}, {"--product-name", &o->productName},
        {"--product-code", &o->productCode}, {"--locale", &o->locale}, {"--release", &o->release},
        {"--sub-release", &o->subRelease}, {"--minor-release", &o->minorRelease},
        {"--release-type", &o->releaseType}, {"--first-name", &o->firstName},
        {"--last-name", &o->lastName}, {"--company", &o->company}, {"--user-text4", &o->userText4},
        {"--user-text5", &o->userText5}, {"--kana1", &o->kana1}, {"--kana2", &o->kana2},
        {"--kana-company", &o->kanaCompany}, {"--regdata", &o->regData},
        {"--resources", &o->resources}, {"--banner", &o->banner}, {"--band", &o->band},
        {"--mode", &o->mode},
    };
    const char *usageText = NULL, *pidText = NULL;
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (!strcmp(a, "--help") || !strcmp(a, "-h")) { usage(stdout); exit(0); }
        if (!strcmp(a, "--print-version")) { o->printVersion = 1; continue; }
        if (!strcmp(a, "--no-dynamic")) { o->noDynamic = 1; continue; }
        if (!strcmp(a, "--no-marketing-question")) { o->noMarketingQuestion = 1; continue; }
        const char **target = NULL;
        if (!strcmp(a, "--usage")) target = &usageText;
        else if (!strcmp(a, "--parent-pid")) target = &pidText;
        for (size_t t = 0; !target && t < sizeof texts / sizeof texts[0]; ++t)
            if (!strcmp(a, texts[t].name))
                target = texts[t].target;
        if (!target) {
            fprintf(stderr, "kantrel-demo-host: unknown option %s\n", a);
            return 0;
        }
        if (i + 1 >= argc) {
            fprintf(stderr, "kantrel-demo-host: %s needs a value\n", a);
            return 0;
        }
        *target = argv[++i];
    }
    char *end = NULL;
    if (usageText) {
        o->usage = (int)strtol(usageText, &end, 10);
        if (!*usageText || *end) { fprintf(stderr, "kantrel-demo-host: bad --usage %s\n", usageText); return 0; }
    }
    if (pidText) {
        o->parentPid = (int)strtol(pidText, &end, 10);
        if (!*pidText || *end) { fprintf(stderr, "kantrel-demo-host: bad --parent-pid %s\n", pidText); return 0; }
    }
    if (strcmp(o->mode, "voluntary") && strcmp(o->mode, "regonly")) {
        fprintf(stderr, "kantrel-demo-host: --mode must be voluntary or regonly\n");
        return 0;
    }
    if (o->releaseType && strlen(o->releaseType) != 1) {
        fprintf(stderr, "kantrel-demo-host: --release-type takes one ASCII character\n");
        return 0;
    }
    return 1;
}

int main(int argc, char **argv)
{
    struct Options o;
    memset(&o, 0, sizeof o);
    o.library = KANTREL_LIBRARY_PATH;
    o.mode = "voluntary";
    o.parentPid = -1;
    if (!parse(argc, argv, &o)) {
        usage(stderr);
        return 2;
    }

    void *lib = dlopen(o.library, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "kantrel-demo-host: cannot load %s: %s\n", o.library, dlerror());
        return 1;
    }

    const KTBuildInformation *build = ((BuildInfoFn)symbol(lib, "zelqUtilBuildInformation"))();
    printf("library: %s\n", o.library);
    printf("version: %s\n", ((StringFn)symbol(lib, "zelqUtilVersionString"))());
    printf("modifier: %s\n", ((StringFn)symbol(lib, "zelqUtilVersionModifierString"))());
    printf("framework version: %s\n", ((StringFn)symbol(lib, "zelqUtilFrameworkVersionString"))());
    printf("build information: %d.%d.%d.%d\n", (int)build->version[0], (int)build->version[1],
           (int)build->version[2], (int)build->version[3]);
    printf("internet (free test): %d\n", (int)((QueryFn)symbol(lib, "KTDetectInternet"))());

    OploAppData *record = ((CreateFn)symbol(lib, "KTCreateInstance"))();
    if (!record) {
        fputs("kantrel-demo-host: KTCreateInstance failed\n", stderr);
        return 1;
    }

    enum { NAME, CODE, LOCALE, RELEASE, SUB, MINOR, FIRST, LAST, COMPANY, TEXT4, TEXT5,
           KANA1, KANA2, KANA_COMPANY, REGDATA, RESOURCES, BANNER, BAND, TEXT_COUNT };
    const char *const given[TEXT_COUNT] = {
        o.productName, o.productCode, o.locale, o.release, o.subRelease, o.minorRelease,
        o.firstName, o.lastName, o.company, o.userText4, o.userText5,
        o.kana1, o.kana2, o.kanaCompany, o.regData, o.resources, o.banner, o.band};
    /* An option not given stays NULL, which leaves the record's default in place. */
    unsigned short *t[TEXT_COUNT];
    for (int i = 0; i < TEXT_COUNT; ++i)
        t[i] = utf16(given[i]);

    ((ProductInfoFn)symbol(lib, "KTSetProductInfo"))(
        record, t[NAME], t[CODE], t[LOCALE], t[RELEASE], t[SUB], t[MINOR],
        (unsigned short)(o.releaseType ? o.releaseType[0] : ' '));
    ((UserInfoFn)symbol(lib, "KTSetUserInfo"))(record, t[FIRST], t[LAST], t[COMPANY], t[TEXT4], t[TEXT5]);
    ((KanaInfoFn)symbol(lib, "KTSetKanaUserInfo"))(record, t[KANA1], t[KANA2], t[KANA_COMPANY]);
    ((TextFn)symbol(lib, "KTSetRegDataPath"))(record, t[REGDATA]);
    ((LocationFn)symbol(lib, "KTSetResourceLocation"))(record, t[RESOURCES], -1);
    if (t[BANNER])
        ((ResourceFn)symbol(lib, "KTSetProductResourceValue"))(record, ResourceBannerImage, t[BANNER]);
    if (t[BAND])
        ((ResourceFn)symbol(lib, "KTSetProductResourceValue"))(record, ResourceBandImage, t[BAND]);
    ((IntFn)symbol(lib, "KTSetUsage"))(record, o.usage);
    ((SwitchFn)symbol(lib, "KTSetNoDynamic"))(record, (unsigned char)o.noDynamic);
    ((SwitchFn)symbol(lib, "KTSetNoMarketingQuestion"))(record, (unsigned char)o.noMarketingQuestion);
    ((IntFn)symbol(lib, "KTSetParentPID"))(record, o.parentPid);
    for (int i = 0; i < TEXT_COUNT; ++i)
        free(t[i]);

    int status = 0;
    if (!o.printVersion) {
        const char *entry = strcmp(o.mode, "regonly") ? "KTVoluntaryRegistration" : "KTRegistrationOnly";
        const int32_t result = ((EntryFn)symbol(lib, entry))(record);
        printf("%s: result %d\n", entry, (int)result);
        status = (int)result;
    }

    ((RecordFn)symbol(lib, "KTReleaseInstance"))(record);
    /* The library stays loaded until the process ends, as in a real host: after a run its
     * application object lives on with the process. */
    return status;
}
