/*
 * Delays the return to the end page with a timer that is created on the first navigation to the
 * server address, reused for later ones and deleted with this handler.
 */
#include "pages/CEndingPage.h"

#include "data/Utilities.h"
#include "pages/CEndingTimer.h"
#include "pages/CExplorerHandler.h"
#include "pages/CHandlerSupport.h"
#include "wizard/CPortalWnd.h"

CEndingPage::~CEndingPage()
{
    delete m_pTimer;
}

void CEndingPage::processBeforeNavigate(QString url, bool&)
{
    if (!m_pPortalWnd || url.compare(m_pPortalWnd->serverURL(), Qt::CaseInsensitive) != 0)
        return;
    if (!m_pTimer)
        m_pTimer = new CEndingTimer(m_pPortalWnd->getUtilities(), m_pPortalWnd);
    m_pTimer->start();
}

void CEndingPage::processDocComplete(QString)
{
    CHandlerSupport::SetTitleFromPage(*this);
    Utilities* utilities = m_pPortalWnd->getUtilities();
    utilities->CreateRegInfoHTML();
    utilities->CreateRegEmailXML();
    // Rewrites the registration page once more, now with the fields copied from this page.
    CExplorerHandler::processEnding(m_pPortalWnd, m_pContent);
}
