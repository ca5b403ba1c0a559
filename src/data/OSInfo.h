#pragma once

#include <QString>

// Machine facts as the utility object stores them. The platform layer installs the reader
// that fills them (platform/MachineFacts); without one, Utilities::StoreOSInfo asks QSysInfo.
struct OSInfo
{
    QString m_szOSName;
    QString m_szOSVersion;
    QString m_szSystemType;

    using Reader = OSInfo (*)();
    static void setReader(Reader reader);
    static Reader reader();
};
