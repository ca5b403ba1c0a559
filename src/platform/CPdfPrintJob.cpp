/*
 * Renders a web page to PDF through the engine and delivers it to lp or to a file, ending in one
 * finished signal. Control runs from start through the engine's callbacks to print, and each way
 * out goes through finish, whose flag is never reset, so one object serves one job. A chosen page
 * range costs two renderings: the first is there to count pages, the second prints the ranges cut
 * to that count. The callbacks hold QPointers because the job or the page may be gone by the time
 * the engine answers.
 */
#include "platform/CPdfPrintJob.h"

#include "platform/PlatformLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryFile>
#include <QWebEnginePage>

namespace {

// The page objects of the engine's PDF output; 0 when they cannot be told apart.
int pdfPageCount(const QByteArray& pdf)
{
    // The first pattern also matches the start of the second, so page tree nodes are taken off
    // again: three pages under one node give 4 - 1 = 3.
    return int(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
}

// With five pages, the ranges 2-9 and 12-14 become 2-5 alone; the result is empty when every range
// starts past the end.
QPageRanges clamped(const QPageRanges& ranges, int pageCount)
{
    QPageRanges inside;
    for (const QPageRanges::Range& r : ranges.toRangeList()) {
        if (r.from <= pageCount)
            inside.addRange(r.from, qMin(r.to, pageCount));
    }
    return inside;
}

} // namespace

CPdfPrintJob::CPdfPrintJob(QObject* parent)
    : QObject(parent)
{
}

CPdfPrintJob::~CPdfPrintJob()
{
    // Destroying a QProcess kills a program still running, so lp is detached before QObject
    // deletes the job's children.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        // Let lp finish on its own; the spool file goes with it.
        m_process->setParent(nullptr);
        connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
        // Deleting a QTemporaryFile removes it from disk; as a child of the process it lasts until
        // lp has ended.
        if (m_file) {
            m_file->setParent(m_process);
        }
    }
}

CPdfPrintJob::Settings CPdfPrintJob::settingsOf(const QPrinter& printer, const QString& title)
{
    Settings s;
    s.printerName = printer.printerName();
    // A non-empty outputFile is what makes print write a file instead of running lp.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        s.outputFile = printer.outputFileName();
    s.title = title;
    s.copies = qMax(1, printer.copyCount());
    s.duplexLongSide = printer.duplex() == QPrinter::DuplexLongSide;
    s.duplexShortSide = printer.duplex() == QPrinter::DuplexShortSide;
    s.layout = printer.pageLayout();
    // Ranges stay empty for any other choice, which start takes as the whole document.
    if (printer.printRange() == QPrinter::PageRange)
        s.ranges = printer.pageRanges();
    return s;
}

// Printer "Office" with two copies on the long edge gives -d Office -n 2 -o
// sides=two-sided-long-edge and the path. Without -d, lp picks its default printer. Ranges are
// left out because the PDF was already rendered with them.
QStringList CPdfPrintJob::printArguments(const Settings& settings, const QString& pdfPath)
{
    QStringList args;
    if (!settings.printerName.isEmpty())
        args << QStringLiteral("-d") << settings.printerName;
    if (settings.copies > 1)
        args << QStringLiteral("-n") << QString::number(settings.copies);
    if (!settings.title.isEmpty())
        args << QStringLiteral("-t") << settings.title;
    if (settings.duplexLongSide)
        args << QStringLiteral("-o") << QStringLiteral("sides=two-sided-long-edge");
    else if (settings.duplexShortSide)
        args << QStringLiteral("-o") << QStringLiteral("sides=two-sided-short-edge");
    args << QFileInfo(pdfPath).absoluteFilePath();
    return args;
}

void CPdfPrintJob::start(QWebEnginePage* page, const Settings& settings)
{
    if (!page) {
        // This emits finished before start returns, so a caller must connect first and check for a
        // result before waiting.
        finish(false);
        return;
    }
    QPointer<CPdfPrintJob> self(this);
    if (settings.ranges.isEmpty()) {
        page->printToPdf(
            [self, settings](const QByteArray& pdf) {
                if (self)
                    self->print(pdf, settings);
            },
            settings.layout);
        return;
    }
    // The engine prints the whole document when no page of the range exists, so the range is
    // first cut to the document's pages.
    QPointer<QWebEnginePage> source(page);
    page->printToPdf(
        [self, source, settings](const QByteArray& whole) {
            if (!self)
                return;
            if (!source) {
                self->finish(false);
                return;
            }
            // A count of 0 means unknown, and the ranges then go to the engine uncut.
            const int pageCount = pdfPageCount(whole);
            Settings cut = settings;
            if (pageCount > 0)
                cut.ranges = clamped(settings.ranges, pageCount);
            if (cut.ranges.isEmpty()) {
                platformLog(QStringLiteral("No page of the chosen range exists; nothing printed"));
                // An empty selection counts as success, so the user gets no error message for it.
                self->finish(true);
                return;
            }
            source->printToPdf(
                [self, cut](const QByteArray& pdf) {
                    if (self)
                        self->print(pdf, cut);
                },
                cut.layout, cut.ranges);
        },
        settings.layout);
}

void CPdfPrintJob::print(const QByteArray& pdf, const Settings& settings)
{
    // Empty data is how the engine reports a failed rendering.
    if (pdf.isEmpty()) {
        platformLog(QStringLiteral("The page could not be rendered for printing"));
        finish(false);
        return;
    }
    if (!settings.outputFile.isEmpty()) {
        QFile out(settings.outputFile);
        // The size check catches a short write, and flush brings out errors that buffering would
        // hide until the file closes.
        const bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(pdf) == pdf.size()
                        && out.flush();
        if (!ok)
            platformLog(QStringLiteral("Print to file failed: %1").arg(out.errorString()));
        finish(ok);
        return;
    }
    m_file = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/kt-print-XXXXXX.pdf"), this);
    if (!m_file->open() || m_file->write(pdf) != pdf.size() || !m_file->flush()) {
        platformLog(QStringLiteral("Print spool file failed: %1").arg(m_file->errorString()));
        finish(false);
        return;
    }
    // Closing keeps the file on disk and its name valid, so lp can open it by path.
    m_file->close();
    m_process = new QProcess(this);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A program that never started emits no finished signal, so it is reported here; a crash
        // is left to the handler below.
        if (error == QProcess::FailedToStart) {
            platformLog(QStringLiteral("The print system could not be started: %1").arg(m_process->errorString()));
            finish(false);
        }
    });
    connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        const bool ok = status == QProcess::NormalExit && code == 0;
        if (!ok)
            platformLog(QStringLiteral("lp failed (%1): %2").arg(code).arg(QString::fromLocal8Bit(m_process->readAll())));
        finish(ok);
    });
    m_process->start(QStringLiteral("lp"), printArguments(settings, m_file->fileName()));
}

void CPdfPrintJob::finish(bool ok)
{
    // The first outcome wins; later calls are ignored.
    if (m_done)
        return;
    m_done = true;
    emit finished(ok);
}
