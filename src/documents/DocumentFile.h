#pragma once

#include <QByteArray>
#include <QString>

// Writes a generated document whole: a reader sees the old file or the new one, never a part.
// The new file is readable and writable by its owner only.
class DocumentFile
{
public:
    enum class Encoding { Utf8, Utf8WithMark, Utf16LEWithMark };

    static QByteArray encode(const QString& text, Encoding encoding);
    // Forced to the disk before it replaces the old file. A private file of this user that already
    // holds these bytes is left as it is (and forced to the disk, unless this process did so and the
    // file has not changed since). False when the file cannot be created, fully written or forced
    // to the disk; the old file then stays.
    static bool write(const QString& path, const QString& text, Encoding encoding);
    // For files of the per-run temporary folder, which live for one run: written whole through a
    // temporary file and a rename, but not forced to the disk, and left untouched when they
    // already hold these bytes. False as write().
    static bool writeRunFile(const QString& path, const QString& text, Encoding encoding);
};
