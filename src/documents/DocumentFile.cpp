#include "documents/DocumentFile.h"

#include "data/PrivateFile.h"

#include <QSaveFile>
#include <QStringEncoder>

QByteArray DocumentFile::encode(const QString& text, Encoding encoding)
{
    QByteArray bytes;
    switch (encoding) {
    case Encoding::Utf8:
        bytes = QStringEncoder(QStringConverter::Utf8)(text);
        break;
    case Encoding::Utf8WithMark:
        bytes = QByteArrayLiteral("\xEF\xBB\xBF") + QByteArray(QStringEncoder(QStringConverter::Utf8)(text));
        break;
    case Encoding::Utf16LEWithMark:
        bytes = QByteArrayLiteral("\xFF\xFE") + QByteArray(QStringEncoder(QStringConverter::Utf16LE)(text));
        break;
    }
    return bytes;
}

bool DocumentFile::write(const QString& path, const QString& text, Encoding encoding)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Documents hold customer data: owner only, whatever the umask or the replaced file's mode.
    if (!file.setPermissions(PrivateFile::kOwnerOnly)) {
        file.cancelWriting();
        return false;
    }
    const QByteArray bytes = encode(text, encoding);
    // flush() before commit(): a buffered write that fails only when flushed (a full disk, a size
    // limit) would otherwise be committed cut short over the old file.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
