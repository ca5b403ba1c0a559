#pragma once

#include "wizard/CPageHandler.h"

// Keeps the dialog on its page: every link that the dialog does not take itself is cancelled.
class CPseudoPage : public CPageHandler
{
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool& cancel) override;
};
