#pragma once

#include "wizard/CPageHandler.h"

class CKTProcessingErrorPage : public CPageHandler
{
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool& cancel) override;
};
