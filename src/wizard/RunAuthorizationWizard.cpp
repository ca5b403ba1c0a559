#include "wizard/RunAuthorizationWizard.h"

#include "data/CInternalData.h"
#include "data/Deployment.h"
#include "data/KTConstants.h"
#include "data/OploAppData.h"
#include "data/PrivateFile.h"
#include "data/Utilities.h"
#include "kantrel/kantrel.h"
#include "platform/BrowserEngine.h"
#include "platform/CBrowserWidget.h"
#include "wizard/CPageHandler.h"
#include "wizard/CPortalWnd.h"
#include "wizard/PageHandlerFactory.h"
#include "wizard/Pages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTranslator>

namespace {

// The application object made here is kept for the life of the process: the web engine does
// not survive its application object being destroyed and a new one made.
bool ensureApplication()
{
    if (QCoreApplication* existing = QCoreApplication::instance())
        return qobject_cast<QApplication*>(existing) != nullptr;
    prepareBrowserEngine();
    static int argc = 0;
    static char* argv[] = {nullptr};
    new QApplication(argc, argv);
    return true;
}

QString withTrailingSlash(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// The existence checks and the browser's loads must see the same files: a relative folder of
// the host is taken against the working folder once, when the run starts.
QString absoluteFolder(const QString& path)
{
    const QString folder = QDir::fromNativeSeparators(path);
    if (folder.isEmpty() || !QDir::isRelativePath(folder))
        return path;
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(folder)));
}

QString chooseRegDataPath(const OploAppData& record, const Utilities& utilities)
{
    const QString hostPath = absoluteFolder(QDir::toNativeSeparators(record.m_szRegDataPath));
    // Only a folder can hold the registration data file; a file at that path is no choice.
    if (!hostPath.isEmpty() && QFileInfo(hostPath).isDir())
        return QDir::toNativeSeparators(withTrailingSlash(QDir::fromNativeSeparators(hostPath)));

    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir dir(dataHome.isEmpty() ? QDir::homePath() : dataHome);
    const bool made = PrivateFile::makeFolder(dir, kFrameworkFolderName);
    const bool changed = dir.cd(kFrameworkFolderName);
    const QString folder = (!made && !changed) ? utilities.m_szUserTempPath : dir.absolutePath();
    return QDir::toNativeSeparators(withTrailingSlash(QDir::fromNativeSeparators(folder)));
}

void copyHostRecord(const OploAppData& record, Utilities& u, CInternalData& d)
{
    u.m_nMode = record.m_nMode;
    const bool japanese = record.m_szLocale.compare(kJapanLocaleID, Qt::CaseInsensitive) == 0;
    if (!japanese) {
        u.m_szUserFirstName = record.m_szUserFirstName;
        u.m_szUserLastName = record.m_szUserLastName;
    } else {
        if (!record.m_szUserFirstName.isEmpty() || !record.m_szUserLastName.isEmpty())
            u.m_szUserFirstName = record.m_szUserFirstName + QLatin1Char(' ') + record.m_szUserLastName;
        if (!record.m_szKanaText1.isEmpty() || !record.m_szKanaText2.isEmpty())
            u.m_szUserLastName = record.m_szKanaText1 + QLatin1Char(' ') + record.m_szKanaText2;
        d.compkat = record.m_szKanaCompany.trimmed();
    }
    u.m_szUserCompany = record.m_szUserCompany;
    u.m_bVoluntary = record.m_bVoluntary;
    if (record.m_szProductCode.isEmpty()) {
        u.m_szProductCode.clear();
        u.m_szRelease.clear();
        u.m_szSubRelease.clear();
        u.m_szMinorRelease.clear();
    } else {
        u.m_szProductCode = record.m_szProductCode;
        u.m_szRelease = record.m_szRelease;
        u.m_szSubRelease = record.m_szSubRelease;
        u.m_szMinorRelease = record.m_szMinorRelease;
    }
    u.m_chReleaseType = record.m_chReleaseType;
    u.m_szProductName = record.m_szProductName;
}

QTranslator* installTranslator(const Utilities& utilities, const QString& fileName)
{
    auto* translator = new QTranslator();
    const QString path = utilities.GetFullFilename(fileName);
    if (QFileInfo::exists(path) && translator->load(path))
        QCoreApplication::installTranslator(translator);
    return translator;
}

void removeTranslators(QTranslator* program, QTranslator* toolkit)
{
    QCoreApplication::removeTranslator(program);
    QCoreApplication::removeTranslator(toolkit);
    delete program;
    delete toolkit;
}

// A name from the registration data file names a page file of "Webdepot/", never another path.
bool isPlainPageName(const QString& name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && name != QLatin1String("..");
}

}

int KTHostResultCode(unsigned int dialogResult)
{
    switch (dialogResult) {
    case KTDialogClosed:
        return KT_RESULT_CANCELLED;
    case KTDialogCompleted:
        return KT_RESULT_COMPLETED;
    case KTDialogCancelled:
        return KT_RESULT_CANCELLED;
    case KTDialogFailure:
        return KT_RESULT_FAILED;
    case KTDialogBack:
        return KT_RESULT_BACK;
    case KTDialogQuitAfterError10:
        return KT_RESULT_SERVER_ERROR_10;
    default:
        return KT_RESULT_CANCELLED;
    }
}

