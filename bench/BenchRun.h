#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QTimer>

#include <QWebEngineView>

// One measured run in a fresh process: the first page, a number of page changes by clicking the
// sample pages' links along the local path (start, country, customer details filled in,
// confirmation and back), then a five-page page printed to PDF. The
// run is driven by the view's load signals, never by waiting loops, so that the figures hold
// no polling delay. Subclasses start the run and print in their own way.
class BenchRun : public QObject
{
    Q_OBJECT

public:
    BenchRun(int changes, const QString& workFolder);

    // Runs to its end; false when the run went wrong (see error()).
    virtual bool exec() = 0;
    QJsonObject results() const;
    QString error() const { return m_szError; }

protected:
    void attach(QWebEngineView* view);
    QWebEngineView* view() const { return m_view; }
    qint64 now() const { return m_clock.nsecsElapsed() / 1000; }
    void startClock() { m_clock.start(); }
    void fail(const QString& why);
    QString pdfPath() const;
    // Called when the page shown is ready for printing; calls printDone() when the file is there.
    virtual void print() = 0;
    virtual void finish() = 0;
    virtual void firstPageShown() {}
    void printStarted();
    void watchPdf();
    void runScript(const QString& script);

    QString m_szWorkFolder;
    QString m_szError;
    QSize m_dialogSize;

private:
    void onLoadStarted();
    void onLoadFinished(bool ok);
    void trace(double loadedMs, bool firstVisit);
    void next();
    void preparePrint();

    enum class Step { FirstPage, Change, Print, Done };

    QElapsedTimer m_clock;
    QPointer<QWebEngineView> m_view;
    QTimer m_settle;
    QTimer m_pdfPoll;
    Step m_step = Step::FirstPage;
    int m_nChanges = 0;
    int m_nChangesDone = 0;
    QString m_szExpected;
    qint64 m_clickAt = -1;
    double m_clickWallMs = 0;
    QList<qint64> m_startsSinceClick;
    qint64 m_firstPage = -1;
    // By target page.
    QMap<QString, QList<double>> m_changes;
    // The change to a page that this process had not shown before.
    QMap<QString, QList<double>> m_firstChanges;
    QSet<QString> m_shownPages;
    QMap<QString, QList<double>> m_decisions;
    qint64 m_printFrom = -1;
    double m_printMs = -1;
    int m_nPdfPages = 0;
};
