/*
 * Builds the JavaScript that reports a document's navigations, field changes and load end as
 * console lines, each made of a tag and one JSON object. The script stores the built-ins it needs
 * in B and leaves at once if window.__ktnav is already set; then it listens on navigation,
 * document and window. Its listeners report through send, which adds the document's id, the window
 * name and the frame path. The field texts come from window.__ktc, so the content script has to
 * run first. On the C++ side navigationScriptSource puts the tag, quoted by jsonString, where
 * kSource says %1.
 */
#include "platform/NavigationScript.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// %1: the tag as a JSON string. Runs in the same world as the content script, right after it and
// before any script of the page; like it, it takes every built-in it uses then.
const char* const kSource = R"JS(
(function () {
if (window.__ktnav) return;
var tag = %1;
var apply = Reflect.apply, describe = Object.getOwnPropertyDescriptor, stringify = JSON.stringify, Str = String;
function getter(proto, name) { var d = describe(proto, name); return d ? d.get : null; }
var N = NavigateEvent.prototype;
var B = {
    log: console.log, console: console, listen: EventTarget.prototype.addEventListener,
    hashChange: getter(N, 'hashChange'), download: getter(N, 'downloadRequest'), type: getter(N, 'navigationType'),
    destination: getter(N, 'destination'), formData: getter(N, 'formData'), signal: getter(N, 'signal'),
    url: getter(NavigationDestination.prototype, 'url'),
    setTimeout: window.setTimeout, clearTimeout: window.clearTimeout,
    qsa: Document.prototype.querySelectorAll, listLength: getter(NodeList.prototype, 'length'),
    listItem: NodeList.prototype.item, hasAttr: Element.prototype.hasAttribute,
    frameWindow: getter(HTMLIFrameElement.prototype, 'contentWindow'), frameSrc: getter(HTMLIFrameElement.prototype, 'src'),
    oldFrameWindow: getter(HTMLFrameElement.prototype, 'contentWindow'), oldFrameSrc: getter(HTMLFrameElement.prototype, 'src'),
    tag: getter(Element.prototype, 'tagName'), indexOf: Str.prototype.indexOf, lower: Str.prototype.toLowerCase
};
var ktc = window.__ktc, fieldsText = ktc ? ktc.fieldsText : null;
var nav = { silent: false, serial: 0 };
window.__ktnav = nav;

function call(f, self) { return apply(f, self, []); }
function read(g, self) { return g ? apply(g, self, []) : undefined; }
function call1(f, self, a) { return apply(f, self, [a]); }
function q(text) { return stringify(Str(text)); }

function pathOf(w) {
    var path = [];
    try {
        while (w !== w.top) {
            // A window's frames by index: its frames and length properties a page's global may hide.
            var parent = w.parent, i = 0, f;
            while ((f = parent[i]) !== undefined && f !== w) ++i;
            if (f === undefined) return null;
            path[path.length] = i;
            w = parent;
        }
    } catch (e) { return null; }
    var out = '';
    for (var k = path.length - 1; k >= 0; --k) out += (out ? ',' : '') + path[k];
    return '[' + out + ']';
}
function fields() {
    return fieldsText ? call(fieldsText, ktc) : null;
}
// body: the message's own members, written as JSON.
function send(kind, body) {
    var path = pathOf(window);
    if (path === null) return;
    var text = '{"k":' + q(kind) + body + ',"doc":' + q(ktc ? ktc.doc : '') + ',"name":' + q(window.name)
        + ',"path":' + path + '}';
    call1(B.log, B.console, tag + text);
}
function snapMember(snap) { return ',"snap":' + (snap === null ? 'null' : q(snap)); }

// Every navigation this document starts is told before the engine asks the library, with this
// document's fields as they are now: the decision is taken there, from these, and the navigation
// that goes on is the page's own.
var changes = 0;
if (typeof navigation === 'object' && navigation) {
    apply(B.listen, navigation, ['navigate', function (e) {
        if (nav.silent || read(B.hashChange, e) || read(B.download, e) || read(B.type, e) === 'traverse')
            return;
        if (changes) { call1(B.clearTimeout, window, changes); changes = 0; }
        var id = ++nav.serial;
        send('nav', ',"id":' + id + ',"url":' + q(call(B.url, call(B.destination, e))) + ',"type":'
            + q(read(B.type, e)) + ',"post":' + (read(B.formData, e) ? 'true' : 'false') + snapMember(fields()));
        // A page script that cancels the navigation after this listener aborts its signal.
        var signal = read(B.signal, e);
        if (signal) apply(B.listen, signal, ['abort', function () { send('nav-off', ',"id":' + id); }]);
    }]);
}

// The user's changes, so that a decision about another frame's navigation sees them: one report
// for a burst of them, and none when this document's own navigation tells them anyway.
function changed() {
    if (changes) return;
    changes = apply(B.setTimeout, window, [function () {
        changes = 0;
        send('fields', snapMember(fields()));
    }, 20]);
}
apply(B.listen, document, ['input', changed, true]);
apply(B.listen, document, ['change', changed, true]);

// A frame whose load failed stays on its first, empty document; Chromium reports that to no one.
function failedFrames() {
    var out = '', list = call1(B.qsa, document, 'iframe, frame'), n = call(B.listLength, list);
    for (var i = 0; i < n; ++i) {
        var el = call1(B.listItem, list, i), old = call(B.tag, el) === 'FRAME';
        var w = call(old ? B.oldFrameWindow : B.frameWindow, el), src = Str(call(old ? B.oldFrameSrc : B.frameSrc, el));
        var scheme = call1(B.lower, src, undefined);
        if (!w || call1(B.hasAttr, el, 'srcdoc')
            || (call1(B.indexOf, scheme, 'http:') !== 0 && call1(B.indexOf, scheme, 'https:') !== 0
                && call1(B.indexOf, scheme, 'file:') !== 0))
            continue;
        var empty = false;
        try { empty = w.location.href === 'about:blank'; } catch (e) { empty = false; }
        if (empty) out += (out ? ',' : '') + q(src);
    }
    return '[' + out + ']';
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

if (window === window.top) send('doc', '');
// After every load listener of the page: its own scripts have filled their fields.
apply(B.listen, window, ['pageshow', function () {
    send('shown', snapMember(fields()) + (window === window.top ? ',"failed":' + failedFrames() : ''));
}]);
})();
)JS";

