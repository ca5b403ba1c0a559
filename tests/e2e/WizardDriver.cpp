#include "WizardDriver.h"

#include "KantrelLibrary.h"

#include <QAbstractEventDispatcher>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QThread>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
constexpr int kTickMs = 10;
constexpr int kSettleMs = 250;

int loopLevel()
{
    return int(QThread::currentThread()->loopLevel());
}
}

WizardDriver::WizardDriver(int watchdogSeconds)
{
    m_clock.start();
    m_tickTimer.setInterval(kTickMs);
    connect(&m_tickTimer, &QTimer::timeout, this, &WizardDriver::tick);
    m_scriptTimer.setSingleShot(true);
    connect(&m_scriptTimer, &QTimer::timeout, this, &WizardDriver::startScript);
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, [this, watchdogSeconds] {
        std::fprintf(stderr, "FAIL! watchdog: the run did not end within %d s\n%s\n", watchdogSeconds,
                     qPrintable(describe()));
        std::fflush(stderr);
        std::_Exit(3);
    });
    m_watchdog.start(watchdogSeconds * 1000);
}

WizardDriver::~WizardDriver() = default;

int WizardDriver::run(Entry entry, OploAppData* record, const Script& script)
{
    if (!KantrelLibrary::load()) {
        std::fprintf(stderr, "cannot load %s: %s\n", qPrintable(KantrelLibrary::path()),
                     qPrintable(KantrelLibrary::error()));
        return -1000;
    }
    m_script = script;
    m_bScriptRan = false;
    m_bLeftOpen = false;
    m_bSawVisible = false;
    m_loads.clear();
    m_dialog = nullptr;
    m_view = nullptr;
    m_page = nullptr;
    const int base = loopLevel();
    m_scriptTimer.setProperty("baseLevel", base);
    m_scriptTimer.start(0);
    m_tickTimer.start();
    const auto function = entry == Entry::Voluntary ? KantrelLibrary::voluntaryRegistration
                                                    : KantrelLibrary::registrationOnly;
    const int result = function(record);
    m_scriptTimer.stop();
    m_tickTimer.stop();
    m_dialog = nullptr;
    m_view = nullptr;
    m_page = nullptr;
    return result;
}

void WizardDriver::startScript()
{
    attach();
    // Start only from the wizard's own loop once it shows, so that no wait of ours sits on top of
    // one of the library's short nested loops.
    const int base = m_scriptTimer.property("baseLevel").toInt();
    if (!m_dialog || !m_dialog->isVisible() || loopLevel() > base + 1) {
        m_scriptTimer.start(kTickMs);
        return;
    }
    m_bScriptRan = true;
    if (m_script)
        m_script(*this);
    attach();
    if (m_dialog && m_dialog->isVisible()) {
        m_bLeftOpen = true;
        std::fprintf(stderr, "script ended with the wizard open; closing it\n%s\n", qPrintable(describe()));
        m_dialog->close();
    }
}

void WizardDriver::tick()
{
    attach();
    answerMessageBoxes();
    answerPrintDialogs();
    if (m_dialog && m_dialog->isVisible())
        m_bSawVisible = true;
}

void WizardDriver::answerPrintDialogs()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* print = qobject_cast<QPrintDialog*>(w);
        if (!print || !print->isVisible() || m_printDialogs.contains(print))
            continue;
        m_printDialogs << print;
        ++m_nPrintDialogs;
        if (m_nPrintCopies <= 0) {
            print->reject();
            continue;
        }
        // done() rather than accept(): the printer keeps exactly these settings.
        print->printer()->setOutputFormat(QPrinter::NativeFormat);
        print->printer()->setCopyCount(m_nPrintCopies);
        print->done(QDialog::Accepted);
    }
}

void WizardDriver::attach()
{
    if (!m_dialog) {
        QDialog* fallback = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* candidate = qobject_cast<QDialog*>(w);
            if (!candidate || qobject_cast<QMessageBox*>(w) || !candidate->findChild<QWebEngineView*>())
                continue;
            if (candidate->windowTitle().startsWith(QStringLiteral("Norvex Licensing"))) {
                m_dialog = candidate;
                break;
            }
            if (!fallback && candidate->parentWidget() == nullptr)
                fallback = candidate;
        }
        if (!m_dialog && fallback)
            m_dialog = fallback;
    }
    if (!m_dialog)
        return;
    if (!m_view)
        m_view = m_dialog->findChild<QWebEngineView*>();
    if (!m_view || m_view->page() == m_page)
        return;
    m_page = m_view->page();
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
            m_loads.append({info.url(), true, m_clock.elapsed()});
    });
}

