#pragma once

#include "wizard/CPageHandler.h"

class CKTTimeoutPage : public CPageHandler
{
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool& cancel) override;
};
