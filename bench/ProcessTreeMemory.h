#pragma once

#include <sys/types.h>

#include <QList>

// Proportional set size of a process and all its descendants (the web engine's helper
// processes included), read from /proc/<pid>/smaps_rollup.
class ProcessTreeMemory
{
public:
    static QList<pid_t> tree(pid_t root);
    // Sum in KiB; processes that end while being read count as zero.
    static qint64 pssKiB(pid_t root);
};
