#include "platform/CWebEngineBrowserWidget.h"

#include "platform/BrowserEngine.h"
#include "platform/CBrowserPage.h"
#include "platform/CMailHandOver.h"
#include "platform/CPdfPrintJob.h"
#include "platform/CProxyAuthenticator.h"
#include "platform/CWebEngineContentController.h"
#include "platform/PlatformLog.h"

#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

CWebEngineBrowserWidget::CWebEngineBrowserWidget(QWidget* parent, bool decidesNavigations)
    : CBrowserWidget(parent)
{
    prepareBrowserEngine();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = new CBrowserPage(this, this);
    m_page->setDecidesNavigations(decidesNavigations);
    m_view = new QWebEngineView(this);
    m_view->setPage(m_page);
    layout->addWidget(m_view);
    m_proxyAuthenticator = new CProxyAuthenticator(m_page);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, &CWebEngineBrowserWidget::onRendererGone);
    // The page no longer reports a load under way when it tells of its renderer's end.
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] { m_loading = true; });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this] { m_loading = false; });
}

CWebEngineBrowserWidget::~CWebEngineBrowserWidget()
{
    disconnect(m_page, nullptr, this, nullptr);
    delete m_view;
    m_view = nullptr;
    delete m_page;
    m_page = nullptr;
}

void CWebEngineBrowserWidget::onRendererGone(int status, int exitCode)
{
    // The view shows nothing any more, and a load under way ends with the renderer: the wizard
    // takes the user on. The next load starts a new renderer.
    const QUrl shown = m_page->url().isEmpty() || m_loading ? m_page->requestedUrl() : m_page->url();
    m_loadEndedWithRenderer = shown;
    platformLog(QStringLiteral("The renderer ended (status %1, exit code %2) on %3")
                    .arg(status)
                    .arg(exitCode)
                    .arg(logAddress(shown)));
    QPointer<CWebEngineBrowserWidget> self(this);
    m_page->runWhenIdle([self, shown] {
        if (self)
            self->raiseRendererEnded(shown.toString(QUrl::FullyEncoded));
    });
}

void CWebEngineBrowserWidget::raiseDocumentCompleteEvent(const QString& url)
{
    m_loadEndedWithRenderer.clear();
    CBrowserWidget::raiseDocumentCompleteEvent(url);
}

void CWebEngineBrowserWidget::raiseNavigateError(const QString& url, int status, bool& cancel)
{
    // The engine ends the load that the renderer took with it as failed without a code; that
    // end has been reported as the renderer's.
    const bool endedWithRenderer = status == 0 && !m_loadEndedWithRenderer.isEmpty()
                                   && QUrl(url) == m_loadEndedWithRenderer;
    m_loadEndedWithRenderer.clear();
    if (endedWithRenderer)
        return;
    CBrowserWidget::raiseNavigateError(url, status, cancel);
}

void CWebEngineBrowserWidget::navigate(const QString& url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    CWebEngineContentController::flushAll();
    m_page->loadOwn(QUrl::fromEncoded(parsed.toEncoded()));
}

void CWebEngineBrowserWidget::refresh()
{
    CWebEngineContentController::flushAll();
    m_page->loadOwn(m_page->url());
}

IContentController* CWebEngineBrowserWidget::getContent()
{
    return CWebEngineContentController::attach(m_page);
}

bool CWebEngineBrowserWidget::printHTMLPage()
{
    if (m_printJob)
        return true;
    CWebEngineContentController::flushAll();
    // The engine makes no PDF while it waits in its navigation callback: the print link's job
    // starts as soon as the callback has returned.
    if (m_page->inNavigationCallback()) {
        QTimer::singleShot(0, this, &CWebEngineBrowserWidget::printHTMLPage);
        return true;
    }
    QPointer<CWebEngineBrowserWidget> self(this);
    // One printer for the widget's life: the printer, copies and paper chosen stay for the next job.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    QPointer<CPdfPrintJob> job = new CPdfPrintJob(this);
    m_printJob = job;

    // Until the job has been handed over or has failed, the wizard's windows take no input, and
    // the caller (a navigation decision) waits, so the page that printed is still shown when the
    // outcome is.
    QPointer<QDialog> shield = new QDialog(window());
    shield->setAttribute(Qt::WA_DontShowOnScreen);
    shield->setWindowModality(Qt::ApplicationModal);
    shield->show();

    bool printed = false;
    bool ok = false;
    QPointer<QPrintDialog> dialog = new QPrintDialog(m_printer.get(), window());
    const bool accepted = dialog->exec() == QDialog::Accepted;
    delete dialog;
    if (self && job && accepted) {
        QEventLoop loop;
        connect(job, &CPdfPrintJob::finished, &loop, [&](bool result) {
            printed = true;
            ok = result;
            loop.quit();
        });
        connect(job, &QObject::destroyed, &loop, &QEventLoop::quit);
        job->start(m_page, CPdfPrintJob::settingsOf(*m_printer, m_page->title()));
        if (!printed && job)
            loop.exec();
    }
    delete shield;
    if (!self)
        return true;
    if (job)
        job->deleteLater();
    m_printJob = nullptr;
    if (!printed)
        return true;
    if (!ok) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Print Failed"),
                        QStringLiteral("An error occured when trying to print the document"), QMessageBox::Ok,
                        window());
        box.exec();
        if (!self)
            return true;
    }
    emit printFinished(ok);
    return true;
}

bool CWebEngineBrowserWidget::sendMail(const QString& to, const QString& subject, const QString& content,
                                       const QString& attachmentPath)
{
    QString error;
    const bool ok = CMailHandOver::send(to, subject, content, attachmentPath, &error);
    if (!ok)
        platformLog(QStringLiteral("Mail hand-over failed: %1").arg(error));
    return ok;
}

void CWebEngineBrowserWidget::resizeControl(int width, int height)
{
    resize(width, height);
}

void CWebEngineBrowserWidget::setProxyCredentialSource(ProxyCredentialSource source)
{
    m_proxyAuthenticator->setSource(std::move(source));
}

void CWebEngineBrowserWidget::runWhenIdle(std::function<void()> task)
{
    m_page->runWhenIdle([task = std::move(task)] {
        CWebEngineContentController::Batch batch;
        task();
    });
}

bool CWebEngineBrowserWidget::isBusy() const
{
    return m_page->isBusy();
}
