#pragma once

#include "wizard/CPageHandler.h"

class CUserInfoPage : public CPageHandler
{
public:
    void processDocComplete(QString url) override;
    void processBeforeNavigate(QString url, bool& cancel) override;

    void SetCombineFields(QString field1, QString field2, QString value);
    QString GetCombineFields(QString form, QString field, int* status, int kind);

    void GatherCompanyNameErrorMessages(QString& text, int fieldFlags, bool required);
    void GatherAddressErrorMessages(QString& text, int fieldFlags, int addressFlags, bool required);
    void GatherNameErrorMessages(QString& text, int fieldFlags, bool required);
    void GatherDeptErrorMessages(QString& text, int departmentFlags, bool required);
    void GatherEmailPhoneFaxErrorMessages(QString& text, int fieldFlags, bool required);
};
