#include "documents/DocumentFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringEncoder>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// A new file beside the old one, renamed over it: readers never see a part of either. It keeps
// the old file's permissions, as QSaveFile does.
bool replaceWithoutSync(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray temp =
            target + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".new";
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return false;
        bool ok = (!exists || ::fchmod(fd, old.st_mode & 07777) == 0) && writeAll(fd, bytes);
        ok = ::close(fd) == 0 && ok;
        if (ok && exists && S_ISREG(old.st_mode)
            && ::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
            // Exchanging the names spares ext4 the forced write-out of a rename over a file.
            ::unlink(temp.constData());
            return true;
        }
        if (ok && ::rename(temp.constData(), target.constData()) == 0)
            return true;
        ::unlink(temp.constData());
        return false;
    }
    return false;
}

} // namespace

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
    const QByteArray bytes = encode(text, encoding);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool DocumentFile::writeRunFile(const QString& path, const QString& text, Encoding encoding)
{
    const QByteArray bytes = encode(text, encoding);
    QFile current(path);
    if (current.size() == bytes.size() && current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return true;
    return replaceWithoutSync(path, bytes);
}
