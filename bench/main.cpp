// Benchmark of the wizard against a bare web view; see README.md ("Benchmark").
//   kantrel_bench [--repeat N] [--changes M] [--memory-runs K]
// Each repetition runs the wizard and the bare view in fresh processes of their own, and prints
// medians and ratios when done. The
// proportional set size of each process tree is sampled in runs of their own: reading it walks the
// page tables of every process in the tree, which slows the processes being timed.
#include "BenchBareRun.h"
#include "BenchWizardRun.h"
#include "ProcessTreeMemory.h"

#include "E2ECase.h"
#include "E2EFixture.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWatchdogSeconds = 120;
// Largest allowed ratio of the wizard's median to the bare view's: with 1.05, a bare first page of
// 200 ms allows the wizard 210 ms.
constexpr double kFirstPageGoal = 1.05;
constexpr double kPageChangeGoal = 1.10;
constexpr double kMemoryGoal = 1.10;

// Takes a copy because it sorts. An even count averages the middle two, so 1, 2, 3, 4 gives 2.5;
// an empty list gives -1, which goalRow() counts as a missed goal when it stands for the bare
// side.
double median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

QList<double> numbers(const QJsonArray& a)
{
    QList<double> v;
    for (const QJsonValue& x : a)
        v << x.toDouble();
    return v;
}

using ByPage = QMap<QString, QList<double>>;

void addByPage(ByPage& to, const QJsonObject& byPage)
{
    for (auto it = byPage.constBegin(); it != byPage.constEnd(); ++it)
        to[it.key()] << numbers(it.value().toArray());
}

QList<double> all(const ByPage& byPage)
{
    QList<double> v;
    for (const QList<double>& page : byPage)
        v << page;
    return v;
}

// Runs one side in this process and writes its results as JSON. The exit code is 0 for a complete
// run, 1 for a run that went wrong, 2 when the results could not be written and 3 from the
// watchdog.
int runChild(const QCommandLineParser& args)
{
    static TestEnvironment environment;
    if (qEnvironmentVariableIsEmpty("KANTREL_SAMPLE_RESOURCES"))
        qputenv("KANTREL_SAMPLE_RESOURCES", KANTREL_SAMPLE_RESOURCES_DIR);
    E2EFixture::prepareProcess();
    // Qt reads this attribute when the application object is created, so it has to be set before
    // app.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Qt gets a command line with just the program name, so it does not see the benchmark's own
    // options. QApplication keeps references to argc and argv, which therefore have to live as
    // long as app.
    int argc = 1;
    char name[] = "kantrel_bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        std::fprintf(stderr, "benchmark run did not end within %d s\n", kWatchdogSeconds);
        // Ends the process at once, without running destructors, whatever the run is still waiting
        // for.
        std::_Exit(3);
    });
    watchdog.start(kWatchdogSeconds * 1000);

    const int changes = args.value(QStringLiteral("changes")).toInt();
    // BenchRun::trace() prints this value to tell the two sides' lines apart.
    qputenv("KANTREL_BENCH_SIDE", args.value(QStringLiteral("child")).toLatin1());
    E2ECase c(E2ECase::Network::Offline);
    QJsonObject results;
    bool ok = false;
    if (args.value(QStringLiteral("child")) == QLatin1String("wizard")) {
        BenchWizardRun run(c.record().get(), changes, c.fixture().folder());
        ok = run.exec();
        results = run.results();
        results.insert(QStringLiteral("rc"), run.result());
        results.insert(QStringLiteral("runFiles"), run.runFiles());
    } else {
        // "760x670" becomes 760 by 670. Without --run-files the file cannot be opened and the
        // object stays empty, so the bare run loads the start page without a folder.
        const QStringList size = args.value(QStringLiteral("size")).split(QLatin1Char('x'));
        QFile files(args.value(QStringLiteral("run-files")));
        const QJsonObject runFiles = files.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(files.readAll()).object()
                                                                     : QJsonObject();
        BenchBareRun run(c.fixture().webdepot(), QSize(size.value(0).toInt(), size.value(1).toInt()), runFiles,
                         changes, c.fixture().folder());
        ok = run.exec();
        results = run.results();
    }
    // Written for a failed run too, so that the parent can print its error text.
    QFile out(args.value(QStringLiteral("out")));
    if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(results).toJson()) < 0)
        return 2;
    return ok ? 0 : 1;
}

// Samples of one side over all repetitions. Timing runs fill every list but pssMiB, and memory
// runs fill just that one.
struct Side
{
    QList<double> first;
    ByPage changes;
    ByPage firstChanges;
    ByPage decisions;
    QList<double> pssMiB;
    QList<double> printMs;
};

enum class Sampling { Timing, Memory };

