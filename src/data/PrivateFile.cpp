#include "data/PrivateFile.h"

#include <QDir>
#include <QFileInfo>

bool PrivateFile::open(QFile& file, QIODevice::OpenMode mode)
{
    if (!file.open(mode, kOwnerOnly))
        return false;
    // Only a file of its own is made private: a device or other special file at the path (one
    // that fails every write, say) is not the customer's, and its mode is not ours to change.
    if (QFileInfo(file.fileName()).isFile() && !file.setPermissions(kOwnerOnly)) {
        file.close();
        return false;
    }
    return true;
}

bool PrivateFile::makeFolder(const QDir& parent, const QString& name)
{
    if (parent.exists(name))
        return QFileInfo(parent.filePath(name)).isDir();
    QDir dir(parent);
    return dir.mkpath(QStringLiteral(".")) && dir.mkdir(name, kOwnerOnlyFolder);
}
