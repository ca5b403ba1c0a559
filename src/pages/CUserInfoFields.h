#pragma once

#include "pages/CUserInfoErrorMessage.h"

#include <QString>

class IContentController;
class CInternalData;
class Utilities;

// The customer-details form without its window: filling it from the data record, and reading,
// storing and checking every field under the rules of the chosen country.
class CUserInfoFields
{
public:
    enum CombineStatus {
        FirstEmpty = 0x01,
        SecondEmpty = 0x02,
        FirstNotKana = 0x04,
        SecondNotKana = 0x08,
        FirstNotKanji = 0x10,
        SecondNotKanji = 0x20
    };
    enum CombineKind { NoRule = 0, KanaRule = 1, KanjiRule = 2 };

    static bool IsJapan(const QString& countryCode);
    static bool IsIndividual(const QString& customerType);
    static bool IsNorthAmerica(const QString& countryCode);
    static bool IsUnitedStates(const QString& countryCode);

    static void Fill(IContentController& page, const CInternalData& data, const Utilities& utilities);
    static CUserInfoErrorMessage::Flags ReadAndValidate(IContentController& page, CInternalData& data,
                                                        Utilities& utilities);

    static void SetCombineFields(IContentController& page, const QString& field1, const QString& field2,
                                 const QString& value);
    static QString GetCombineFields(IContentController& page, const QString& form, const QString& field,
                                    int* status, int kind);
};
