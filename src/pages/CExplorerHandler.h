#pragma once

class CPortalWnd;
class IContentController;

class CExplorerHandler
{
public:
    CExplorerHandler() = delete;

    // Copies the registration-centre data of the loaded end page into the data record and
    // rewrites the registration information page.
    static void processEnding(CPortalWnd* dialog, IContentController* page);
};
