#pragma once

#include <QObject>
#include <QTimer>

// Reloads the local end page one second after the end page sent the browser to the server.
class CEndingTimer : public QObject
{
    Q_OBJECT

public:
    CEndingTimer(void* utilities, void* dialog);
    ~CEndingTimer() override;

    void start();
    bool isActive() const { return m_timer.isActive(); }

public slots:
    void DoRedirect();

private:
    QTimer m_timer;
    void* m_pUtilities = nullptr;
    void* m_pPortalWnd = nullptr;
};
