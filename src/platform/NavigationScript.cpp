#include "platform/NavigationScript.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// %1: the tag as a JSON string. Runs in the same world as the content script, after it.
const char* const kSource = R"JS(
(function () {
if (window.__ktnav) return;
var tag = %1;
var log = console.log.bind(console);
var nav = { silent: false, serial: 0 };
window.__ktnav = nav;

function pathOf(w) {
    var path = [];
    try {
        while (w !== w.top) {
            var parent = w.parent, n = parent.frames.length, i = 0;
            while (i < n && parent.frames[i] !== w) ++i;
            if (i === n) return null;
            path.unshift(i);
            w = parent;
        }
    } catch (e) { return null; }
    return path;
}
function fields() {
    var k = window.__ktc;
    return k ? k.fieldsText() : null;
}
function send(message) {
    var path = pathOf(window);
    if (!path) return;
    var k = window.__ktc;
    message.doc = k ? k.doc : '';
    message.name = String(window.name);
    message.path = path;
    log(tag + JSON.stringify(message));
}

// Every navigation this document starts is told before the engine asks the library, with this
// document's fields as they are now: the decision is taken there, from these, and the navigation
// that goes on is the page's own.
if (typeof navigation === 'object' && navigation) {
    navigation.addEventListener('navigate', function (e) {
        if (nav.silent || e.hashChange || e.downloadRequest || e.navigationType === 'traverse') return;
        if (changes) { clearTimeout(changes); changes = 0; }
        var id = ++nav.serial;
        send({ k: 'nav', id: id, url: e.destination.url, type: e.navigationType, post: !!e.formData, snap: fields() });
        // A page script that cancels the navigation after this listener aborts its signal.
        if (e.signal) e.signal.addEventListener('abort', function () { send({ k: 'nav-off', id: id }); });
    });
}

// The user's changes, so that a decision about another frame's navigation sees them: one report
// for a burst of them, and none when this document's own navigation tells them anyway.
var changes = 0;
function changed() {
    if (changes) return;
    changes = setTimeout(function () {
        changes = 0;
        send({ k: 'fields', snap: fields() });
    }, 20);
}
document.addEventListener('input', changed, true);
document.addEventListener('change', changed, true);

// A frame whose load failed stays on its first, empty document; Chromium reports that to no one.
function failedFrames() {
    var out = [], list = document.querySelectorAll('iframe, frame');
    for (var i = 0; i < list.length; ++i) {
        var el = list[i], w = el.contentWindow;
        if (!w || el.hasAttribute('srcdoc') || !/^(https?|file):/i.test(el.src || '')) continue;
        var empty = false;
        try { empty = w.location.href === 'about:blank'; } catch (e) { empty = false; }
        if (empty) out.push(el.src);
    }
    return out;
}

// A step in history takes a page's scripts and images from the memory cache; a local page is read
// afresh instead: it stops before any of its scripts ran and loads itself again.
if (window === window.top && location.protocol === 'file:') {
    var entry = performance.getEntriesByType('navigation')[0];
    if (entry && entry.type === 'back_forward') {
        window.stop();
        nav.silent = true;
        try { location.reload(); } finally { nav.silent = false; }
        return;
    }
}

if (window === window.top) send({ k: 'doc' });
// After every load listener of the page: its own scripts have filled their fields.
window.addEventListener('pageshow', function () {
    var message = { k: 'shown', snap: fields() };
    if (window === window.top) message.failed = failedFrames();
    send(message);
});
})();
)JS";

QString jsonString(const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

QString navigationMessageTag(const QString& secret)
{
    return QStringLiteral("kt-nav:") + secret + QLatin1Char(':');
}

QString navigationScriptSource(const QString& secret)
{
    return QString::fromUtf8(kSource).arg(jsonString(navigationMessageTag(secret)));
}
