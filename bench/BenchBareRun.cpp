#include "BenchBareRun.h"

#include <QDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

BenchBareRun::BenchBareRun(const QString& webdepot, const QSize& size, int changes, const QString& workFolder)
    : BenchRun(changes, workFolder)
    , m_szWebdepot(webdepot)
    , m_size(size)
{
}

bool BenchBareRun::exec()
{
    startClock();
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* web = new QWebEngineView(&dialog);
    layout->addWidget(web);
    attach(web);
    dialog.resize(m_size);
    web->load(QUrl::fromLocalFile(m_szWebdepot + QStringLiteral("/KTRegVol.html")));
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
