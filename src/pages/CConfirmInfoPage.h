#pragma once

#include "wizard/CPageHandler.h"

class CConfirmInfoPage : public CPageHandler
{
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool& cancel) override;
};
