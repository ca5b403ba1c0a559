#pragma once

#include <QString>

class CPageHandler;
class IContentController;

// What the page handlers share: page-name tests, the page they read, the window title, the
// refusal message box and the way a start page goes online.
class CHandlerSupport
{
public:
    CHandlerSupport() = delete;

    static bool IsPage(const QString& target, const QString& page);

    // The handler's current document, or a blank one when it has none yet.
    static IContentController& PageOf(CPageHandler& handler);
    static void SetTitleFromPage(CPageHandler& handler);
    // Critical box without parent, titled with the dialog's caption, one OK button.
    static void ShowRefusal(CPageHandler& handler, const QString& text);

    // Online: the server-page handler follows and the browser goes on to the server. Offline:
    // the request is cancelled and the connect page loaded, with its handler as successor.
    static void GoOnline(CPageHandler& handler, bool& cancel);
};
