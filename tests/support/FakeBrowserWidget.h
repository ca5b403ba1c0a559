#pragma once

#include "FakeContent.h"

#include "platform/CBrowserWidget.h"

#include <QFile>
#include <QStringList>
#include <QTimer>
#include <QUrl>

// Records what the dialog and its handlers ask of the browser; tests raise the browser's
// events themselves. Every getContent() is a new FakeContent without fields.
class FakeBrowserWidget : public CBrowserWidget
{
public:
    using CBrowserWidget::CBrowserWidget;

    QStringList navigated;
    int refreshes = 0;
    int prints = 0;
    bool mailResult = true;
    QStringList mail;   // to, subject, content and attachment of the last hand-over
    int mailCalls = 0;
    QString attachmentAtHandOver;
    ProxyCredentialSource proxyCredentialSource;

    // With failLocalLoads every load of a local page fails, as in a folder the browser cannot
    // read: later, in the browser's order, the navigation is decided and then reported failed.
    bool failLocalLoads = false;
    int failedLoads = 0;
    static constexpr int kFileNotFound = -6;

    void navigate(const QString& url) override
    {
        navigated << url;
        if (!failLocalLoads || !QUrl(url).isLocalFile())
            return;
        QTimer::singleShot(0, this, [this, url] {
            if (beforeNavigate(url))
                return;
            ++failedLoads;
            bool cancel = false;
            raiseNavigateError(url, kFileNotFound, cancel);
        });
    }
    void refresh() override { ++refreshes; }
    IContentController* getContent() override { return new FakeContent; }
    bool printHTMLPage() override
    {
        ++prints;
        return true;
    }
    bool sendMail(const QString& to, const QString& subject, const QString& content,
                  const QString& attachmentPath) override
    {
        ++mailCalls;
        mail = QStringList{to, subject, content, attachmentPath};
        QFile file(attachmentPath);
        if (file.open(QIODevice::ReadOnly))
            attachmentAtHandOver = QString::fromUtf8(file.readAll());
        return mailResult;
    }
    void resizeControl(int width, int height) override { resize(width, height); }
    void setProxyCredentialSource(ProxyCredentialSource source) override { proxyCredentialSource = std::move(source); }

    // The dialog's answer to a navigation, as the real browser would read it.
    bool beforeNavigate(const QString& url)
    {
        bool cancel = false;
        raiseBeforeNavigate2Event(url, cancel);
        return cancel;
    }
};
