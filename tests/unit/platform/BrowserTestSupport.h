/*
 * Gives browser tests a blocking script call, a load that waits, a private copy of the fixture
 * pages and a loopback HTTP listener. Pages carry the text PORT where an address needs the
 * listener's port, so the listener has to exist before a FixtureCopy is built with that port. The
 * server works on the thread that created it and answers only while an event loop turns; the
 * waiting helpers keep one turning. The macro at the end supplies the test program's main.
 */
#pragma once

#include "TestEnvironment.h"
#include "platform/BrowserEngine.h"
#include "platform/CBrowserPage.h"
#include "platform/CWebEngineBrowserWidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEngineScript>

#include <functional>
#include <memory>

// Runs a script in the page's own world, as the page's scripts would.
inline QVariant runInPage(QWebEnginePage* page, const QString& script, quint32 world = QWebEngineScript::MainWorld)
{
    // Shared pointers keep both values alive for a callback that arrives after the wait has given
    // up. On time-out the result is an invalid QVariant, which reads as an empty string, 0 or
    // false.
    auto result = std::make_shared<QVariant>();
    auto done = std::make_shared<bool>(false);
    page->runJavaScript(script, world, [result, done](const QVariant& v) {
        *result = v;
        *done = true;
    });
    QTest::qWaitFor([done] { return *done; }, 15000);
    return *result;
}

// Navigates and waits for the document-complete signal of that load.
inline bool loadPage(CBrowserWidget* browser, const QUrl& url)
{
    // The spy has to be connected before the navigation starts. wait() takes the next completion
    // and returns false after 20 seconds without one.
    QSignalSpy complete(browser, &CBrowserWidget::sigDocumentComplete);
    browser->navigate(url.toString(QUrl::FullyEncoded));
    return complete.wait(20000);
}

// A copy of the browser fixtures in a private folder, with the listener's port filled in, so that
// tests may rewrite files.
class FixtureCopy
{
public:
    explicit FixtureCopy(quint16 port = 0)
    {
        // With the default port 0, PORT in the fixtures becomes "0".
        const QString from = TestEnvironment::fixturesDir() + QStringLiteral("/browser");
        copy(from, m_dir.path(), port);
    }
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(path(name)); }

private:
    static void copy(const QString& from, const QString& to, quint16 port)
    {
        QDir().mkpath(to);
        const QDir source(from);
        for (const QString& dir : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            copy(from + QLatin1Char('/') + dir, to + QLatin1Char('/') + dir, port);
        for (const QString& file : source.entryList(QDir::Files)) {
            QFile in(from + QLatin1Char('/') + file);
            in.open(QIODevice::ReadOnly);
            QByteArray data = in.readAll();
            // Works on the raw bytes of each file: with port 8123, "localhost:PORT/x" becomes
            // "localhost:8123/x".
            data.replace("PORT", QByteArray::number(port));
            QFile out(to + QLatin1Char('/') + file);
            out.open(QIODevice::WriteOnly);
            out.write(data);
        }
    }

    // The folder is deleted with this object, so its paths and URLs are good only that long.
    QTemporaryDir m_dir;
};

// A small HTTP/1.0 listener on 127.0.0.1: records every request and answers it, at once or, for
// paths that are held, when the test releases them.
class LocalHttpServer : public QObject
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers;
        QByteArray body;
    };

    LocalHttpServer()
    {
        // Port 0 lets the system pick a free port; port() stays 0 if listening failed.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { readFrom(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    QList<Request> requests;
    // Bodies of HTML pages by path (without query); "PORT" in them is replaced by the port.
    QHash<QByteArray, QByteArray> pages;
    // A held path maps to null until its request arrives, then to the waiting socket. Paths are
    // compared whole, query included.
    void hold(const QByteArray& path) { m_held.insert(path, nullptr); }
    void release(const QByteArray& path)
    {
        // take() also ends the hold, so a request that arrives after the release is answered at
        // once.
        QTcpSocket* s = m_held.take(path);
        if (s)
            answer(s, path);
    }
    // False both for a path that is not held and for a held one that has not been requested yet.
    bool isHeldOpen(const QByteArray& path) const { return m_held.value(path) != nullptr; }

private:
    void readFrom(QTcpSocket* s)
    {
        // A request may arrive in several pieces; they are gathered per socket until it is
        // complete.
        QByteArray& buffer = m_buffers[s];
        buffer += s->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request r;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.path = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            // Names are stored in lower case, so tests must look them up as "content-type" or
            // "referer".
            if (colon > 0)
                r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        const int length = r.headers.value("content-length").toInt();
        // The 4 is the blank line's bytes: with end at 100 and a length of 20, parsing waits for
        // 124 bytes.
        if (buffer.size() < end + 4 + length)
            return;
        r.body = buffer.mid(end + 4, length);
        // buffer refers into this hash, so the body has to be copied out first.
        m_buffers.remove(s);
        requests.append(r);
        if (m_held.contains(r.path))
            m_held[r.path] = s;
        else
            answer(s, r.path);
    }
    void answer(QTcpSocket* s, const QByteArray& path) const
    {
        // Only the lookup drops the query: "/answer?by=form" finds the page "/answer", while the
        // recorded request keeps its full path.
        const qsizetype query = path.indexOf('?');
        const QByteArray page = pages.value(query < 0 ? path : path.left(query));
        if (!page.isEmpty()) {
            QByteArray body = page;
            // The replacement comes before the size is taken, as the port may have more or fewer
            // digits than PORT has letters.
            body.replace("PORT", QByteArray::number(port()));
            s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                     + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            s->disconnectFromHost();
            return;
        }
        if (path == "/redirect-away") {
            s->write("HTTP/1.0 302 Found\r\nLocation: ktprobe:redirect\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        if (path == "/redirect") {
            s->write("HTTP/1.0 302 Found\r\nLocation: /landing\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
            return;
        }
        // Paths without a page of their own, such as /post or /landing, are answered with this
        // one.
        QByteArray body = "<!DOCTYPE html><html><head><title>Posted</title></head><body>ok</body></html>";
        if (path.endsWith(".png"))
            body.clear();
        else if (path == "/slowpage.html")
            body = "<!DOCTYPE html><html><head><title>Slow</title></head><body><a id=\"next\" "
                   "href=\"/content.html\">next</a><img src=\"/slow.png\"></body></html>";
        const QByteArray type = path.endsWith(".png") ? "image/png" : "text/html; charset=utf-8";
        s->write("HTTP/1.0 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QByteArray, QTcpSocket*> m_held;
};

// Every browser test process: its own folders, the engine prepared before the application.
#define KT_BROWSER_TEST_MAIN(TestClass)                                                                      \
    int main(int argc, char** argv)                                                                            \
    {                                                                                                          \
        TestEnvironment environment;                                                                           \
        prepareBrowserEngine();                                                                                \
        QApplication app(argc, argv);                                                                          \
        TestClass test;                                                                                        \
        return QTest::qExec(&test, argc, argv);                                                                \
    }
