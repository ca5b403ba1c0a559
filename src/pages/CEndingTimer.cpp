/*
 * Requests the end page once after a delay: start() arms the timer, and its timeout runs the
 * redirect.
 */
#include "pages/CEndingTimer.h"

#include "data/KTConstants.h"
#include "data/Utilities.h"
#include "wizard/CPortalWnd.h"

namespace {
constexpr int kRedirectDelayMs = 1000;
}

CEndingTimer::CEndingTimer(void* utilities, void* dialog)
    : m_pUtilities(utilities)
    , m_pPortalWnd(dialog)
{
    m_timer.setInterval(kRedirectDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &CEndingTimer::DoRedirect);
}

CEndingTimer::~CEndingTimer()
{
    m_timer.stop();
}

void CEndingTimer::start()
{
    // Starting a running timer begins the full second again.
    m_timer.start();
}

void CEndingTimer::DoRedirect()
{
    // A QTimer repeats by default; stopping it gives one redirect per start.
    m_timer.stop();
    // The casts rely on the constructor having received exactly these two types.
    static_cast<Utilities*>(m_pUtilities)->processEndBeforeNavigate(EndingPage, static_cast<CPortalWnd*>(m_pPortalWnd));
}
