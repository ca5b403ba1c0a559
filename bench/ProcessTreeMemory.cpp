/*
 * Finds the processes below a root by reading parent ids from /proc and adds up their proportional
 * set sizes.
 */
#include "ProcessTreeMemory.h"

#include <QDir>
#include <QFile>
#include <QMultiHash>

namespace {
pid_t parentOf(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The command name in parentheses may hold spaces; the fields after its last ")" do not.
    const QByteArray line = stat.readAll();
    // "42 (my app) S 7 ..." leaves "S 7 ...", so the parent is field 1, here 7.
    const int close = line.lastIndexOf(')');
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.size() > 1 ? pid_t(fields.at(1).toInt()) : -1;
}
}

QList<pid_t> ProcessTreeMemory::tree(pid_t root)
{
    QMultiHash<pid_t, pid_t> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const pid_t pid = pid_t(entry.toInt(&ok));
        // A process that ended meanwhile gets parent -1 and so is reached from no real root.
        if (ok)
            children.insert(parentOf(entry), pid);
    }
    QList<pid_t> result{root};
    // The list grows while it is walked: each process found adds its own children behind it, until
    // no new ones turn up.
    for (qsizetype i = 0; i < result.size(); ++i)
        result += children.values(result.at(i));
    return result;
}

qint64 ProcessTreeMemory::pssKiB(pid_t root)
{
    qint64 total = 0;
    for (const pid_t pid : tree(root)) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            if (line.startsWith("Pss:")) {
                // "Pss:   1234 kB" gives 1234.
                total += line.mid(4).trimmed().split(' ').value(0).toLongLong();
                break;
            }
        }
    }
    return total;
}
