#pragma once

#include "platform/CBrowserWidget.h"
#include "platform/IContentController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// A content object that only counts how many of it are alive.
class FakeContent : public IContentController
{
public:
    FakeContent() { ++s_alive; }
    ~FakeContent() override { --s_alive; }
    static inline int s_alive = 0;

    QString getTextValue(const QString&, const QString&, long) override { return {}; }
    void setTextValue(const QString&, const QString&, const QString&, long) override {}
    QString getSelectValue(const QString&, const QString&, QString&, long*) override { return {}; }
    void setSelectValue(const QString&, const QString&, const QString&, long) override {}
    QString getMultiChoices(const QString&, const QString&, long) override { return {}; }
    void setMultiChoices(const QString&, const QString&, const QString&, long) override {}
    QString getDivContent(QString, long) override { return {}; }
    void setDivContent(const QString&, const QString&, long) override {}
    void setAnchorHref(const QString&, const QString&, const QString&) override {}
    void setAnchorContent(const QString&, const QString&, const QString&) override {}
    void setStyle(const QString&, const QString&, const QString&) override {}
    void getPageTitle(QString& title) override { title.clear(); }
    bool findElementbyName(const QString&) override { return false; }
    bool submitForm(const QString&) override { return false; }
    IContentController* getFrameContent(const QString&) override { return nullptr; }
    QString getPageSource() override { return {}; }
};

// Records what the dialog asks of its browser; tests raise the browser's events themselves.
class FakeBrowserWidget : public CBrowserWidget
{
public:
    explicit FakeBrowserWidget(QWidget* parent = nullptr) : CBrowserWidget(parent) {}

    void navigate(const QString& url) override { m_navigated.append(url); }
    void refresh() override { ++m_refreshes; }
    IContentController* getContent() override { return new FakeContent(); }
    bool printHTMLPage() override
    {
        ++m_prints;
        return true;
    }
    bool sendMail(const QString&, const QString&, const QString&, const QString&) override { return false; }
    void resizeControl(int width, int height) override { resize(width, height); }

    // The dialog's answer to a navigation, as the real browser would read it.
    bool beforeNavigate(const QString& url)
    {
        bool cancel = false;
        raiseBeforeNavigate2Event(url, cancel);
        return cancel;
    }

    QStringList m_navigated;
    int m_refreshes = 0;
    int m_prints = 0;
};

// Answers the next application-modal message box with the given button and keeps its text.
class MessageBoxAnswerer
{
public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            m_text = box->text();
            m_title = box->windowTitle();
            ++m_count;
            if (QAbstractButton* button = box->button(answer))
                button->click();
            else
                box->done(answer);
        });
        m_timer.start();
    }

    QString m_text;
    QString m_title;
    int m_count = 0;

private:
    QTimer m_timer;
};
