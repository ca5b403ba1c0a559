#pragma once

#include "E2EFixture.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QtTest>

// The test host creates its own application object, as a host application would; the library
// then uses it. The environment and PATH are set before anything else starts.
#define KT_E2E_MAIN(TestClass)                                                                     \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        static TestEnvironment environment;                                                        \
        E2EFixture::prepareProcess();                                                              \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                \
        QApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