// Starts this program again as a child and adds its figures to side. Samples are added only after
// every check has passed, so a failed run leaves side unchanged. runFiles works both ways: a
// non-empty object is handed to the child, and files the child reports replace it.
bool measure(const QString& kind, int changes, const QSize& size, Side& side, QSize* seenSize,
             QJsonObject* runFiles, Sampling sampling = Sampling::Timing)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("results.json"));
    QProcess child;
    // With tracing, the child's stderr goes straight to this process's own; otherwise it is
    // collected and printed only if the run fails.
    child.setProcessChannelMode(qEnvironmentVariableIsSet("KANTREL_BENCH_TRACE") ? QProcess::ForwardedChannels
                                                                                : QProcess::ForwardedOutputChannel);
    QStringList arguments{QStringLiteral("--child"), kind, QStringLiteral("--changes"), QString::number(changes),
                          QStringLiteral("--out"), out};
    // The wizard is measured with a default QSize, which is invalid, so it gets no size option.
    if (size.isValid())
        arguments << QStringLiteral("--size") << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    if (runFiles && !runFiles->isEmpty()) {
        QFile files(dir.filePath(QStringLiteral("run-files.json")));
        if (files.open(QIODevice::WriteOnly))
            files.write(QJsonDocument(*runFiles).toJson(QJsonDocument::Compact));
        arguments << QStringLiteral("--run-files") << files.fileName();
    }
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForStarted(10000))
        return false;
    qint64 peak = 0;
    if (sampling == Sampling::Memory) {
        // waitForFinished(20) returns false while the child still runs, so each pass takes one
        // sample, about 20 ms after the last reading; the highest sum is kept.
        while (!child.waitForFinished(20))
            peak = std::max(peak, ProcessTreeMemory::pssKiB(pid_t(child.processId())));
    } else {
        // -1 waits without a time limit; the child's own watchdog bounds it.
        child.waitForFinished(-1);
    }
    QFile file(out);
    const QJsonObject r = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                                         : QJsonObject();
    const QByteArray log = child.readAllStandardError();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || r.isEmpty()) {
        std::fprintf(stderr, "%s run failed (exit %d): %s\n%s\n", qPrintable(kind), child.exitCode(),
                     qPrintable(r.value(QStringLiteral("error")).toString()), log.constData());
        return false;
    }
    if (r.value(QStringLiteral("pdfPages")).toInt() != 5) {
        std::fprintf(stderr, "%s run printed %d pages instead of 5\n", qPrintable(kind),
                     r.value(QStringLiteral("pdfPages")).toInt());
        return false;
    }
    // A memory run gives its peak alone, converted from KiB to MiB; its timings are dropped.
    if (sampling == Sampling::Memory) {
        side.pssMiB << peak / 1024.0;
    } else {
        side.first << r.value(QStringLiteral("firstPageMs")).toDouble();
        addByPage(side.changes, r.value(QStringLiteral("changesMs")).toObject());
        addByPage(side.firstChanges, r.value(QStringLiteral("firstChangesMs")).toObject());
        addByPage(side.decisions, r.value(QStringLiteral("decisionMs")).toObject());
        side.printMs << r.value(QStringLiteral("printMs")).toDouble();
    }
    if (seenSize)
        *seenSize = QSize(r.value(QStringLiteral("width")).toInt(), r.value(QStringLiteral("height")).toInt());
    if (r.contains(QStringLiteral("runFiles")) && runFiles)
        *runFiles = r.value(QStringLiteral("runFiles")).toObject();
    return true;
}

// The bare views are Qt's own; a crash of one of them says nothing of the wizard, so such a run
// is made once more. A failing wizard run always ends the benchmark.
bool measureBare(const QString& kind, int changes, const QSize& size, Side& side, QJsonObject* runFiles,
                 Sampling sampling = Sampling::Timing)
{
    if (measure(kind, changes, size, side, nullptr, runFiles, sampling))
        return true;
    std::fprintf(stderr, "%s run failed; running it once more\n", qPrintable(kind));
    return measure(kind, changes, size, side, nullptr, runFiles, sampling);
}

void row(const char* what, double wizard, double bare, const QString& goal, bool met)
{
    std::printf("%-40s %10.1f %10.1f %8.3f   %-16s %s\n", what, wizard, bare, bare > 0 ? wizard / bare : 0.0,
                qPrintable(goal), met ? "ok" : "OFF GOAL");
}

