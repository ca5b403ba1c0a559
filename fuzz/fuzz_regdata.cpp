// The files the library reads, whatever they hold: the registration data file (read, saved and
// read again must give the same record), the earlier registration information pages, the
// information page that an update patches, the deployment settings and the custom environment.
#include "FuzzSupport.h"

#include "data/CInternalData.h"
#include "data/Deployment.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"

#include <QFile>

using namespace FuzzSupport;

// Fixed answer, so no path taken here depends on the machine's network.
bool Utilities::hasInternetConnection()
{
    return false;
}

namespace {

// One product, ZS 2013 in en_US, wired up for the library; just the folder and the release type
// vary. The two members hold each other's address, so a Run must not be copied.
struct Run
{
    explicit Run(const QString& folder, QChar releaseType)
    {
        data.m_pUtilities = &utilities;
        utilities.m_pInternalData = &data;
        utilities.m_szProductCode = QStringLiteral("ZS");
        utilities.m_szRelease = QStringLiteral("2013");
        utilities.m_szSubRelease = QStringLiteral("0");
        utilities.m_szMinorRelease = QStringLiteral("1");
        utilities.m_szLocaleID = QStringLiteral("en_US");
        utilities.m_szProductName = QStringLiteral("Zelq Studio");
        utilities.m_chReleaseType = releaseType;
        data.m_szRegDataPath = folder + QLatin1Char('/');
        // Comes last, once product, release, release type and folder are all set.
        data.SetRegistryLocation();
    }
    Utilities utilities;
    CInternalData data;
};

void writeFile(const QString& path, const uint8_t* data, size_t size)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
}

// The position in this list is the field number in the mismatch message, counted from 0, so field
// 1 is comp. A field left out here is not compared.
QStringList customerFields(const CInternalData& d)
{
    return {d.customertype, d.comp, d.compkat, d.dept, d.add1, d.add2, d.add3, d.city, d.state, d.statelong,
            d.zip, d.country, d.countrylong, d.sal, d.sallong, d.fname, d.lname, d.email, d.appusage,
            d.appusagelong, d.phone, d.phone1, d.phone2, d.fax, d.fax1, d.fax2, d.dealer, d.custid,
            d.m_szAssetID, d.m_szUserID, d.m_szDebugOploURL};
}

void registrationData(const uint8_t* data, size_t size, QChar releaseType)
{
    const QString folder = freshFolder(QStringLiteral("regdata"));
    QStringList first;
    {
        // This Run ends with the inner block, so the second one can get its values from the file
        // alone.
        Run run(folder, releaseType);
        writeFile(run.data.m_szRegDataINI, data, size);
        run.data.Restore();
        if (!run.data.m_szDebugOploURL.isEmpty())
            check(CInternalData::IsAcceptableDebugOploURL(run.data.m_szDebugOploURL, Deployment::current().makerDomain()),
                  "a debug URL outside the maker's domain was taken", run.data.m_szDebugOploURL);
        check(run.data.m_nCustomTimeout >= 0, "negative time-out read");
        // Without a record read there is nothing to send through Save.
        if (!run.data.m_bUserDataRead)
            return;
        // Taken before Save, so a value that Save itself altered would show up as a difference.
        first = customerFields(run.data);
        // Save's answer is not checked: after a damaged file it reports the read's format error.
        run.data.Save();
    }
    // The file now holds what Save wrote: read again, the record is the same.
    Run again(folder, releaseType);
    again.data.Restore();
    const QStringList second = customerFields(again.data);
    // Both values go into one arg call, so a "%3" inside the first is not taken for a place
    // marker.
    for (qsizetype i = 0; i < first.size(); ++i)
        check(first.at(i) == second.at(i), "a value changed on its way through Save and Restore",
              QStringLiteral("field %1: [%2] became [%3]").arg(i).arg(first.at(i), second.at(i)));
}

void earlierPages(const uint8_t* data, size_t size)
{
    const QString folder = freshFolder(QStringLiteral("earlier"));
    Run run(folder, QLatin1Char('F'));
    // The name puts the page one release before the 2013 of Run, in the same language.
    writeFile(folder + QStringLiteral("/ZS2012en_US") + RegInfoPage + RegInfoExtPage, data, size);
    run.data.collectRegInfoHTML(folder);
    check(run.data.m_prevProductInfo.size() <= 1, "one page gave several earlier registrations");
    // Decoding gives no more UTF-16 units than there were bytes, so the page's size bounds the
    // name.
    for (int i = 0; i < run.data.m_prevProductInfo.size(); ++i)
        check(run.data.GetPrevProductInfo(i).size() <= qsizetype(size), "a name longer than its page");
}

void pageUpdate(const uint8_t* data, size_t size)
{
    const QString folder = freshFolder(QStringLiteral("update"));
    Run run(folder, QLatin1Char('F'));
    writeFile(run.data.m_szRegDataPath + run.utilities.GetRegInfoHTML(), data, size);
    run.data.fname = QStringLiteral("Ann <b>");
    run.data.lname = QStringLiteral("Lee & Co");
    run.data.email = QStringLiteral("ann@example.com");
    run.data.phone = QStringLiteral("217");
    run.data.phone1 = QStringLiteral("5550100");
    // The result is not looked at, as the page may be any bytes; what counts is that the call
    // returns.
    run.utilities.UpdateRegInfoHTML();
}

void deployment(const uint8_t* data, size_t size)
{
    const QString folder = freshFolder(QStringLiteral("deployment"));
    writeFile(folder + QStringLiteral("/Deployment.ini"), data, size);
    // Whatever the file holds, the host and domain getters checked below must give values that
    // pass their validators, so a bad entry may not be handed on.
    const Deployment d = Deployment::fromResourceFolder(folder);
    check(Deployment::isValidHostAndPort(d.registrationServerHost()), "invalid registration host taken",
          d.registrationServerHost());
    check(Deployment::isValidHostName(d.makerWebHost()), "invalid maker host taken", d.makerWebHost());
    check(Deployment::isValidHostName(d.publicWebHost()), "invalid public host taken", d.publicWebHost());
    check(Deployment::isValidDomain(d.makerDomain()), "invalid domain taken", d.makerDomain());
    // Answers are dropped: these calls just have to return for whatever host was accepted.
    d.oploURL();
    d.registrationServerHostName();
    d.registrationServerPort();
}

void customEnvironment(const uint8_t* data, size_t size)
{
    const QString folder = freshFolder(QStringLiteral("environment"));
    const QString file = folder + QStringLiteral("/") + szZelqConfigXMLFile;
    writeFile(file, data, size);
    Utilities utilities;
    utilities.parseZelqConfigXMLFile(file);
    // No answer is checked in this mode; the parsing and the lookup just have to return.
    utilities.queryResourceLocation(folder, folder);
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // At least one byte is needed for the mode; -1 keeps the input out of the corpus.
    if (size < 1 || size > 64 * 1024)
        return -1;
    const uint8_t mode = data[0];
    ++data;
    --size;
    // A first byte of 9 gives 3, pageUpdate, which gets the remaining bytes, possibly none.
    // Changing the divisor or the order of cases gives stored inputs another meaning.
    switch (mode % 6) {
    case 0: registrationData(data, size, QLatin1Char('F')); break;
    case 1: registrationData(data, size, QLatin1Char('B')); break;
    case 2: earlierPages(data, size); break;
    case 3: pageUpdate(data, size); break;
    case 4: deployment(data, size); break;
    default: customEnvironment(data, size); break;
    }
    return 0;
}
