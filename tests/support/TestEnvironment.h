#pragma once

#include <QString>
#include <QTemporaryDir>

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

private:
    QTemporaryDir m_dir;
};
