#include "data/Utilities.h"

#include "data/CInternalData.h"
#include "data/KTConstants.h"
#include "platform/CBrowserWidget.h"
#include "wizard/CPageHandler.h"
#include "wizard/CPortalWnd.h"
#include "wizard/Pages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

void showFileNotFound(CPortalWnd* dialog, const QString& path)
{
    QMessageBox::critical(dialog, QCoreApplication::translate("QObject", "Norvex Licensing", "IDS_CAPTION"),
                          QCoreApplication::translate("QObject", "File not found:", "IDS_FILENOTFOUND") + path,
                          QMessageBox::Ok);
}

void navigateTo(CPortalWnd* dialog, const QString& url)
{
    if (dialog && dialog->getBrowserWidget())
        dialog->getBrowserWidget()->navigate(url);
}

}

void Utilities::InheritPage(CPageHandler* handler)
{
    if (!handler || !handler->getNextPage())
        return;
    CPageHandler* next = handler->takeNextPage();
    CPortalWnd* dialog = handler->getPortalWnd();
    next->setPortalWnd(dialog);
    if (dialog)
        dialog->setCurrentPage(next);
    delete handler;
}

bool Utilities::IsVirtualPage(const QString& page)
{
    for (const QString* virtualPage : {&QuitPage, &FailurePage, &CancelWithoutAskingPage}) {
        if (page.compare(*virtualPage, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void Utilities::processEndBeforeNavigate(const QString& page, CPortalWnd* dialog)
{
    if (page.isEmpty())
        return;
    const QString path = QDir::toNativeSeparators(GetFullFilename(WebdepotFolder + page));
    const QString value = QDir::toNativeSeparators(m_pInternalData ? m_pInternalData->m_szEncodedTempPath : QString());
    if (QFileInfo::exists(path) || IsVirtualPage(page))
        navigateTo(dialog, Pages::LocalPageURL(path, kTempPathQueryKey, value));
    else
        showFileNotFound(dialog, path);
}

void Utilities::processEndDocumentComplete(const QString& page, CPortalWnd* dialog)
{
    if (page.isEmpty())
        return;
    const bool isVirtual = IsVirtualPage(page);
    const QString relative = WebdepotFolder + (isVirtual ? PlaceHolderPage : page);
    const QString key = isVirtual ? kVirtualPageQueryKey : kTempPathQueryKey;
    QString value = isVirtual ? page : (m_pInternalData ? m_pInternalData->m_szEncodedTempPath : QString());
    const QString path = QDir::toNativeSeparators(GetFullFilename(relative));
    if (m_pInternalData)
        m_pInternalData->m_szCurrentPage = page;
    value = QDir::toNativeSeparators(value);
    if (QFileInfo::exists(path) || isVirtual)
        navigateTo(dialog, Pages::LocalPageURL(path, key, value));
    else
        showFileNotFound(dialog, path);
}
