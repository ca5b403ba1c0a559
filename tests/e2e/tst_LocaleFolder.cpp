#include "E2ECase.h"
#include "E2EMain.h"
#include "WizardDriver.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>

using Entry = WizardDriver::Entry;

namespace {

struct Seen {
    QString caption;
    QList<WizardDriver::MessageBoxSeen> boxes;
    int result = -1;
};

// One run in the given locale and resource folder: the country page refuses to go on without a
// country (one box), then the cancel link asks and is confirmed (another box).
Seen countryPageRun(E2ECase& c, const QString& locale, const QString& folder)
{
    HostRecord& r = c.record();
    r.setProduct(r.productName(), r.productCode(), locale, r.release(), r.subRelease(), r.minorRelease(), r.releaseType());
    r.setResourceLocation(folder);
    c.fixture().writeRegData(r, {{QStringLiteral("displaythispageonly"), QStringLiteral("KTCountryPage.html")}});
    Seen seen;
    WizardDriver d;
    seen.result = d.run(Entry::Voluntary, r.get(), [&](WizardDriver& d) {
        QVERIFY2(d.waitForPage(QStringLiteral("KTCountryPage.html")), qPrintable(d.describe()));
        seen.caption = d.windowTitle();
        QVERIFY(d.click(QStringLiteral("ktnext")));
        QVERIFY(d.waitForMessageBox(1));
        d.answerNextMessageBox(QMessageBox::Yes);
        QVERIFY(d.click(QStringLiteral("ktcancel")));
        QVERIFY(d.waitForMessageBox(2));
        QVERIFY(d.waitForClosed());
    });
    seen.boxes = d.messageBoxes();
    return seen;
}

} // namespace

class tst_LocaleFolder : public QObject
{
    Q_OBJECT

private slots:
    void translationOfTheFolderThenEnglishAgain();
    void windowIconFromTheFolder_data();
    void windowIconFromTheFolder();
};

void tst_LocaleFolder::translationOfTheFolderThenEnglishAgain()
{
    const QString built = QStringLiteral(KANTREL_BUILT_SAMPLE "/de_DE");
    QVERIFY2(QFile::exists(built + QStringLiteral("/Kantrel.qm")), qPrintable(built));

    E2ECase german;
    const QString folder = german.fixture().folder() + QStringLiteral("/res/de_DE");
    QVERIFY(E2EFixture::copyTree(built, folder));
    // This case's settings (no server anywhere), as in the English copy.
    QVERIFY(QFile::remove(folder + QStringLiteral("/Deployment.ini")));
    QVERIFY(QFile::copy(german.fixture().resourceFolder() + QStringLiteral("/Deployment.ini"),
                        folder + QStringLiteral("/Deployment.ini")));
    const Seen de = countryPageRun(german, QStringLiteral("de_DE"), folder);
    QCOMPARE(de.result, 3);
    QVERIFY2(de.caption.startsWith(QStringLiteral("Norvex-Lizenzierung")), qPrintable(de.caption));
    QCOMPARE(de.boxes.size(), 2);
    QCOMPARE(de.boxes.at(0).title, QStringLiteral("Norvex-Lizenzierung"));
    QCOMPARE(de.boxes.at(0).text, QStringLiteral("Bitte füllen Sie die Pflichtfelder aus:\n\n    Land auswählen\n"));
    QCOMPARE(de.boxes.at(1).text,
             QStringLiteral("Die Aktivierung ist nicht abgeschlossen. Möchten Sie wirklich abbrechen?"));

    // The next run in the same process, on the English folder, has no translation left over.
    E2ECase english;
    const Seen en = countryPageRun(english, QStringLiteral("en_US"), english.fixture().resourceFolder());
    QCOMPARE(en.result, 3);
    QVERIFY2(en.caption.startsWith(QStringLiteral("Norvex Licensing")), qPrintable(en.caption));
    QCOMPARE(en.boxes.size(), 2);
    QCOMPARE(en.boxes.at(0).title, QStringLiteral("Norvex Licensing"));
    QCOMPARE(en.boxes.at(0).text, QStringLiteral("Please enter information in the required fields:\n\n    Select country\n"));
    QCOMPARE(en.boxes.at(1).text,
             QStringLiteral("Activation has not been completed. Are you sure you wish to cancel?"));
}

void tst_LocaleFolder::windowIconFromTheFolder_data()
{
    QTest::addColumn<bool>("withImage");
    QTest::newRow("LTU.png in Webdepot") << true;
    QTest::newRow("no image") << false;
}

void tst_LocaleFolder::windowIconFromTheFolder()
{
    QFETCH(bool, withImage);
    E2ECase c;
    const QString image = c.fixture().webdepot() + QStringLiteral("/LTU.png");
    const QImage expected(image);
    QVERIFY(!expected.isNull());
    if (!withImage)
        QVERIFY(QFile::remove(image));
    QIcon icon;
    WizardDriver d;
    const int rc = d.run(Entry::Voluntary, c.record().get(), [&](WizardDriver& d) {
        QVERIFY(d.waitForPage(QStringLiteral("KTRegVol.html")));
        icon = d.dialog()->windowIcon();
        d.closeWindow();
        QVERIFY(d.waitForClosed());
    });
    QCOMPARE(rc, 3);
    QCOMPARE(icon.isNull(), !withImage);
    if (withImage) {
        const QImage shown = icon.pixmap(expected.size()).toImage().convertToFormat(expected.format());
        QCOMPARE(shown.size(), expected.size());
        QVERIFY(shown == expected);
    }
}

KT_E2E_MAIN(tst_LocaleFolder)
#include "tst_LocaleFolder.moc"