void WizardDriver::answerMessageBoxes()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box || !box->isVisible())
            continue;
        bool known = false;
        for (const auto& answered : std::as_const(m_answered))
            known = known || answered == box;
        if (known)
            continue;
        MessageBoxSeen seen;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        QMessageBox::StandardButton answer = QMessageBox::NoButton;
        if (!m_answers.isEmpty())
            answer = m_answers.dequeue();
        else if (seen.buttons & QMessageBox::Ok)
            answer = QMessageBox::Ok;
        else if (seen.buttons & QMessageBox::No)
            answer = QMessageBox::No;
        seen.answer = answer;
        m_boxes << seen;
        m_answered << box;
        if (QAbstractButton* button = box->button(answer))
            button->click();
        else
            box->reject();
    }
}

QDialog* WizardDriver::dialog()
{
    attach();
    return m_dialog;
}

QWebEngineView* WizardDriver::view()
{
    attach();
    return m_view;
}

QString WizardDriver::windowTitle()
{
    attach();
    return m_dialog ? m_dialog->windowTitle() : QString();
}

QUrl WizardDriver::url()
{
    attach();
    return m_view ? m_view->url() : QUrl();
}

QString WizardDriver::page()
{
    return url().fileName();
}

QStringList WizardDriver::loadedPages() const
{
    QStringList pages;
    for (const Load& load : m_loads)
        pages << (load.url.isLocalFile() ? load.url.fileName() : load.url.toString(QUrl::RemoveQuery));
    return pages;
}

bool WizardDriver::waitFor(const std::function<bool()>& condition, int timeoutMs, bool whenIdle)
{
    if (condition())
        return true;
    QEventLoop loop;
    bool met = false;
    const int level = loopLevel() + 1;
    QTimer poll;
    poll.setInterval(kTickMs);
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (m_bInCondition || (whenIdle && loopLevel() != level))
            return;
        m_bInCondition = true;
        met = condition();
        m_bInCondition = false;
        if (met)
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start();
    deadline.start(timeoutMs);
    QAbstractEventDispatcher::instance()->wakeUp();
    loop.exec();
    return met;
}

bool WizardDriver::waitForPage(const QString& fileName, int afterLoads, int timeoutMs)
{
    return waitFor([&] {
        attach();
        if (m_loads.isEmpty() || m_loads.size() <= afterLoads || !m_view)
            return false;
        const Load& last = m_loads.constLast();
        return last.url.fileName() == fileName && m_view->url().fileName() == fileName
            && m_clock.elapsed() - last.at >= kSettleMs;
    }, timeoutMs);
}

bool WizardDriver::waitForUrl(const QString& address, int afterLoads, int timeoutMs)
{
    return waitFor([&] {
        attach();
        if (m_loads.isEmpty() || m_loads.size() <= afterLoads || !m_view)
            return false;
        const Load& last = m_loads.constLast();
        const QString shown = last.url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
        return shown.compare(address, Qt::CaseInsensitive) == 0 && m_clock.elapsed() - last.at >= kSettleMs;
    }, timeoutMs);
}

bool WizardDriver::waitForClosed(int timeoutMs)
{
    return waitFor([&] {
        attach();
        if (m_dialog && m_dialog->isVisible())
            m_bSawVisible = true;
        return m_bSawVisible && (!m_dialog || !m_dialog->isVisible());
    }, timeoutMs, false);
}

bool WizardDriver::waitForMessageBox(int count, int timeoutMs)
{
    return waitFor([&] { return m_boxes.size() >= count; }, timeoutMs, false);
}