namespace {

int runWizard(const OploAppData& record)
{
    auto* dialog = new CPortalWnd();
    Utilities& u = *dialog->getUtilities();
    CInternalData& d = *dialog->getInternalData();
    const bool bringToFront = record.m_nParentPID > 0;
    if (bringToFront)
        dialog->setParentPID(record.m_nParentPID);

    u.ResetData();
    d.ResetData();
    d.m_szFrameworkVersion = QString::fromLatin1(zelqUtilVersionString());

    copyHostRecord(record, u, d);
    d.m_szRegDataPath = chooseRegDataPath(record, u);

    u.SetLocaleID(record.m_szLocale);
    u.SetResourceLocation(absoluteFolder(record.m_szResourceLocation));
    Deployment::useResourceFolder(u.m_szResourceLocation);

    QTranslator* programTranslator =
        installTranslator(u, QStringLiteral("%1%2").arg(TranslatorFilename, TranslatorExtPage));
    QTranslator* toolkitTranslator = installTranslator(u, QtTranslatorFileName + TranslatorExtPage);

    u.setupProxyIfEnabled();

    prepareBrowserEngine();
    dialog->setBrowserWidget(createBrowserWidget(dialog));

    d.SetRegistryLocation();
    d.m_szEncodedTempPath = Utilities::URLEncode(QDir::toNativeSeparators(u.m_szUserTempPath));

    u.m_nUsage = record.m_nUsage;
    u.m_resourceMap.insert(ResourceBannerImage, record.m_szBannerImagePath);
    u.m_resourceMap.insert(ResourceBandImage, record.m_szBandImagePath);
    u.m_bNoDynamic = record.m_bNoDynamic;
    d.m_nProcessStage = 0;
    u.m_bNoMarketingQuestion = record.m_bNoMarketingQuestion;

    d.Restore();
    if (record.m_szLocale.compare(kJapanLocaleID, Qt::CaseInsensitive) == 0 && !record.m_szKanaCompany.isEmpty())
        d.compkat = record.m_szKanaCompany.trimmed();
    if (d.m_bBeta)
        d.m_nProcessStage = 1;

    QString page = WebdepotFolder;
    CPageHandler* handler = nullptr;
    if (u.m_bVoluntary) {
        d.m_szReturnPage = BeginVoluntaryPage;
        d.m_szCountryReturnPage = BeginVoluntaryPage;
        u.CreateThinPackage();
        d.m_szStartPage = BeginVoluntaryPage;
        d.m_nNavigationType = 8;
        page += BeginVoluntaryPage;
        handler = CreatePageHandler(KTPageHandlerKind::BeginVoluntary);
    } else if (u.m_nMode == 6) {
        u.CreateThinPackage();
        d.m_szStartPage = ConnectTransferPage;
        page += ConnectTransferPage;
        handler = CreatePageHandler(KTPageHandlerKind::Dynamic);
    }

    if (!d.m_szDisplayThisPageOnly.isEmpty() && isPlainPageName(d.m_szDisplayThisPageOnly)) {
        page = QStringLiteral("%1%2").arg(WebdepotFolder, d.m_szDisplayThisPageOnly);
        delete handler;
        handler = GetPageHandlerForDisplayOnlyPage(d.m_szDisplayThisPageOnly);
    }

    const bool web = Utilities::IsWebAddress(page);
    if (!web) {
        page = QDir::toNativeSeparators(u.GetFullFilename(page));
        u.CreateVarInputFile();
    }
    if (!web && (!Utilities::IsFileExisting(page) || !handler)) {
        QMessageBox::critical(nullptr, dialog->getCaption(),
                              QCoreApplication::translate("QObject", "File not found:%1", "IDS_FILENOTFOUND").arg(page),
                              QMessageBox::Ok);
        delete handler;
        delete dialog;
        endBrowserProfile();
        removeTranslators(programTranslator, toolkitTranslator);
        return KT_RESULT_FAILED;
    }

    // The handler is in place before the browser can report anything of the first load.
    handler->setPortalWnd(dialog);
    dialog->setCurrentPage(handler);
    const QString url = web ? page
                            : Pages::LocalPageURL(QDir::fromNativeSeparators(page), kTempPathQueryKey,
                                                  d.m_szEncodedTempPath);
    dialog->getBrowserWidget()->navigate(url);

    dialog->raise();
    const QString icon = u.GetFullFilename(WebdepotFolder + kWindowIconFile);
    if (QFileInfo::exists(icon))
        dialog->setWindowIcon(QIcon(icon));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    if (bringToFront)
        dialog->startBringWndToFrontTimer();

    const int dialogResult = dialog->startEventLoop();
    const int code = KTHostResultCode(static_cast<unsigned int>(dialogResult));

    delete dialog;
    // Nothing the user gave this run, proxy credentials above all, outlives it in the engine.
    endBrowserProfile();
    removeTranslators(programTranslator, toolkitTranslator);
    return code;
}

}

int RunAuthorizationWizard(OploAppData* record)
{
    if (!record)
        return KT_RESULT_FAILED;
    if (!ensureApplication())
        return KT_RESULT_FAILED;
    return runWizard(*record);
}
