#pragma once

#include <QFile>
#include <QIODevice>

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
};
