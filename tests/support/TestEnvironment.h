#pragma once

#include <QString>
#include <QTest>
#include <QTemporaryDir>

#include <sys/stat.h>

// Gives a test process its own HOME, TMPDIR and XDG folders, so that nothing it does
// touches the machine's settings. Call before the application object is created.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString root() const { return m_dir.path(); }
    QString home() const { return m_dir.path() + QStringLiteral("/home"); }
    static QString fixturesDir();
    static QString sampleResourcesDir();

    // Whether a missing program or other precondition must fail a test instead of skipping it:
    // under CI (CI=true) and in scripts/test.sh (KANTREL_REQUIRE_ALL_TOOLS=1), where
    // scripts/install-deps.sh has installed everything the tests use.
    static bool everythingRequired();
    // The full path of a program on PATH; empty when it is missing.
    static QString program(const QString& name);

    // The permission bits of a file or folder; (mode_t)-1 when it does not exist.
    static mode_t modeOf(const QString& path);

private:
    QTemporaryDir m_dir;
};

// A umask under which every new file and folder would be open to everybody, while it lives.
class OpenUmask
{
public:
    OpenUmask() : m_saved(::umask(0)) {}
    ~OpenUmask() { ::umask(m_saved); }
    OpenUmask(const OpenUmask&) = delete;
    OpenUmask& operator=(const OpenUmask&) = delete;

private:
    mode_t m_saved;
};

// Skips the test when the condition does not hold, or fails it when everything is required.
#define KT_REQUIRE(condition, message)                                                             \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            if (TestEnvironment::everythingRequired())                                             \
                QFAIL(qPrintable(QStringLiteral("required here: ") + QStringLiteral(message)));    \
            QSKIP(message);                                                                        \
        }                                                                                          \
    } while (false)

// Declares `variable` as the full path of the program `name`; skips or fails when it is missing.
#define KT_REQUIRE_PROGRAM(variable, name)                                                         \
    const QString variable = TestEnvironment::program(QStringLiteral(name));                       \
    KT_REQUIRE(!variable.isEmpty(), name " is not installed (scripts/install-deps.sh installs it)")
