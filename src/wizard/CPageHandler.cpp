/*
 * Holds a page handler's content and its named successor, and settles when each is destroyed.
 */
#include "wizard/CPageHandler.h"

#include "platform/IContentController.h"

CPageHandler::~CPageHandler()
{
    delete m_pContent;
}

void CPageHandler::setNextPage(CPageHandler* next)
{
    // Naming the same successor twice must not destroy it.
    if (m_pNextPage != next)
        delete m_pNextPage;
    m_pNextPage = next;
}

CPageHandler* CPageHandler::takeNextPage()
{
    CPageHandler* next = m_pNextPage;
    m_pNextPage = nullptr;
    return next;
}

void CPageHandler::setContent(IContentController* content)
{
    if (m_pContent == content)
        return;
    delete m_pContent;
    m_pContent = content;
}
