/*
 * Runs the bare side of the benchmark. exec() writes the given run files to disk, opens the start
 * page in a plain dialog and blocks in a local event loop. BenchRun then drives the clicks from
 * the view's load signals and calls print(), and finish() ends the loop.
 */
#include "BenchBareRun.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QUrlQuery>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

BenchBareRun::BenchBareRun(const QString& webdepot, const QSize& size, const QJsonObject& runFiles, int changes,
                           const QString& workFolder)
    : BenchRun(changes, workFolder)
    , m_szWebdepot(webdepot)
    , m_size(size)
    , m_runFiles(runFiles)
{
}

bool BenchBareRun::exec()
{
    QUrl start = QUrl::fromLocalFile(m_szWebdepot + QStringLiteral("/KTRegVol.html"));
    if (!m_runFiles.isEmpty()) {
        const QString folder = QDir(m_szWorkFolder).filePath(QStringLiteral("run"));
        QDir().mkpath(folder);
        for (auto it = m_runFiles.constBegin(); it != m_runFiles.constEnd(); ++it) {
            QFile file(folder + QLatin1Char('/') + it.key());
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray::fromBase64(it.value().toString().toLatin1()));
        }
        // The pages get the folder through the query item "p", with a trailing slash; without run
        // files the start page is loaded with no query.
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("p"), folder + QLatin1Char('/'));
        start.setQuery(query);
    }
    // Started after the files are written, so that this work stays out of the first-page time.
    startClock();
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* web = new QWebEngineView(&dialog);
    layout->addWidget(web);
    attach(web);
    dialog.resize(m_size);
    web->load(start);
    dialog.show();
    m_loop.exec();
    return m_szError.isEmpty();
}

void BenchBareRun::print()
{
    QPrinter printer;
    printStarted();
    view()->page()->printToPdf(pdfPath(), printer.pageLayout());
}

void BenchBareRun::finish()
{
    QTimer::singleShot(0, &m_loop, &QEventLoop::quit);
}
