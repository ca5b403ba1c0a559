#pragma once

#include "wizard/CPageHandler.h"

class CEndingTimer;

// The end page: writes the documents on every load and, after a navigation to the registration
// server, loads itself again one second later.
class CEndingPage : public CPageHandler
{
public:
    CEndingPage() = default;
    ~CEndingPage() override;

    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool& cancel) override;

    CEndingTimer* redirectTimer() const { return m_pTimer; }

private:
    CEndingTimer* m_pTimer = nullptr;
};
