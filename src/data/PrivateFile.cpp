#include "data/PrivateFile.h"

bool PrivateFile::open(QFile& file, QIODevice::OpenMode mode)
{
    if (!file.open(mode, kOwnerOnly))
        return false;
    if (!file.setPermissions(kOwnerOnly)) {
        file.close();
        return false;
    }
    return true;
}
