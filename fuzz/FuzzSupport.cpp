/*
 * Gives the fuzz targets a private environment to run in and reference decoders to compare written
 * files with. initialize has to run first, because it sets the root folder pointer that
 * freshFolder dereferences. Both public decoders go through one routine, which searches a
 * matchable copy of the text but cuts its pieces from the original at the same offsets. A failed
 * check prints its message and aborts the process, which is how the fuzzer learns of it.
 */
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

namespace {
QTemporaryDir* s_root = nullptr;
}

void initialize()
{
    // Static, so the folder lasts as long as the process; it is removed at a normal exit, but
    // abort runs no destructors and leaves it in place.
    static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/kantrel-fuzz-XXXXXX"));
    s_root = &root;
    const QString base = root.path();
    for (const char* name : {"home", "tmp", "config", "data", "cache", "runtime"})
        QDir().mkpath(base + QLatin1Char('/') + QLatin1String(name));
    qputenv("HOME", (base + QStringLiteral("/home")).toLocal8Bit());
    qputenv("TMPDIR", (base + QStringLiteral("/tmp")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (base + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (base + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (base + QStringLiteral("/runtime")).toLocal8Bit());
    QFile::setPermissions(base + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                 | QFileDevice::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QCoreApplication keeps references to argc and argv, so they must live as long as the static
    // application object.
    static int argc = 1;
    static char name[] = "kantrel-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(false);
}

// A new name each time: the settings reader caches files by path and by modification time.
QString freshFolder(const QString& slot)
{
    static QHash<QString, QString> previous;
    static quint64 counter = 0;
    if (previous.contains(slot))
        QDir(previous.value(slot)).removeRecursively();
    const QString path = s_root->path() + QStringLiteral("/work-") + slot + QLatin1Char('-') + QString::number(++counter);
    QDir().mkpath(path);
    previous.insert(slot, path);
    return path;
}

QString fromUtf16Bytes(const uint8_t* data, size_t size)
{
    QString s;
    s.reserve(qsizetype(size / 2));
    // Low byte first; an odd last byte is dropped, so 41 00 42 gives just "A".
    for (size_t i = 0; i + 1 < size; i += 2)
        s.append(QChar(char16_t(data[i] | (data[i + 1] << 8))));
    return s;
}

QString matchable(const QString& s)
{
    QString r = s;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar ch = r.at(i);
        // A proper pair is stepped over whole: D83D DE00 stays, while D83D 0041 becomes FFFD 0041.
        if (ch.isHighSurrogate() && i + 1 < r.size() && r.at(i + 1).isLowSurrogate())
            ++i;
        else if (ch.isSurrogate())
            r[i] = QChar(0xFFFD);
    }
    return r;
}

QString markupModel(const QString& s)
{
    QString result;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s.at(i).unicode();
        if (u == 0)
            break;
        if (QChar::isHighSurrogate(u)) {
            if (i + 1 < s.size() && QChar::isLowSurrogate(s.at(i + 1).unicode())) {
                result.append(s.at(i));
                result.append(s.at(++i));
            }
            continue;
        }
        // Paired low surrogates were consumed with their high one above, so one met here stands
        // alone.
        if (QChar::isLowSurrogate(u) || u == 0xFFFE || u == 0xFFFF)
            continue;
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
            continue;
        result.append(QChar(u));
    }
    return result;
}

namespace {
QString decode(const QString& s, bool entities)
{
    // The digit limits keep toUInt below from overflowing: at most FFFFFF or 9999999.
    static const QRegularExpression numeric(QStringLiteral("&#(x[0-9a-fA-F]{1,6}|[0-9]{1,7});"));
    static const QRegularExpression all(
        QStringLiteral("&(#x[0-9a-fA-F]{1,6}|#[0-9]{1,7}|amp|lt|gt|quot|apos|nbsp);"));
    const QRegularExpression& re = entities ? all : numeric;
    QString result;
    qsizetype last = 0;
    // One pass over the input: text that a reference decodes to is not searched again.
    for (auto it = re.globalMatch(matchable(s)); it.hasNext();) {
        const auto m = it.next();
        result += s.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        QString name = m.captured(1);
        // Gives the captures of both patterns the same form, such as "#65", for the branches
        // below.
        if (!entities)
            name.prepend(QLatin1Char('#'));
        if (name == QLatin1String("amp")) result += QLatin1Char('&');
        else if (name == QLatin1String("lt")) result += QLatin1Char('<');
        else if (name == QLatin1String("gt")) result += QLatin1Char('>');
        else if (name == QLatin1String("quot")) result += QLatin1Char('"');
        else if (name == QLatin1String("apos")) result += QLatin1Char('\'');
        else if (name == QLatin1String("nbsp")) result += QChar(0xA0);
        else {
            const bool hex = name.at(1) == u'x';
            const uint code = name.mid(hex ? 2 : 1).toUInt(nullptr, hex ? 16 : 10);
            // Beyond the last Unicode code point the reference stays as written, as with 1114112.
            if (code > 0x10FFFF) {
                result += m.captured(0);
            } else {
                const char32_t c = code;
                result += QString::fromUcs4(&c, 1);
            }
        }
    }
    result += s.mid(last);
    return result;
}
}

QString decodeNumericReferences(const QString& s)
{
    return decode(s, false);
}

QString decodeReferences(const QString& s)
{
    return decode(s, true);
}

void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", what);
    if (!detail.isEmpty()) {
        QString shown = detail.left(4000);
        // A NUL would end the %s output early, so it is shown as a backslash and a zero.
        shown.replace(QChar(0), QStringLiteral("\\0"));
        std::fprintf(stderr, "%s\n", shown.toUtf8().constData());
    }
    std::fflush(stderr);
    std::abort();
}
}
