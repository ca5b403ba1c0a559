/*
 * Runs the registration wizard through KantrelLibrary and steers it from outside with an
 * application-wide event filter. exec() installs the filter and makes the library call; the filter
 * then attaches to the wizard's web view and answers message boxes and print dialogs as they show.
 * finish() closes the wizard's window. The files of the run folder are collected on the way, for
 * use by a later bare run.
 */
#include "BenchWizardRun.h"

#include "KantrelLibrary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>
#include <QEvent>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEngineView>

BenchWizardRun::BenchWizardRun(OploAppData* record, int changes, const QString& workFolder)
    : BenchRun(changes, workFolder)
    , m_pRecord(record)
{
}

bool BenchWizardRun::exec()
{
    if (!KantrelLibrary::load() || !m_pRecord) {
        m_szError = QStringLiteral("library not loaded: ") + KantrelLibrary::error();
        return false;
    }
    // Has to be in place before the call, as the wizard's view is only found through its Show
    // event.
    qApp->installEventFilter(this);
    startClock();
    m_nResult = KantrelLibrary::voluntaryRegistration(m_pRecord);
    qApp->removeEventFilter(this);
    return m_szError.isEmpty();
}

bool BenchWizardRun::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show)
        return false;
    if (auto* web = qobject_cast<QWebEngineView*>(watched)) {
        attach(web);
    } else if (auto* box = qobject_cast<QMessageBox*>(watched)) {
        QPointer<QMessageBox> guarded(box);
        // Answered in a later turn of the event loop, after the Show event has been delivered; the
        // box may be gone by then, hence the guard.
        QTimer::singleShot(0, this, [guarded] {
            if (!guarded)
                return;
            QAbstractButton* button = guarded->button(QMessageBox::Yes);
            if (!button)
                button = guarded->button(QMessageBox::Ok);
            if (button)
                button->click();
            else
                guarded->reject();
        });
    } else if (auto* dialog = qobject_cast<QPrintDialog*>(watched)) {
        QPointer<QPrintDialog> guarded(dialog);
        QTimer::singleShot(0, this, [this, guarded] {
            if (!guarded)
                return;
            guarded->printer()->setOutputFormat(QPrinter::PdfFormat);
            guarded->printer()->setOutputFileName(pdfPath());
            // The print clock starts here, before the dialog is accepted, so window.print() and
            // the opening of the dialog are not counted.
            printStarted();
            guarded->done(QDialog::Accepted);
        });
    }
    return false;
}

void BenchWizardRun::firstPageShown()
{
    captureRunFiles();
}

// Called at the first page and again at the end; a file present both times keeps its later
// contents.
void BenchWizardRun::captureRunFiles()
{
    const QString folder = QUrlQuery(view()->url()).queryItemValue(QStringLiteral("p"), QUrl::FullyDecoded);
    if (folder.isEmpty())
        return;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files)) {
        QFile file(entry.filePath());
        if (file.open(QIODevice::ReadOnly))
            m_runFiles.insert(entry.fileName(), QString::fromLatin1(file.readAll().toBase64()));
    }
}

void BenchWizardRun::print()
{
    runScript(QStringLiteral("window.print()"));
}

void BenchWizardRun::finish()
{
    if (view())
        captureRunFiles();
    if (view() && view()->window())
        QTimer::singleShot(0, view()->window(), &QWidget::close);
}
