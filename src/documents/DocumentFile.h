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
    // For files that are written again from the wizard's state before anything relies on them
    // surviving a crash (the per-run temporary folder's files, the documents of the confirmation):
    // replaced whole and owner-only as by write(), but not forced to the disk; a private file of
    // this user that already holds these bytes is left as it is. False as write().
    static bool writeUnforced(const QString& path, const QString& text, Encoding encoding);
};
