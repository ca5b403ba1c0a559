#include "platform/CBrowserWidget.h"

#include "platform/CWebEngineBrowserWidget.h"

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
    QTimer::singleShot(0, this, std::move(task));
}

bool CBrowserWidget::isBusy() const
{
    return false;
}

void CBrowserWidget::raiseBeforeNavigate2Event(const QString& url, bool& cancel)
{
    emit sigBeforeNavigate2(url, cancel);
}

void CBrowserWidget::raiseDocumentCompleteEvent(const QString& url)
{
    emit sigDocumentComplete(url);
}

void CBrowserWidget::raiseNavigateError(const QString& url, int status, bool& cancel)
{
    emit sigNavigateError(url, status, cancel);
}

CBrowserWidget* createBrowserWidget(QWidget* dialog)
{
    if (dialog && dialog->layout())
        dialog->layout()->setContentsMargins(1, 1, 1, 1);
    return new CWebEngineBrowserWidget(dialog);
}
