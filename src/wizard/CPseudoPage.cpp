#include "wizard/CPseudoPage.h"

void CPseudoPage::processDocComplete(QString)
{
}

void CPseudoPage::processBeforeNavigate(QString, bool& cancel)
{
    cancel = true;
}
