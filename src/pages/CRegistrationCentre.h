#pragma once

#include <QString>

class IContentController;
class CInternalData;

// The hidden per-country fields that describe the registration centre, copied from a page
// into the data record.
class CRegistrationCentre
{
public:
    static void Read(IContentController& page, CInternalData& data);
    static QString StateLabel(const QString& text);
    static bool HasZipPostal(const QString& text);
};
