#pragma once

#include "data/OSInfo.h"

#include <QByteArray>
#include <QString>

// Linux machine facts: /etc/os-release for the system's name and version, /proc/cpuinfo for
// the processor, QSysInfo where a file says nothing. The parsers are pure, for testing.
class MachineFacts
{
public:
    static OSInfo read();

    // Name and version from os-release text (NAME, VERSION, else VERSION_ID); missing stay empty.
    static OSInfo parseOsRelease(const QByteArray& text);
    // Processor text from /proc/cpuinfo: the first model name (or an equivalent label).
    static QString parseCpuInfo(const QByteArray& text);
};
