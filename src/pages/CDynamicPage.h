#pragma once

#include "wizard/CPageHandler.h"

class IContentController;

// Drives the wizard while the browser shows the registration server's answer pages: reads the
// verdict of each page into the data record and chooses the next step.
class CDynamicPage : public CPageHandler
{
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool& cancel) override;

    // Reads the answer of the loaded page into the data record; returns the result number.
    int processCatchDoc(IContentController* content);
    void getCustomerInfo(IContentController* content);

    // The number an "error" field stands for, read as an unsigned decimal (blanks around it
    // allowed); false when it is no such number or does not fit a result number.
    static bool parseErrorNumber(const QString& text, int* number);

private:
    bool isServerPage(const QString& url) const;

    QString m_szLastURL;
};
