// Walks the local registration path by itself: start page, country, customer details,
// confirmation, the e-mail hand-over and the quit link, saving a PNG of each page it shows.
//   kantrel-demo-walk --resources DIR --regdata DIR --shots DIR [--locale en_US]
#include "HostRecord.h"
#include "WizardDriver.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWebEngineView>

#include <cstdio>

namespace {

struct Walk {
    WizardDriver& driver;
    QString shots;
    int count = 0;
    QString failure;

    // Saves what the window shows now, as the screen has it where there is one.
    void shoot(const QString& name)
    {
        QDialog* dialog = driver.dialog();
        if (!dialog)
            return;
        // Give the page's compositor time to paint what the script just typed.
        driver.waitFor([] { return false; }, 400);
        QPixmap picture;
        if (QGuiApplication::platformName() == QLatin1String("xcb") && dialog->screen())
            picture = dialog->screen()->grabWindow(dialog->winId());
        if (picture.isNull())
            picture = dialog->grab();
        const QString path = QDir(shots).filePath(QStringLiteral("%1-%2.png").arg(++count, 2, 10, QLatin1Char('0')).arg(name));
        if (picture.save(path))
            std::printf("page %-22s %s\n", qPrintable(driver.page()), qPrintable(path));
        else
            step(false, QStringLiteral("could not save ") + path);
        std::fflush(stdout);
    }

    bool step(bool ok, const QString& what)
    {
        if (!ok && failure.isEmpty())
            failure = what + QStringLiteral(" (") + driver.describe() + QLatin1Char(')');
        return ok;
    }

    bool reach(const QString& page, int afterLoads, const QString& shot)
    {
        if (!step(driver.waitForPage(page, afterLoads, 30000), QStringLiteral("no page ") + page))
            return false;
        shoot(shot);
        return true;
    }

    bool clickTo(const QString& element, const QString& page, const QString& shot)
    {
        const int loads = driver.loadCount();
        return step(driver.click(element), QStringLiteral("no element ") + element) && reach(page, loads, shot);
    }

    bool fill(const QList<QPair<QString, QString>>& fields)
    {
        for (const auto& field : fields) {
            if (!step(driver.setField(field.first, field.second), QStringLiteral("no field ") + field.first))
                return false;
        }
        return true;
    }

    void run()
    {
        const bool walked = reach(QStringLiteral("KTRegVol.html"), -1, QStringLiteral("start"))
            && clickTo(QStringLiteral("ktlocal"), QStringLiteral("KTCountryPage.html"), QStringLiteral("country"))
            && fill({{QStringLiteral("country"), QStringLiteral("US")}})
            && step(driver.setChecked(QStringLiteral("customertype"), QStringLiteral("c"), true), QStringLiteral("customer type"))
            && (shoot(QStringLiteral("country-chosen")), true)
            && clickTo(QStringLiteral("ktnext"), QStringLiteral("KTUserInfo.html"), QStringLiteral("details"))
            && fill({{QStringLiteral("comp"), QStringLiteral("Analytical Engines Ltd")},
                     {QStringLiteral("dept"), QStringLiteral("Research")},
                     {QStringLiteral("add1"), QStringLiteral("1 Main Street")},
                     {QStringLiteral("city"), QStringLiteral("Springfield")},
                     {QStringLiteral("state"), QStringLiteral("IL")},
                     {QStringLiteral("zip"), QStringLiteral("62701")},
                     {QStringLiteral("fname"), QStringLiteral("Ada")},
                     {QStringLiteral("lname"), QStringLiteral("Lovelace")},
                     {QStringLiteral("email"), QStringLiteral("ada@example.com")},
                     {QStringLiteral("phonearea"), QStringLiteral("217")},
                     {QStringLiteral("phonenumber"), QStringLiteral("5550100")}})
            && (shoot(QStringLiteral("details-filled")), true)
            && clickTo(QStringLiteral("ktnext"), QStringLiteral("KTConfirm.html"), QStringLiteral("confirmation"))
            && clickTo(QStringLiteral("ktsend"), QStringLiteral("KTConfirm.html"), QStringLiteral("mail-handed-over"));
        if (!walked)
            return;
        step(driver.click(QStringLiteral("ktquit")) && driver.waitForClosed(30000), QStringLiteral("the quit link did not close the wizard"));
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Walks the wizard's local path and saves a picture of each page."));
    parser.addHelpOption();
    const QCommandLineOption resources(QStringLiteral("resources"), QStringLiteral("Resource folder."), QStringLiteral("dir"));
    const QCommandLineOption regData(QStringLiteral("regdata"), QStringLiteral("Registration data folder."), QStringLiteral("dir"));
    const QCommandLineOption shots(QStringLiteral("shots"), QStringLiteral("Folder for the pictures."), QStringLiteral("dir"));
    const QCommandLineOption locale(QStringLiteral("locale"), QStringLiteral("Locale of the run."), QStringLiteral("id"),
                                    QStringLiteral("en_US"));
    parser.addOptions({resources, regData, shots, locale});
    parser.process(app);
    if (!parser.isSet(resources) || !parser.isSet(regData) || !parser.isSet(shots))
        parser.showHelp(2);
    QDir().mkpath(parser.value(shots));
    QDir().mkpath(parser.value(regData));

    HostRecord record;
    if (!record.get()) {
        std::fprintf(stderr, "the library could not be loaded\n");
        return 1;
    }
    record.setProduct(QStringLiteral("Kantrel Demo"), QStringLiteral("KD"), parser.value(locale), QStringLiteral("9"),
                      QString(), QStringLiteral("0"), QLatin1Char('F'));
    record.setResourceLocation(parser.value(resources));
    record.setRegDataPath(parser.value(regData));

    WizardDriver driver(240);
    Walk walk{driver, parser.value(shots)};
    const int result = driver.run(WizardDriver::Entry::Voluntary, record.get(), [&walk](WizardDriver&) { walk.run(); });
    if (!walk.failure.isEmpty())
        std::fprintf(stderr, "walk stopped: %s\n", qPrintable(walk.failure));
    std::printf("pictures: %s\nresult code: %d\n", qPrintable(QDir(parser.value(shots)).absolutePath()), result);
    return walk.failure.isEmpty() ? result : 1;
}
