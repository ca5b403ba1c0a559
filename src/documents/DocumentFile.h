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
    // False when the file cannot be created or fully written; the old file then stays.
    static bool write(const QString& path, const QString& text, Encoding encoding);
};
