#pragma once

#include "wizard/CPageHandler.h"

class CKTRegConfirmedPage : public CPageHandler
{
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool& cancel) override;
};
