#pragma once

#include <kantrel/kantrel.h>

#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <functional>

class QDialog;
class QWebEnginePage;
class QWebEngineView;

// Drives one wizard run as a user would. run() calls an entry function; the script runs from a
// timer inside the wizard's event loop and waits with nested loops, so every wait must end on a
// visible change (a page, a message box, the closed window). Message boxes are answered from a
// timer, whatever loop is running. A watchdog ends the process when a run hangs.
class WizardDriver : public QObject
{
    Q_OBJECT

public:
    enum class Entry { Voluntary, RegistrationOnly };
    using Script = std::function<void(WizardDriver&)>;

    struct MessageBoxSeen {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton answer = QMessageBox::NoButton;
    };

    struct Load {
        QUrl url;
        bool ok = false;
        qint64 at = 0;
    };

    explicit WizardDriver(int watchdogSeconds = 120);
    ~WizardDriver() override;

    int run(Entry entry, OploAppData* record, const Script& script);
    // The script ran to its end and the wizard had closed by then (no forced close).
    bool ranCleanly() const { return m_bScriptRan && !m_bLeftOpen; }
    bool dialogWasShown() const { return m_bSawVisible; }

    QDialog* dialog();
    QWebEngineView* view();
    QString windowTitle();
    QUrl url();
    // File name of the page shown ("KTRegVol.html"), empty for none.
    QString page();
    int loadCount() const { return m_loads.size(); }
    QList<Load> loads() const { return m_loads; }
    QStringList loadedPages() const;

    bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000, bool whenIdle = true);
    // The page has loaded (after the given load count) and the wizard had time to serve the load.
    bool waitForPage(const QString& fileName, int afterLoads = -1, int timeoutMs = 20000);
    bool waitForUrl(const QString& url, int afterLoads = -1, int timeoutMs = 20000);
    bool waitForClosed(int timeoutMs = 20000);
    bool waitForMessageBox(int count, int timeoutMs = 20000);

    // Main-world script on the page shown; ok reports whether it ran.
    QVariant js(const QString& code, bool* ok = nullptr);
    bool click(const QString& elementId);
    bool setField(const QString& name, const QString& value);
    // Each field by name, as setField; false at the first that is missing.
    bool setFields(const QMap<QString, QString>& fields);
    bool setChecked(const QString& name, const QString& value, bool checked);
    bool selectOptions(const QString& name, const QStringList& values);
    QString field(const QString& name);
    bool hasField(const QString& name);
    // A script variable of the page, as the page shows it (decoded).
    QString pageVariable(const QString& name);
    QVariant rawVariable(const QString& name);
    QString elementText(const QString& id);
    // Follows a link to url (relative to the page) as if the page had one.
    bool followLink(const QString& url);
    void closeWindow();

    void answerNextMessageBox(QMessageBox::StandardButton button);
    // Print dialogs are accepted with this many copies for the native printer; otherwise refused.
    void acceptPrintDialogs(int copies) { m_nPrintCopies = copies; }
    int printDialogsSeen() const { return m_nPrintDialogs; }
    QList<MessageBoxSeen> messageBoxes() const { return m_boxes; }
    QString describe();

    static QString jsString(const QString& value);

private:
    void tick();
    void attach();
    void answerMessageBoxes();
    void answerPrintDialogs();
    void startScript();

    Script m_script;
    QTimer m_tickTimer;
    QTimer m_scriptTimer;
    QTimer m_watchdog;
    QElapsedTimer m_clock;
    QPointer<QDialog> m_dialog;
    QPointer<QWebEngineView> m_view;
    QPointer<QWebEnginePage> m_page;
    QList<Load> m_loads;
    QList<MessageBoxSeen> m_boxes;
    QList<QPointer<QMessageBox>> m_answered;
    QQueue<QMessageBox::StandardButton> m_answers;
    bool m_bScriptRan = false;
    bool m_bLeftOpen = false;
    bool m_bSawVisible = false;
    bool m_bInCondition = false;
    int m_nPrintCopies = 0;
    int m_nPrintDialogs = 0;
    QList<QPointer<QDialog>> m_printDialogs;
};