// Quotes text as a JSON string, which JavaScript reads as a string literal. The text is wrapped in
// an array of one element and the two brackets are cut off again: a"b becomes ["a\"b"] and then
// "a\"b", with quotes, backslashes and control characters escaped on the way.
QString jsonString(const QString& text)
{
    // Compact is required: the indented form puts line breaks and spaces inside the brackets, and
    // cutting one byte at each end would leave them in. The cut is made on the UTF-8 bytes, where
    // a bracket is one byte, so no multi-byte character is split.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

// The closing colon marks the end of the secret, so that one tag is never the beginning of
// another: ab gives kt-nav:ab: and abc gives kt-nav:abc:, while without the colon the first would
// also match lines of the second.
QString navigationMessageTag(const QString& secret)
{
    return QStringLiteral("kt-nav:") + secret + QLatin1Char(':');
}

// A frame is named by its indexes from the top window down. pathOf collects them from the inside
// out and writes them reversed: frame 0 inside the top window's frame 2 collects 0, 2 and sends
// [2,0]; the top window sends []. Where the path cannot be found, send drops the message. The ids
// of nav messages count up within one document, and nav-off repeats the id of the navigation that
// was aborted. nav.silent is set around the script's own reload of a local page, so that the
// navigate listener does not report it.
QString navigationScriptSource(const QString& secret)
{
    // arg replaces every %1 in the text, so an edit of the script must not bring in a second one,
    // not even in a JavaScript comment. The tag goes in with its quotes, which is why the script
    // writes none around it.
    return QString::fromUtf8(kSource).arg(jsonString(navigationMessageTag(secret)));
}
