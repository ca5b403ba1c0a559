#pragma once

#include "wizard/CPageHandler.h"

class CCountryPage : public CPageHandler
{
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool& cancel) override;

    // The text shown when the user goes on without choosing a country.
    static QString MissingCountryMessage();
    // The prompt option and an empty value both mean that no country is chosen.
    static bool IsCountryChosen(const QString& countryCode);
};
