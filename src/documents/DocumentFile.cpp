#include "documents/DocumentFile.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QStringEncoder>

#include <cerrno>
#include <ctime>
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

// Documents this process has forced to the disk, as they were then. A file written here gets its
// modification time from the fine clock, which no later write gives it (file times advance by
// clock ticks), and a change of mode or owner, a rename or a new file under the name changes its
// change time or inode: a file that still matches holds nothing that is not on the disk yet. A
// file that already held its bytes keeps its times (they date the registration), so a write in
// the tick of its last change before it was forced would go unseen. Forcing a clean file to the
// disk still waits for the device.
struct Identity
{
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime {};
    timespec ctime {};

    static Identity of(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }
    static bool same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
    // The same file with the same bytes, whatever its name and mode.
    bool sameContent(const Identity& o) const
    {
        return dev == o.dev && ino == o.ino && size == o.size && same(mtime, o.mtime);
    }
    bool operator==(const Identity& o) const { return sameContent(o) && same(ctime, o.ctime); }
};

class DurableFiles
{
public:
    void remember(const QByteArray& path, const struct stat& st)
    {
        QMutexLocker lock(&m_lock);
        m_files.insert(path, Identity::of(st));
    }

    bool known(const QByteArray& path, const struct stat& st)
    {
        QMutexLocker lock(&m_lock);
        const auto it = m_files.constFind(path);
        return it != m_files.constEnd() && *it == Identity::of(st);
    }

private:
    QMutex m_lock;
    QHash<QByteArray, Identity> m_files;
};

DurableFiles& durableFiles()
{
    static DurableFiles files;
    return files;
}

// A new file beside the old one, renamed over it: readers never see a part of either. Run files
// and documents hold customer data: owner only, whatever the old file's mode and the umask. A
// durable file is forced to the disk before it gets the name, and remembered as forced.
bool replace(const QString& path, const QByteArray& bytes, bool durable)
{
    const QByteArray target = QFile::encodeName(path);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray temp =
            target + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".new";
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return false;
        bool ok = writeAll(fd, bytes) && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
        struct stat written {};
        bool stamped = false;
        if (durable) {
            ok = ok && ::fdatasync(fd) == 0;
            timespec times[2] = {{0, UTIME_OMIT}, {}};
            stamped = ok && ::clock_gettime(CLOCK_REALTIME, &times[1]) == 0 && ::futimens(fd, times) == 0
                && ::fstat(fd, &written) == 0;
        }
        ok = ::close(fd) == 0 && ok;
        if (ok && durable) {
            if (::rename(temp.constData(), target.constData()) != 0) {
                ::unlink(temp.constData());
                return false;
            }
            // The name changed the file's change time only.
            struct stat named {};
            if (stamped && ::lstat(target.constData(), &named) == 0
                && Identity::of(named).sameContent(Identity::of(written)))
                durableFiles().remember(target, named);
            return true;
        }
        struct stat old {};
        if (ok && ::stat(target.constData(), &old) == 0 && S_ISREG(old.st_mode)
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

// The file is this user's private regular file and holds exactly these bytes; nothing is written.
// When durable, the bytes are forced to the disk, as a new file's would be, unless this process
// did so and the file is as it was then.
bool alreadyHolds(const QString& path, const QByteArray& bytes, bool durable)
{
    const QByteArray target = QFile::encodeName(path);
    const int fd = ::open(target.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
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
        same = done == current.size() && current == bytes;
        if (same && durable && !durableFiles().known(target, st)) {
            same = ::fdatasync(fd) == 0;
            if (same)
                durableFiles().remember(target, st);
        }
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
    return alreadyHolds(path, bytes, true) || replace(path, bytes, true);
}

bool DocumentFile::writeUnforced(const QString& path, const QString& text, Encoding encoding)
{
    const QByteArray bytes = encode(text, encoding);
    return alreadyHolds(path, bytes, false) || replace(path, bytes, false);
}
