/*
 * Points the process's home, XDG and temporary folders at a private directory tree, so that code
 * under test and its child processes inherit those paths. Construct it before anything reads these
 * variables. The static helpers query the environment and file system.
 */
#include "TestEnvironment.h"

#include <QFile>

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

TestEnvironment::TestEnvironment()
    : m_dir(QDir::tempPath() + QStringLiteral("/kttest-XXXXXX"))
{
    const QString base = m_dir.path();
    const struct { const char *name; const char *sub; } folders[] = {
        {"HOME", "/home"},
        {"XDG_CONFIG_HOME", "/home/.config"},
        {"XDG_DATA_HOME", "/home/.local/share"},
        {"XDG_CACHE_HOME", "/home/.cache"},
        {"XDG_RUNTIME_DIR", "/runtime"},
        {"TMPDIR", "/tmp"},
    };
    for (const auto &f : folders) {
        const QString path = base + QLatin1String(f.sub);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(f.name, path.toLocal8Bit());
    }
    // Chromium refuses to start as root with its sandbox on.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

TestEnvironment::~TestEnvironment() = default;

QString TestEnvironment::fixturesDir()
{
    return qEnvironmentVariable("KANTREL_TEST_FIXTURES");
}

QString TestEnvironment::sampleResourcesDir()
{
    return qEnvironmentVariable("KANTREL_SAMPLE_RESOURCES");
}

mode_t TestEnvironment::modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return mode_t(-1);
    // Drops the file type bits, so 0100644 becomes 0644; the failure value above cannot collide
    // with a masked result.
    return info.st_mode & 07777;
}

bool TestEnvironment::everythingRequired()
{
    const auto set = [](const char* name) {
        const QString value = qEnvironmentVariable(name).trimmed().toLower();
        // Unset, blank, "0" and "false" in any case count as off; other text, even "no", counts as
        // on.
        return !value.isEmpty() && value != QLatin1String("0") && value != QLatin1String("false");
    };
    return set("CI") || set("KANTREL_REQUIRE_ALL_TOOLS");
}

QString TestEnvironment::program(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}
