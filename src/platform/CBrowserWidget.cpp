/*
 * Supplies the neutral defaults of the browser interface and passes browser events on as signals.
 * Each raise method opens a batch on its stack before it emits, so with directly connected
 * receivers the batch spans all their work and closes on return.
 */
#include "platform/CBrowserWidget.h"

#include "platform/CWebEngineBrowserWidget.h"
#include "platform/CWebEngineContentController.h"

#include <QLayout>
#include <QTimer>

CBrowserWidget::CBrowserWidget(QWidget* parent)
    : QWidget(parent)
{
}

CBrowserWidget::~CBrowserWidget() = default;

void CBrowserWidget::dismissDialog(const QString&)
{
}

void CBrowserWidget::disableScrollBar(bool)
{
}

void CBrowserWidget::setProxyCredentialSource(ProxyCredentialSource)
{
}

void CBrowserWidget::runWhenIdle(std::function<void()> task)
{
    // The task runs from the event loop, not inside this call. With this widget as the timer's
    // context, it is dropped if the widget is destroyed first.
    QTimer::singleShot(0, this, std::move(task));
}

bool CBrowserWidget::isBusy() const
{
    return false;
}

// One batch per browser event: the receivers' reads share one look at the page, and their sets
// are on the page when the event has been handled.
void CBrowserWidget::raiseBeforeNavigate2Event(const QString& url, bool& cancel)
{
    CWebEngineContentController::Batch batch;
    emit sigBeforeNavigate2(url, cancel);
}

void CBrowserWidget::raiseDocumentCompleteEvent(const QString& url)
{
    CWebEngineContentController::Batch batch;
    emit sigDocumentComplete(url);
}

void CBrowserWidget::raiseNavigateError(const QString& url, int status, bool& cancel)
{
    CWebEngineContentController::Batch batch;
    emit sigNavigateError(url, status, cancel);
}

void CBrowserWidget::raiseRendererEnded(const QString& url)
{
    CWebEngineContentController::Batch batch;
    emit sigRendererEnded(url);
}

CBrowserWidget* createBrowserWidget(QWidget* dialog)
{
    // A null dialog skips the margin step and gives a widget without a parent, which the caller
    // must then delete.
    if (dialog && dialog->layout())
        dialog->layout()->setContentsMargins(1, 1, 1, 1);
    return new CWebEngineBrowserWidget(dialog);
}