QVariant WizardDriver::js(const QString& code, bool* ok)
{
    attach();
    if (ok)
        *ok = false;
    if (!m_page)
        return {};
    QEventLoop loop;
    QVariant result;
    bool done = false;
    auto alive = std::make_shared<bool>(true);
    m_page->runJavaScript(code, QWebEngineScript::MainWorld, [&, alive](const QVariant& value) {
        if (!*alive)
            return;
        result = value;
        done = true;
        loop.quit();
    });
    if (!done) {
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(m_page, &QObject::destroyed, &loop, &QEventLoop::quit);
        deadline.start(8000);
        QAbstractEventDispatcher::instance()->wakeUp();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    *alive = false;
    if (ok)
        *ok = done;
    return result;
}

QString WizardDriver::jsString(const QString& value)
{
    const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

bool WizardDriver::click(const QString& elementId)
{
    return js(QStringLiteral("(function () { var e = document.getElementById(%1); if (!e) return false;"
                             " e.click(); return true; })()").arg(jsString(elementId))).toBool();
}

bool WizardDriver::setField(const QString& name, const QString& value)
{
    return js(QStringLiteral(
        "(function () { var f = document.forms.KTForm; var e = f && f.elements[%1]; if (!e) return false;"
        " if (!e.tagName) e = e[0]; e.value = %2;"
        " e.dispatchEvent(new Event('input', {bubbles: true}));"
        " e.dispatchEvent(new Event('change', {bubbles: true})); return true; })()")
                  .arg(jsString(name), jsString(value))).toBool();
}

bool WizardDriver::setFields(const QMap<QString, QString>& fields)
{
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (!setField(it.key(), it.value()))
            return false;
    }
    return true;
}

bool WizardDriver::setChecked(const QString& name, const QString& value, bool checked)
{
    return js(QStringLiteral(
        "(function () { var f = document.forms.KTForm; if (!f) return false;"
        " var list = f.querySelectorAll('input[name=' + JSON.stringify(%1) + ']');"
        " for (var i = 0; i < list.length; ++i) { if (list[i].value === %2) { list[i].checked = %3;"
        " list[i].dispatchEvent(new Event('change', {bubbles: true})); return true; } } return false; })()")
                  .arg(jsString(name), jsString(value), checked ? QStringLiteral("true") : QStringLiteral("false")))
        .toBool();
}

bool WizardDriver::selectOptions(const QString& name, const QStringList& values)
{
    QJsonArray list;
    for (const QString& v : values)
        list.append(v);
    return js(QStringLiteral(
        "(function () { var f = document.forms.KTForm; var e = f && f.elements[%1]; if (!e || !e.options) return false;"
        " var wanted = %2; for (var i = 0; i < e.options.length; ++i)"
        " e.options[i].selected = wanted.indexOf(e.options[i].value) >= 0;"
        " e.dispatchEvent(new Event('change', {bubbles: true})); return true; })()")
                  .arg(jsString(name), QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))))
        .toBool();
}

QString WizardDriver::field(const QString& name)
{
    return js(QStringLiteral(
        "(function () { var f = document.forms.KTForm; var e = f && f.elements[%1]; if (!e) return null;"
        " if (e.tagName === 'SELECT' && e.multiple) { var v = []; for (var i = 0; i < e.options.length; ++i)"
        " if (e.options[i].selected) v.push(e.options[i].value); return v.join(','); }"
        " if (e.type === 'checkbox') return e.checked ? e.value : '';"
        " return e.value; })()").arg(jsString(name))).toString();
}

bool WizardDriver::hasField(const QString& name)
{
    return js(QStringLiteral("(function () { var f = document.forms.KTForm; return !!(f && f.elements[%1]); })()")
                  .arg(jsString(name))).toBool();
}

QString WizardDriver::pageVariable(const QString& name)
{
    return js(QStringLiteral("(typeof KT !== 'undefined') ? KT.value(%1) : null").arg(jsString(name))).toString();
}

QVariant WizardDriver::rawVariable(const QString& name)
{
    return js(QStringLiteral("(typeof window[%1] === 'undefined') ? null : window[%1]").arg(jsString(name)));
}

QString WizardDriver::elementText(const QString& id)
{
    return js(QStringLiteral("(function () { var e = document.getElementById(%1); return e ? e.textContent : null; })()")
                  .arg(jsString(id))).toString();
}

bool WizardDriver::followLink(const QString& address)
{
    return js(QStringLiteral("(function () { var a = document.createElement('a'); a.href = %1;"
                             " a.textContent = 'link'; document.body.appendChild(a); a.click(); return true; })()")
                  .arg(jsString(address))).toBool();
}

void WizardDriver::closeWindow()
{
    attach();
    if (m_dialog)
        m_dialog->close();
}

void WizardDriver::answerNextMessageBox(QMessageBox::StandardButton button)
{
    m_answers.enqueue(button);
}

QString WizardDriver::describe()
{
    QString text = QStringLiteral("window: %1\nurl: %2\nloads: %3\n")
                       .arg(m_dialog ? m_dialog->windowTitle() : QStringLiteral("(none)"),
                            m_view ? m_view->url().toString() : QStringLiteral("(none)"),
                            loadedPages().join(QStringLiteral(", ")));
    for (const MessageBoxSeen& box : std::as_const(m_boxes))
        text += QStringLiteral("message box: %1: %2\n").arg(box.title, box.text);
    return text;
}
