#pragma once

// Shared by the document tests. Include it in exactly one source of a test program: it defines
// the connectivity answer, which lives in another room in the library.

#include "TestEnvironment.h"

#include "data/CInternalData.h"
#include "data/Utilities.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringDecoder>
#include <QtTest>

#include <memory>

#include <csignal>

#include <sys/resource.h>

static TestEnvironment s_environment;
static bool s_online = false;

bool Utilities::hasInternetConnection()
{
    return s_online;
}

// A utility object and data record joined as the wizard window joins them.
struct DocumentRun
{
    DocumentRun()
    {
        data.m_pUtilities = &utilities;
        utilities.m_pInternalData = &data;
        regFolder = QDir(s_environment.root()).filePath(QStringLiteral("reg%1").arg(++s_runs));
        QDir().mkpath(regFolder);
        data.m_szRegDataPath = regFolder + QLatin1Char('/');
    }

    Utilities utilities;
    CInternalData data;
    QString regFolder;
    static inline int s_runs = 0;
};

// A small US company record that every golden file is written from.
inline void fillSmallRecord(DocumentRun& run)
{
    Utilities& u = run.utilities;
    u.m_nMode = -1;
    u.m_szProductName = QStringLiteral("Zelq Studio");
    u.m_szProductCode = QStringLiteral("ZS");
    u.m_szRelease = QStringLiteral("2013");
    u.m_szSubRelease = QStringLiteral("0");
    u.m_szMinorRelease = QStringLiteral("1");
    u.m_chReleaseType = QLatin1Char('F');
    u.m_szLocaleID = QStringLiteral("en_US");
    u.m_szOSName = QStringLiteral("Linux");
    u.m_szOSVersion = QStringLiteral("12");
    u.m_szSystemType = QStringLiteral("x86_64");
    u.m_szComputerName = QStringLiteral("host-1");
    u.m_resourceMap.insert(ResourceBannerImage, QStringLiteral("/img/banner.png"));
    u.m_resourceMap.insert(ResourceBandImage, QString());

    CInternalData& d = run.data;
    d.customertype = QStringLiteral("c");
    d.comp = QStringLiteral("Acme");
    d.add1 = QStringLiteral("1 Main St");
    d.city = QStringLiteral("Springfield");
    d.state = QStringLiteral("IL");
    d.statelong = QStringLiteral("Illinois");
    d.zip = QStringLiteral("62701");
    d.country = QStringLiteral("US");
    d.countrylong = QStringLiteral("United States");
    d.sal = QStringLiteral("mr");
    d.sallong = QStringLiteral("Mr.");
    d.fname = QStringLiteral("Ann");
    d.lname = QStringLiteral("Lee");
    d.phone = QStringLiteral("217");
    d.phone1 = QStringLiteral("5550100");
    d.email = QStringLiteral("ann@example.com");
    d.appusage = QStringLiteral("00,3");
    d.appusagelong = QStringLiteral("Design");
    d.dept = QStringLiteral("Sales");
    d.m_nNavigationType = 8;
    d.m_szDebugOploURL = QStringLiteral("https://reg.localhost:8443/prodreg/kantrel/beginKantrel.action");
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline QString utf16Text(const QByteArray& bytes)
{
    if (!bytes.startsWith("\xFF\xFE"))
        return {};
    return QStringDecoder(QStringConverter::Utf16LE)(bytes.mid(2));
}

// Decodes the character and entity references the writers produce.
inline QString decodeReferences(const QString& s)
{
    static const QRegularExpression ref(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|amp|lt|gt|quot|apos|nbsp);"));
    QString result;
    qsizetype last = 0;
    auto it = ref.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        result += s.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        if (name.startsWith(QLatin1String("#x")) || name.startsWith(QLatin1String("#X"))) {
            const char32_t c = name.mid(2).toUInt(nullptr, 16);
            result += QString::fromUcs4(&c, 1);
        } else if (name.startsWith(QLatin1Char('#'))) {
            const char32_t c = name.mid(1).toUInt();
            result += QString::fromUcs4(&c, 1);
        } else if (name == QLatin1String("amp")) {
            result += QLatin1Char('&');
        } else if (name == QLatin1String("lt")) {
            result += QLatin1Char('<');
        } else if (name == QLatin1String("gt")) {
            result += QLatin1Char('>');
        } else if (name == QLatin1String("quot")) {
            result += QLatin1Char('"');
        } else if (name == QLatin1String("apos")) {
            result += QLatin1Char('\'');
        } else {
            result += QChar(0x00A0);
        }
        last = m.capturedEnd();
    }
    result += s.mid(last);
    return result;
}

// Texts that have broken files of this kind before.
inline QList<QPair<const char*, QString>> hostileValues()
{
    return {
        {"double quote", QStringLiteral("Say \"hi\"")},
        {"backslash at end", QStringLiteral("C:\\dir\\")},
        {"markup", QStringLiteral("<script>alert(1)</script><b>x</b>")},
        {"ampersand and reference", QStringLiteral("A&B &amp; &#34; &lt;")},
        {"line breaks", QStringLiteral("one\ntwo\r\nthree\rfour")},
        {"line separators", QStringLiteral("a\u2028b\u2029c")},
        {"apostrophe and tab", QStringLiteral("O'Brien\tand sons")},
        {"non-ASCII", QStringLiteral("M\u00fcller \u65e5\u672c\u8a9e \U0001F600")},
        {"comment end", QStringLiteral("x --> <!-- y -- z-")},
        {"placeholders", QStringLiteral("%1 %2 %3 100%")},
        {"table cell", QStringLiteral("</td></tr><td>Name:</td>")},
        {"script end", QStringLiteral("\"); alert(1); (\"")},
    };
}

inline QString nodeProgram()
{
    return TestEnvironment::program(QStringLiteral("node"));
}

// Runs a script in node and returns what it printed; fails the test on any error.
inline QByteArray runNode(const QString& script, const QStringList& arguments, bool* ok)
{
    QProcess node;
    node.start(nodeProgram(), QStringList{QStringLiteral("-e"), script} + arguments);
    *ok = node.waitForFinished(60000) && node.exitStatus() == QProcess::NormalExit && node.exitCode() == 0;
    if (!*ok)
        qWarning().noquote() << "node failed:" << node.readAllStandardError();
    return node.readAllStandardOutput();
}

// Files this process writes cannot grow beyond the limit while the object lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        struct rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    struct rlimit m_old = {};
    void (*m_oldHandler)(int) = nullptr;
};
