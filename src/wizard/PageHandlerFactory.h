#pragma once

#include <QString>

class CPageHandler;

// A new handler for the named page (exact, case-sensitive name); unknown names get the
// registration start page's handler. The caller owns the result and sets its dialog.
CPageHandler* GetPageHandlerForDisplayOnlyPage(QString page);

// The handlers that the dialog and the main routine create themselves.
enum class KTPageHandlerKind {
    BeginReg,
    BeginVoluntary,
    Connect,
    ContactNorvex,
    Dynamic,
    ProcessingError,
    Timeout
};
CPageHandler* CreatePageHandler(KTPageHandlerKind kind);
