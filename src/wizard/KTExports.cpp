#include "kantrel/kantrel.h"

#include "data/OploAppData.h"
#include "kantrel_config.h"
#include "wizard/DetectResult.h"
#include "wizard/RunAuthorizationWizard.h"

#include <QDir>
#include <QFile>

#include <new>

static_assert(sizeof(KTBuildInformation) == 40, "the build record is 40 bytes");
static_assert(KANTREL_VERSION_MAJOR == 9 && KANTREL_VERSION_MINOR == 0 && KANTREL_VERSION_PATCH == 23,
              "the static version data below must follow the project version");

namespace {

const KTBuildInformation kBuildInformation = {{9, 0, 23, 0}, {0}};
const char kVersionString[] = "9.0.23.0";
const char kVersionModifierString[] = "a";
const char kFrameworkVersionString[] = "9a";

// Nothing may unwind into a C host; a run that throws (out of memory) counts as a failure.
template <typename F>
int32_t runEntry(OploAppData* record, F prepare)
{
    if (!record)
        return KT_RESULT_FAILED;
    try {
        prepare(*record);
        return RunAuthorizationWizard(record);
    } catch (...) {
        return KT_RESULT_FAILED;
    }
}

} // namespace

extern "C" {

KANTREL_EXPORT OploAppData* KTCreateInstance(void)
{
    try {
        auto* record = new OploAppData;
        record->m_chReleaseType = QChar(u'\0');
        record->ResetAttributes();
        return record;
    } catch (...) {
        return nullptr;
    }
}

KANTREL_EXPORT void KTReleaseInstance(OploAppData* record)
{
    delete record;
}

KANTREL_EXPORT void KTResetAttributes(OploAppData* record)
{
    if (record)
        record->ResetAttributes();
}

KANTREL_EXPORT void KTSetProductInfo(OploAppData* record, const unsigned short* productName,
                                     const unsigned short* productCode, const unsigned short* locale,
                                     const unsigned short* release, const unsigned short* subRelease,
                                     const unsigned short* minorRelease, unsigned short releaseType)
{
    if (!record)
        return;
    Transform(productName, record->m_szProductName, OploAppData::kProductNameLimit);
    Transform(productCode, record->m_szProductCode, OploAppData::kProductCodeLimit);
    Transform(locale, record->m_szLocale, OploAppData::kLocaleLimit);
    Transform(release, record->m_szRelease, OploAppData::kReleaseLimit);
    Transform(subRelease, record->m_szSubRelease, OploAppData::kSubReleaseLimit);
    Transform(minorRelease, record->m_szMinorRelease, OploAppData::kSubReleaseLimit);
    record->m_chReleaseType = QChar(char16_t(releaseType));
}

KANTREL_EXPORT void KTSetUserInfo(OploAppData* record, const unsigned short* firstName,
                                  const unsigned short* lastName, const unsigned short* company,
                                  const unsigned short* userText4, const unsigned short* userText5)
{
    if (!record)
        return;
    Transform(firstName, record->m_szUserFirstName, OploAppData::kNameLimit);
    Transform(lastName, record->m_szUserLastName, OploAppData::kNameLimit);
    Transform(company, record->m_szUserCompany, OploAppData::kNameLimit);
    Transform(userText4, record->m_szUserText4, OploAppData::kNameLimit);
    Transform(userText5, record->m_szUserText5, OploAppData::kNameLimit);
}

KANTREL_EXPORT void KTSetKanaUserInfo(OploAppData* record, const unsigned short* kana1,
                                      const unsigned short* kana2, const unsigned short* kanaCompany)
{
    if (!record)
        return;
    Transform(kana1, record->m_szKanaText1, OploAppData::kNameLimit);
    Transform(kana2, record->m_szKanaText2, OploAppData::kNameLimit);
    Transform(kanaCompany, record->m_szKanaCompany, OploAppData::kNameLimit);
}

KANTREL_EXPORT void KTSetRegDataPath(OploAppData* record, const unsigned short* folder)
{
    if (record)
        Transform(folder, record->m_szRegDataPath, OploAppData::kPathLimit);
}

KANTREL_EXPORT void KTSetResourceLocation(OploAppData* record, const unsigned short* folder, int32_t maxLength)
{
    if (record)
        Transform(folder, record->m_szResourceLocation, maxLength);
}

KANTREL_EXPORT void KTSetProductResourceValue(OploAppData* record, KTResourceType kind, const unsigned short* path)
{
    if (!record)
        return;
    QString file;
    Transform(path, file, OploAppData::kPathLimit);
    file = QDir::fromNativeSeparators(file);
    if (!QFile::exists(file))
        return;
    switch (static_cast<int>(kind)) {
    case ResourceBannerImage:
        record->m_szBannerImagePath = file;
        break;
    case ResourceBandImage:
        record->m_szBandImagePath = file;
        break;
    default:
        break;
    }
}

KANTREL_EXPORT void KTSetUsage(OploAppData* record, int32_t usage)
{
    if (record)
        record->m_nUsage = usage;
}

KANTREL_EXPORT void KTSetNoDynamic(OploAppData* record, unsigned char on)
{
    if (record)
        record->m_bNoDynamic = on != 0;
}

KANTREL_EXPORT void KTSetNoMarketingQuestion(OploAppData* record, unsigned char on)
{
    if (record)
        record->m_bNoMarketingQuestion = on != 0;
}

KANTREL_EXPORT void KTSetParentPID(OploAppData* record, int32_t pid)
{
    if (record)
        record->m_nParentPID = pid;
}

KANTREL_EXPORT int32_t KTVoluntaryRegistration(OploAppData* record)
{
    return runEntry(record, [](OploAppData& r) {
        r.m_bVoluntary = true;
        r.m_nMode = -1;
    });
}

KANTREL_EXPORT int32_t KTRegistrationOnly(OploAppData* record)
{
    return runEntry(record, [](OploAppData& r) { r.m_nMode = 6; });
}

KANTREL_EXPORT int32_t KTDetectInternet(void)
{
    return detect_result.load();
}

KANTREL_EXPORT const KTBuildInformation* zelqUtilBuildInformation(void)
{
    return &kBuildInformation;
}

KANTREL_EXPORT const char* zelqUtilVersionString(void)
{
    return kVersionString;
}

KANTREL_EXPORT const char* zelqUtilVersionModifierString(void)
{
    return kVersionModifierString;
}

KANTREL_EXPORT const char* zelqUtilFrameworkVersionString(void)
{
    return kFrameworkVersionString;
}

} // extern "C"
