#include "platform/NavigationScript.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// %1: the tag as a JSON string, %2: the secret as a JSON string.
const char* const kSource = R"JS(
(function () {
if (window.__ktnav) return;
var tag = %1, secret = %2;
var log = console.log.bind(console);
var nav = { held: null, releasing: false, releasedPost: null, lastSubmit: null, serial: 0 };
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
function send(message) {
    var path = pathOf(window);
    if (!path) return;
    message.path = path;
    log(tag + JSON.stringify(message));
}
function noFragment(u) { var i = u.lastIndexOf('#'); return i < 0 ? u : u.substring(0, i); }
function canonical(u) { try { return noFragment(new URL(u, document.baseURI).href); } catch (e) { return noFragment(String(u)); } }

document.addEventListener('submit', function (e) {
    nav.lastSubmit = { form: e.target, submitter: e.submitter || null };
}, true);

// A link from one local page of the main frame to another carries nothing of the page (files get
// no Referer or fetch metadata) and adds a history entry either way: the browser refuses and
// repeats it, which spares the way to the page and back. A form's submission is always held.
function plainLocalStep(e) {
    if (window !== window.top || location.protocol !== 'file:' || e.formData || e.navigationType !== 'push'
        || nav.lastSubmit)
        return false;
    var target;
    try { target = new URL(e.destination.url); } catch (x) { return false; }
    if (target.protocol !== 'file:') return false;
    var path = target.origin + target.pathname;
    for (var i = 0; i < document.forms.length; ++i) {
        var action;
        try { action = new URL(document.forms[i].action, document.baseURI); } catch (x) { continue; }
        if (action.origin + action.pathname === path) return false;
    }
    return true;
}

// The wizard reads the fields of the page it leaves: they go with the navigation, read as the user
// left them, so that the decision needs no second look at the page. A page with a password field
// is read at the decision instead: no password travels in a message.
function leavingSnapshot() {
    if (window !== window.top || document.querySelector('input[type=password i]')) return null;
    var k = window.__ktc;
    return k && typeof k.snapshotText === 'function' ? k.snapshotText() : null;
}

if (typeof navigation === 'object' && navigation) {
    navigation.addEventListener('navigate', function (e) {
        if (nav.releasing || !e.cancelable || e.hashChange || e.downloadRequest) return;
        var snap;
        if (plainLocalStep(e)) {
            snap = leavingSnapshot();
            if (snap === null) return;
            send({ k: 'snap', url: e.destination.url, snap: snap });
            // A page script that cancels the navigation after this listener aborts its signal: the
            // fields may then change before a later decision on the same address, which reads them.
            if (e.signal) e.signal.addEventListener('abort', function () { send({ k: 'snap-off' }); });
            return;
        }
        // A form submission starts from a task of its own, after the release has returned.
        if (e.formData && nav.releasedPost !== null && nav.releasedPost === canonical(e.destination.url)) {
            nav.releasedPost = null;
            return;
        }
        e.preventDefault();
        snap = leavingSnapshot();
        var held = { id: ++nav.serial, url: e.destination.url, type: e.navigationType, post: !!e.formData };
        if (held.post) held.submit = nav.lastSubmit;
        nav.lastSubmit = null;
        nav.held = held;
        var message = { k: 'hold', id: held.id, url: held.url, type: held.type, post: held.post };
        if (snap !== null) message.snap = snap;
        send(message);
    });
}

function postedForm(held) {
    var want = canonical(held.url), s = held.submit;
    if (s && s.form && s.form.isConnected && s.form.ownerDocument === document && canonical(s.form.action) === want)
        return s;
    for (var i = 0; i < document.forms.length; ++i) {
        var f = document.forms[i];
        if (f.method === 'post' && canonical(f.action) === want) return { form: f, submitter: null };
    }
    return null;
}
function resubmit(held) {
    var s = postedForm(held);
    if (!s) return false;
    var submitter = s.submitter, stand = null;
    if (submitter && submitter.name && !submitter.disabled && submitter.type !== 'image' && submitter.parentNode) {
        stand = document.createElement('input');
        stand.type = 'hidden';
        stand.name = submitter.name;
        stand.value = submitter.value;
        submitter.parentNode.insertBefore(stand, submitter);
    }
    nav.releasedPost = canonical(held.url);
    try { HTMLFormElement.prototype.submit.call(s.form); }
    finally { if (stand) stand.remove(); }
    return true;
}

nav.releaseHere = function (id) {
    var held = nav.held;
    if (!held || held.id !== id) return false;
    nav.held = null;
    nav.releasing = true;
    try {
        if (held.post) return resubmit(held);
        if (held.type === 'reload') location.reload();
        else if (held.type === 'replace') location.replace(held.url);
        else location.assign(held.url);
    } catch (e) {
        return false;
    } finally {
        nav.releasing = false;
    }
    return true;
};

// Called in the main frame: a frame of another origin, or one whose scripts run in another world,
// is reached through a message that only this script reads.
nav.release = function (path, id) {
    var w = window;
    for (var i = 0; i < path.length; ++i) {
        try { w = w.frames[path[i]]; } catch (e) { w = null; }
        if (!w) return false;
    }
    // Local pages may reach into the server's frames: only a frame of this script's own world is
    // asked directly, as the page's scripts of any other could stand in for it.
    var there = null;
    try {
        if ((w.location.protocol === 'file:') === (location.protocol === 'file:')) there = w.__ktnav || null;
    } catch (e) { there = null; }
    if (there) return there.releaseHere(id);
    w.postMessage({ ktnav: secret, id: id }, '*');
    return true;
};

window.addEventListener('message', function (e) {
    var d = e.data;
    if (!d || typeof d !== 'object' || d.ktnav !== secret) return;
    e.stopImmediatePropagation();
    nav.releaseHere(d.id);
}, true);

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
        nav.releasing = true;
        try { location.reload(); } finally { nav.releasing = false; }
        return;
    }
}

// Each message costs the page a turn: the browser hears of a new main document, of a frame's load
// end, and of a page's load end only when one of its frames failed.
if (window === window.top) send({ k: 'doc' });
window.addEventListener('load', function () {
    var failed = failedFrames();
    if (window !== window.top || failed.length) send({ k: 'loaded', failed: failed });
    // The first look at a document costs most: it is taken while the page idles, not at the click.
    if (window === window.top) setTimeout(leavingSnapshot, 0);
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
    return QString::fromUtf8(kSource).arg(jsonString(navigationMessageTag(secret)), jsonString(secret));
}
