/*
 * Finds the system's name, its version and the processor model from Linux text files and gives
 * them as an OSInfo. The two parse methods work on bytes alone, while read fetches the files and
 * fills gaps from QSysInfo. During static initialisation read is registered with OSInfo as its
 * reader.
 */
#include "platform/MachineFacts.h"

#include <QFile>
#include <QList>
#include <QSysInfo>

namespace {

// Machine-fact files are small; anything beyond this is not one.
constexpr qint64 kMaxFactFileSize = 1024 * 1024;

QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reads up to the limit without asking for the size, since files under /proc report a size of
    // 0.
    return file.read(kMaxFactFileSize);
}

// A shell-style value of os-release: quoted with " (backslash escapes) or ', or bare.
QString unquote(const QString& raw)
{
    const QString value = raw.trimmed();
    if (value.size() >= 2 && value.front() == u'\'' && value.back() == u'\'')
        return value.mid(1, value.size() - 2);
    // The length test keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') {
        QString result;
        const QString inner = value.mid(1, value.size() - 2);
        for (qsizetype i = 0; i < inner.size(); ++i) {
            // A backslash is dropped and the character after it kept, so a\"b gives a"b; a
            // backslash at the very end stays.
            if (inner.at(i) == u'\\' && i + 1 < inner.size())
                ++i;
            result.append(inner.at(i));
        }
        return result;
    }
    return value;
}

const bool kReaderInstalled = (OSInfo::setReader(&MachineFacts::read), true);

} // namespace

OSInfo MachineFacts::parseOsRelease(const QByteArray& text)
{
    QString name, version, versionId;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray& rawLine : lines) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines without an equals sign or without a key. Only the first sign splits, so a
        // value may contain more of them.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = unquote(line.mid(eq + 1)).trimmed();
        if (key == QLatin1String("NAME"))
            name = value;
        else if (key == QLatin1String("VERSION"))
            version = value;
        else if (key == QLatin1String("VERSION_ID"))
            versionId = value;
    }
    OSInfo info;
    info.m_szOSName = name;
    // VERSION is preferred as the fuller text, for example "12 (bookworm)" over a VERSION_ID of
    // "12".
    info.m_szOSVersion = version.isEmpty() ? versionId : version;
    return info;
}

QString MachineFacts::parseCpuInfo(const QByteArray& text)
{
    // x86 and most ARM kernels say "model name"; older ARM "Processor", MIPS "cpu model",
    // PowerPC "cpu", RISC-V "uarch".
    static const char* const labels[] = {"model name", "Processor", "cpu model", "cpu", "uarch"};
    const QList<QByteArray> lines = text.split('\n');
    // Labels form the outer loop, so a "model name" far down the file wins over a "cpu" line near
    // its top.
    for (const char* label : labels) {
        for (const QByteArray& rawLine : lines) {
            const QString line = QString::fromUtf8(rawLine);
            const qsizetype colon = line.indexOf(u':');
            // The whole label must match, which keeps "cpu MHz" from being taken for "cpu".
            if (colon < 0 || line.left(colon).trimmed() != QLatin1String(label))
                continue;
            const QString value = line.mid(colon + 1).simplified();
            if (!value.isEmpty())
                return value;
        }
    }
    return {};
}

OSInfo MachineFacts::read()
{
    (void)kReaderInstalled;
    QByteArray osRelease = readSmallFile(QStringLiteral("/etc/os-release"));
    if (osRelease.isEmpty())
        osRelease = readSmallFile(QStringLiteral("/usr/lib/os-release"));
    OSInfo info = parseOsRelease(osRelease);
    // Each field falls back on its own, so a file with a name but no version keeps the name and
    // takes the kernel version.
    if (info.m_szOSName.isEmpty())
        info.m_szOSName = QSysInfo::prettyProductName();
    if (info.m_szOSVersion.isEmpty())
        info.m_szOSVersion = QSysInfo::kernelVersion();
    info.m_szSystemType = parseCpuInfo(readSmallFile(QStringLiteral("/proc/cpuinfo")));
    if (info.m_szSystemType.isEmpty())
        info.m_szSystemType = QSysInfo::currentCpuArchitecture();
    return info;
}
