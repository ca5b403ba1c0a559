#pragma once

#include <QString>

class CPortalWnd;
class IContentController;

// Base of every page handler. The dialog passes each navigation it does not take itself to
// processBeforeNavigate and each finished load to processDocComplete. A handler only names its
// successor; the dialog installs it (Utilities::InheritPage) and destroys the old handler.
class CPageHandler
{
public:
    CPageHandler() = default;
    virtual ~CPageHandler();

    virtual void processDocComplete(QString url) = 0;
    virtual void processBeforeNavigate(QString url, bool& cancel) = 0;

    CPortalWnd* getPortalWnd() const { return m_pPortalWnd; }
    void setPortalWnd(CPortalWnd* dialog) { m_pPortalWnd = dialog; }

    // The successor is not owned until the hand-over; naming a second one drops the first.
    CPageHandler* getNextPage() const { return m_pNextPage; }
    void setNextPage(CPageHandler* next);
    // Gives up the successor without destroying it (the hand-over).
    CPageHandler* takeNextPage();

    // Owned; replacing it destroys the previous one.
    IContentController* getContent() const { return m_pContent; }
    void setContent(IContentController* content);

    CPageHandler(const CPageHandler&) = delete;
    CPageHandler& operator=(const CPageHandler&) = delete;

protected:
    CPortalWnd* m_pPortalWnd = nullptr;
    CPageHandler* m_pNextPage = nullptr;
    IContentController* m_pContent = nullptr;
};
