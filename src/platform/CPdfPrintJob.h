#pragma once

#include <QObject>
#include <QPageLayout>
#include <QPageRanges>
#include <QPointer>
#include <QStringList>

class QPrinter;
class QProcess;
class QTemporaryFile;
class QWebEnginePage;

// One print job: the page is rendered by the engine's own PDF output and handed to the print
// system ("lp", run without a shell), or written to the file chosen in the print dialog.
class CPdfPrintJob : public QObject
{
    Q_OBJECT

public:
    struct Settings
    {
        QString printerName;
        QString outputFile;
        QString title;
        int copies = 1;
        bool duplexLongSide = false;
        bool duplexShortSide = false;
        QPageLayout layout;
        QPageRanges ranges;
    };

    explicit CPdfPrintJob(QObject* parent = nullptr);
    ~CPdfPrintJob() override;

    static Settings settingsOf(const QPrinter& printer, const QString& title);
    static QStringList printArguments(const Settings& settings, const QString& pdfPath);

    void start(QWebEnginePage* page, const Settings& settings);
    // Hands finished PDF data on as the job's settings say.
    void print(const QByteArray& pdf, const Settings& settings);

signals:
    void finished(bool ok);

private:
    void finish(bool ok);

    QProcess* m_process = nullptr;
    QTemporaryFile* m_file = nullptr;
    bool m_done = false;
};
