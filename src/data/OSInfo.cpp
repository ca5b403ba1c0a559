#include "data/OSInfo.h"

#include <atomic>

namespace {
std::atomic<OSInfo::Reader> gReader{nullptr};
}

void OSInfo::setReader(Reader reader)
{
    gReader.store(reader);
}

OSInfo::Reader OSInfo::reader()
{
    return gReader.load();
}
