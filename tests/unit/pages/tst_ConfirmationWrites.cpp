#include "HandlerFixture.h"
#include "TestEnvironment.h"

#include "pages/CConfirmInfoPage.h"
#include "pages/CUserInfoPage.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

static TestEnvironment s_environment;

namespace {

// The inodes of the files forced to the disk since the last clear.
QSet<quint64> s_forced;

void noteForced(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) == 0)
        s_forced.insert(quint64(st.st_ino));
}

quint64 inodeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

FakeContent* detailsPage()
{
    auto* page = new FakeContent;
    page->texts = {{"comp", "Acme Inc"}, {"add1", "1 Main Street"}, {"city", "Springfield"}, {"zip", "12345"},
                   {"fname", "John"}, {"lname", "Smith"}, {"email", "john@example.com"}};
    page->addSelect("state", {{"select", "Select a state"}, {"CA", "California"}}, 1);
    return page;
}

} // namespace

// Forced writes of this library and of Qt's settings file are seen here: these definitions stand
// in for the C library's, in Qt's libraries too.
extern "C" __attribute__((visibility("default"))) int fdatasync(int fd)
{
    noteForced(fd);
    return int(::syscall(SYS_fdatasync, fd));
}

extern "C" __attribute__((visibility("default"))) int fsync(int fd)
{
    noteForced(fd);
    return int(::syscall(SYS_fsync, fd));
}

class tst_ConfirmationWrites : public QObject
{
    Q_OBJECT

private slots:
    void onlyWhatIsNotWrittenAgainIsForced_data();
    void onlyWhatIsNotWrittenAgainIsForced();
};

void tst_ConfirmationWrites::onlyWhatIsNotWrittenAgainIsForced_data()
{
    QTest::addColumn<bool>("oldDocuments");
    QTest::newRow("new documents") << false;
    QTest::newRow("replacing documents that others may read") << true;
}

// The confirmation writes the e-mail document and the information page from the data record, and
// the edit link the e-mail document: each is written again at the next confirmation, so none is
// forced to the disk, but each still replaces the old file whole and is its owner's alone. What
// the user typed (the registration data file) and the server's answer (the information page's
// update) are forced.
void tst_ConfirmationWrites::onlyWhatIsNotWrittenAgainIsForced()
{
    QFETCH(bool, oldDocuments);
    HandlerFixture f;
    f.data()->country = "US";
    f.data()->customertype = "c";
    const QString email = f.regDataPath() + f.utilities()->GetRegEmailXML();
    const QString info = f.regDataPath() + f.utilities()->GetRegInfoHTML();
    QList<int> oldFiles;
    for (const QString& path : {email, info}) {
        if (!oldDocuments)
            continue;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        QCOMPARE(file.write("old document"), qint64(12));
        file.close();
        oldFiles << ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(oldFiles.last() >= 0);
    }

    s_forced.clear();
    auto* details = f.install<CUserInfoPage>(detailsPage());
    bool cancel = false;
    details->processBeforeNavigate(HandlerFixture::localUrl(ConfirmInfoPage), cancel);
    QVERIFY(!cancel);
    QVERIFY(successorAs<CConfirmInfoPage>(details));
    QCOMPARE(s_forced, QSet<quint64>());
    for (const QString& path : {email, info}) {
        QVERIFY(readAll(path).size() > 100);
        QCOMPARE(TestEnvironment::modeOf(path), mode_t(0600));
    }
    for (int fd : std::as_const(oldFiles)) {
        char old[32] = {};
        QCOMPARE(::pread(fd, old, sizeof old, 0), ssize_t(12));
        QCOMPARE(QByteArray(old), QByteArray("old document"));
        ::close(fd);
    }
    QCOMPARE(QDir(f.regDataPath()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QFileInfo(email).fileName(), QFileInfo(info).fileName()}));

    auto* confirm = f.install<CConfirmInfoPage>(new FakeContent);
    confirm->processDocComplete(QString());
    QVERIFY(s_forced.contains(inodeOf(f.data()->m_szRegDataINI)));

    s_forced.clear();
    const QByteArray written = readAll(email);
    confirm->processBeforeNavigate(HandlerFixture::localUrl(UserInfoPage), cancel);
    QVERIFY(successorAs<CUserInfoPage>(confirm));
    QCOMPARE(s_forced, QSet<quint64>());
    QCOMPARE(readAll(email), written);

    // A forced write finds the same bytes in the file, but not yet on the disk.
    const quint64 unforced = inodeOf(email);
    QCOMPARE(f.utilities()->CreateRegEmailXML(), 0);
    QCOMPARE(inodeOf(email), unforced);
    QVERIFY(s_forced.contains(unforced));

    s_forced.clear();
    f.data()->comp = "Acme Holdings";
    QCOMPARE(f.utilities()->UpdateRegInfoHTML(), 0);
    QVERIFY(Utilities::DecodePage(readAll(info)).contains(QStringLiteral("Acme Holdings")));
    QVERIFY(s_forced.contains(inodeOf(info)));
}

QTEST_MAIN(tst_ConfirmationWrites)
#include "tst_ConfirmationWrites.moc"
