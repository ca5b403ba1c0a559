#include "platform/CWebEngineBrowserWidget.h"

#include "platform/BrowserEngine.h"
#include "platform/CBrowserPage.h"
#include "platform/CMailHandOver.h"
#include "platform/CPdfPrintJob.h"
#include "platform/CWebEngineContentController.h"
#include "platform/PlatformLog.h"

#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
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
}

CWebEngineBrowserWidget::~CWebEngineBrowserWidget()
{
    delete m_view;
    m_view = nullptr;
    delete m_page;
    m_page = nullptr;
}

void CWebEngineBrowserWidget::navigate(const QString& url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    CWebEngineContentController::flushAll();
    m_page->noteOwnNavigation();
    m_page->load(QUrl::fromEncoded(parsed.toEncoded()));
}

void CWebEngineBrowserWidget::refresh()
{
    CWebEngineContentController::flushAll();
    m_page->noteOwnNavigation();
    m_page->load(m_page->url());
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
    QPointer<CWebEngineBrowserWidget> self(this);
    auto* job = new CPdfPrintJob(this);
    m_printJob = job;
    QPrinter printer;
    QPrintDialog dialog(&printer, window());
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (!self)
        return true;
    if (!accepted) {
        delete job;
        return true;
    }
    connect(job, &CPdfPrintJob::finished, this, [this, job](bool ok) {
        job->deleteLater();
        if (!ok) {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Print Failed"),
                            QStringLiteral("An error occured when trying to print the document"),
                            QMessageBox::Ok, window());
            box.exec();
        }
        emit printFinished(ok);
    });
    job->start(m_page, CPdfPrintJob::settingsOf(printer, m_page->title()));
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