int runParent(const QCommandLineParser& args)
{
    // Children inherit these variables; values already set in the environment are left alone.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking "
                                              "--disable-component-update --disable-sync --no-first-run");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int repeat = std::max(1, args.value(QStringLiteral("repeat")).toInt());
    const int changes = std::max(1, args.value(QStringLiteral("changes")).toInt());
    // Text that is no number reads as 0 and becomes 1. With 3 repetitions, 5 memory runs are cut
    // to 3.
    const int memoryRuns = std::clamp(args.value(QStringLiteral("memory-runs")).toInt(), 1, repeat);
    Side wizard;
    Side bare;
    // Replaced by the wizard's real size before the first bare run, since repetition 0 starts with
    // the wizard; the run files reach the bare side in the same way.
    QSize size(760, 670);
    QJsonObject runFiles;
    for (int i = 0; i < repeat; ++i) {
        // Alternating order, so that neither side always finds the disk caches warm.
        const bool wizardFirst = i % 2 == 0;
        for (const Sampling sampling : {Sampling::Timing, Sampling::Memory}) {
            if (sampling == Sampling::Memory && i >= memoryRuns)
                break;
            for (int k = 0; k < 2; ++k) {
                // For i = 0, k = 0 is the wizard and k = 1 the bare view; for i = 1 it is the
                // other way round.
                const bool isWizard = (k == 0) == wizardFirst;
                if (!(isWizard ? measure(QStringLiteral("wizard"), changes, {}, wizard, &size, &runFiles, sampling)
                               : measureBare(QStringLiteral("bare"), changes, size, bare, &runFiles, sampling)))
                    return 1;
            }
        }
        std::fprintf(stderr, "repetition %d of %d done\n", i + 1, repeat);
    }
    const double firstW = median(wizard.first), firstB = median(bare.first);
    const double pssW = median(wizard.pssMiB), pssB = median(bare.pssMiB);
    const double printW = median(wizard.printMs), printB = median(bare.printMs);
    bool met = true;
    // Prints a row and folds its outcome into the final verdict. For a bare median of 100 ms and a
    // ratio of 1.10, 109 ms passes and 112 ms does not; a bare median that is not above 0 fails.
    auto goalRow = [&met](const QString& what, double w, double b, double ratio) {
        const bool ok = b > 0 && w <= ratio * b;
        met = met && ok;
        row(qPrintable(what), w, b, QStringLiteral("ratio <= %1").arg(ratio), ok);
    };
    std::printf("medians of %d repetitions, %d page changes each, memory from %d more runs of each side (%s)\n",
                repeat, changes, memoryRuns, qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("%-40s %10s %10s %8s   %-16s\n", "", "wizard", "bare", "ratio", "goal");
    goalRow(QStringLiteral("first page shown (ms)"), firstW, firstB, kFirstPageGoal);
    // A page with no samples on the bare side has an empty list, whose median of -1 makes the row
    // fail.
    for (auto it = wizard.changes.constBegin(); it != wizard.changes.constEnd(); ++it)
        goalRow(QStringLiteral("change to %1 (ms)").arg(it.key()), median(it.value()),
                median(bare.changes.value(it.key())), kPageChangeGoal);
    // A user sees most pages once: the first change to each page in a fresh process.
    for (auto it = wizard.firstChanges.constBegin(); it != wizard.firstChanges.constEnd(); ++it)
        goalRow(QStringLiteral("first change to %1 (ms)").arg(it.key()), median(it.value()),
                median(bare.firstChanges.value(it.key())), kPageChangeGoal);
    const double changeB = median(all(bare.changes));
    std::printf("%-40s %10.1f %10.1f %8.3f\n", "page change, all (ms)", median(all(wizard.changes)), changeB,
                changeB > 0 ? median(all(wizard.changes)) / changeB : 0.0);
    // The last column relates the extra decision time to a whole page change: with 50 ms per bare
    // change and decisions of 6 and 2 ms it shows (50 + 4) / 50 = 1.08.
    const double decisionW = median(all(wizard.decisions)), decisionB = median(all(bare.decisions));
    std::printf("%-40s %10.1f %10.1f %8.3f   %-16s\n", "click to load start (ms)", decisionW, decisionB,
                changeB > 0 ? (changeB + decisionW - decisionB) / changeB : 0.0, "(bare+extra)/bare");
    std::printf("%-40s %10.1f\n", "decision, extra (ms)", decisionW - decisionB);
    goalRow(QStringLiteral("peak PSS of the process tree (MiB)"), pssW, pssB, kMemoryGoal);
    // Measured against a fixed limit through row(), so it does not enter the final verdict.
    row("five pages to PDF (ms)", printW, printB, QStringLiteral("wizard < 200 ms"), printW < 200);
    std::printf("%s\n", met ? "all goals met" : "SOME GOALS NOT MET");
    // Missed goals are reported in the text alone; this function returns 1 only when a run fails.
    return 0;
}

}

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser args;
    args.addOption({QStringLiteral("repeat"), QStringLiteral("Repetitions (fresh processes each)."),
                    QStringLiteral("n"), QStringLiteral("5")});
    args.addOption({QStringLiteral("changes"), QStringLiteral("Page changes per run."), QStringLiteral("n"),
                    QStringLiteral("12")});
    args.addOption({QStringLiteral("memory-runs"),
                    QStringLiteral("Runs of each side that sample memory only (at most one per repetition)."),
                    QStringLiteral("n"), QStringLiteral("5")});
    args.addOption({QStringLiteral("child"), QStringLiteral("Internal: run one side."), QStringLiteral("kind")});
    args.addOption({QStringLiteral("size"), QStringLiteral("Internal: dialog size."), QStringLiteral("WxH")});
    args.addOption({QStringLiteral("out"), QStringLiteral("Internal: results file."), QStringLiteral("file")});
    args.addOption({QStringLiteral("run-files"), QStringLiteral("Internal: the wizard's run folder."),
                    QStringLiteral("file")});
    args.addHelpOption();
    // Parsed before an application object exists, as each side makes its own kind: the child a
    // QApplication after setting attributes, the parent a QCoreApplication.
    args.process(arguments);
    if (args.isSet(QStringLiteral("child")))
        return runChild(args);
    QCoreApplication app(argc, argv);
    return runParent(args);
}
