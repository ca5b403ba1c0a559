#include "documents/DocumentFile.h"

#include "data/PrivateFile.h"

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

// A new file beside the old one, renamed over it: readers never see a part of either. The run's
// files hold customer data too: owner only, whatever the old file's mode.
bool replaceWithoutSync(const QString& path, const QByteArray& bytes)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray temp =
            target + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".new";
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return false;
        bool ok = writeAll(fd, bytes);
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

// The file is this user's private regular file and holds exactly these bytes: they are forced to the
// disk, as a new file would be, and nothing is written.
bool alreadyHolds(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
                && (st.st_mode & 07777) == (S_IRUSR | S_IWUSR) && st.st_size == bytes.size();
    if (same) {
        QByteArray current(bytes.size(), Qt::Uninitialized);
        qsizetype done = 0;
        while (done < current.size()) {
            const ssize_t n = ::read(fd, current.data() + done, size_t(current.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        same = done == current.size() && current == bytes && ::fdatasync(fd) == 0;
    }
    ::close(fd);
    return same;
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
    const QByteArray bytes = encode(text, encoding);
    if (alreadyHolds(path, bytes))
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Documents hold customer data: owner only, whatever the umask or the replaced file's mode.
    if (!file.setPermissions(PrivateFile::kOwnerOnly)) {
        file.cancelWriting();
        return false;
    }
    // flush() before commit(): a buffered write that fails only when flushed (a full disk, a size
    // limit) would otherwise be committed cut short over the old file.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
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
