/*
 * Sets up what a page handler needs in a test: a CPortalWnd with a fake browser, temporary folders
 * for resources and registration data, and known product values. A test builds one fixture, may
 * adjust data() or setOnline(), installs a handler with a FakeContent page, then calls the handler
 * directly with an address from localUrl(). Results are read back from data(), browser and the
 * dialog, and successorAs() tells which handler was named as the next one.
 */
#pragma once

#include "FakeBrowserWidget.h"
#include "FakeContent.h"
#include "MessageBoxAnswerer.h"

#include "data/CInternalData.h"
#include "data/Deployment.h"
#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "wizard/CPageHandler.h"
#include "wizard/CPortalWnd.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

// A wizard dialog with a fake browser, a resource folder holding the local pages and a
// registration data folder, with the connectivity state fixed by the test.
class HandlerFixture
{
public:
    HandlerFixture()
    {
        browser = new FakeBrowserWidget(&dialog);
        dialog.setBrowserWidget(browser);
        QDir().mkpath(m_resources.path() + QStringLiteral("/Webdepot"));
        // The pages are created empty; each QFile closes at the end of its loop pass.
        for (const QString& page : {ConnectPage, CountryPage, UserInfoPage, ConfirmInfoPage}) {
            QFile file(m_resources.path() + QStringLiteral("/Webdepot/") + page);
            file.open(QIODevice::WriteOnly);
        }
        utilities()->m_szResourceLocation = m_resources.path();
        utilities()->m_szProductCode = QStringLiteral("ABC");
        utilities()->m_szRelease = QStringLiteral("2011");
        utilities()->m_szLocaleID = QStringLiteral("en_US");
        utilities()->m_szProductName = QStringLiteral("Norvex Draw");
        // The path must end in a slash, because tests append file names straight to regDataPath().
        data()->m_szRegDataPath = m_regData.path() + QStringLiteral("/");
        data()->m_szEncodedTempPath = QStringLiteral("tmp");
        data()->SetRegistryLocation();
        setOnline(false);
    }

    Utilities* utilities() const { return dialog.getUtilities(); }
    CInternalData* data() const { return dialog.getInternalData(); }
    QString regDataPath() const { return data()->m_szRegDataPath; }
    QString varFile() const { return utilities()->m_szUserTempPath + ConfirmVars; }

    void setOnline(bool online)
    {
        Utilities* u = utilities();
        u->m_nProxyType = 0;
        u->m_nInternetConnection = online ? 1 : 0;
        u->m_bLastProbeFailed = 0;
        u->m_hostAddresses = QNetworkInterface::allAddresses();
    }

    // Installs a handler as the dialog's current one, on the given page.
    template <class Handler>
    Handler* install(FakeContent* page)
    {
        auto* handler = new Handler();
        handler->setPortalWnd(&dialog);
        handler->setContent(page);
        // The previous handler is deleted here, so a pointer from an earlier install() on the same
        // fixture must not be used afterwards.
        delete dialog.getCurrentPage();
        dialog.setCurrentPage(handler);
        return handler;
    }

    static QString localUrl(const QString& page)
    {
        return QStringLiteral("file:///opt/res/Webdepot/") + page + QStringLiteral("?p=%2Ftmp%2FKTx");
    }

    CPortalWnd dialog;
    FakeBrowserWidget* browser = nullptr;

private:
    QTemporaryDir m_resources;
    QTemporaryDir m_regData;
};

// Returns null both when there is no next page and when it has another type; tests that expect no
// successor check getNextPage() itself.
template <class T>
T* successorAs(CPageHandler* handler)
{
    return dynamic_cast<T*>(handler->getNextPage());
}
