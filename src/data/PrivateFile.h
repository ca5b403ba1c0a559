#pragma once

#include <QFile>
#include <QIODevice>
#include <QString>

class QDir;

// Files that hold customer data are readable and writable by their owner only, whatever the
// umask and whatever mode an older file at the same path had.
class PrivateFile
{
public:
    static constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions kOwnerOnlyFolder = kOwnerOnly | QFileDevice::ExeOwner;

    // Opens file and makes it private before anything is written; false (file closed) when
    // either fails.
    static bool open(QFile& file, QIODevice::OpenMode mode);
    // Makes the folder name in parent (and parent when missing) owner-only; a folder that is
    // already there keeps its mode. True when the folder exists afterwards.
    static bool makeFolder(const QDir& parent, const QString& name);
};
