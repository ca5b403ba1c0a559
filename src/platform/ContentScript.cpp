#include "platform/ContentScript.h"

#include "platform/CBrowserPage.h"

#include <QJsonDocument>

namespace {

// Runs in a world of its own in every document and frame, so that nothing a page's scripts do to
// the built-ins (JSON, the DOM's prototypes, console) reaches it, and the page cannot see it.
const char* const kSource = R"JS(
(function () {
if (window.__ktc) return;
var ktc = { doc: Math.random().toString(36).slice(2) + Date.now().toString(36), applied: 0 };
window.__ktc = ktc;

function formName(f) { return f ? f.getAttribute('name') : null; }
function byName(d, n) { return d.getElementsByName(n); }
function isText(e) { return !!e && (e.tagName === 'INPUT' || e.tagName === 'TEXTAREA'); }
function isOption(e) { return !!e && e.tagName === 'OPTION'; }
function isPassword(e) { return e.tagName === 'INPUT' && String(e.type).toLowerCase() === 'password'; }
function inForm(e, form) {
    if (form === '') return true;
    return !!e.form && formName(e.form) === form;
}

// A frame by its place below the main document: [index in the top's frames, index in that one's ...].
function documentAt(path) {
    var w = window;
    for (var i = 0; i < path.length; ++i) {
        try { w = w.frames[path[i]]; } catch (e) { w = null; }
        if (!w) return null;
    }
    try { return w.document || null; } catch (e) { return null; }
}

// Every option child of an element: [place among the children, value, label, chosen].
function optionsOf(e) {
    if (!e.firstElementChild) return null;
    var out = null, kids = e.children;
    for (var j = 0; j < kids.length; ++j) {
        var o = kids[j];
        if (isOption(o)) (out = out || []).push([j, o.value, o.innerHTML, o.selected ? 1 : 0]);
    }
    return out;
}

var ops = {
    setTextValue: function (d, a) {
        var e = byName(d, a[1])[a[3]];
        if (isText(e)) e.value = a[2];
        return {};
    },
    setSelectValue: function (d, a) {
        var e = byName(d, a[1])[a[3]];
        if (!e) return {};
        var kids = e.children;
        for (var i = 0; i < kids.length; ++i) {
            var o = kids[i];
            if (isOption(o) && o.value !== '' && a[2].indexOf(o.value) >= 0) o.selected = true;
        }
        return {};
    },
    setMultiChoices: function (d, a) {
        var list = byName(d, a[1]);
        for (var i = 0; i < list.length; ++i) {
            var e = list[i];
            if (!inForm(e, a[0]) || !('checked' in e)) continue;
            var v = e.value === undefined ? '' : String(e.value);
            e.checked = v !== '' && a[2].indexOf(v) >= 0;
        }
        return {};
    },
    getDivContent: function (d, a) {
        var e = d.getElementById(a[0]);
        return { v: e && e.hasChildNodes() ? e.innerHTML : '' };
    },
    setDivContent: function (d, a) {
        var e = d.getElementById(a[0]);
        if (e) e.innerHTML = a[1];
        return {};
    },
    setAnchorHref: function (d, a) {
        var e = byName(d, a[1])[0];
        if (e) { e.setAttribute('href', a[2]); e.setAttribute('target', '_self'); }
        return {};
    },
    setAnchorContent: function (d, a) {
        var e = byName(d, a[1])[0];
        if (e) e.innerHTML = a[2];
        return {};
    },
    setStyle: function (d, a) {
        var e = d.getElementById(a[1]);
        if (e && e.style) e.style.cssText = a[2];
        return {};
    },
    getTextValue: function (d, a) {
        var e = byName(d, a[1])[a[2]];
        return { v: isText(e) ? String(e.value) : '' };
    },
    submitForm: function (d, a) {
        var forms = d.forms;
        for (var i = 0; i < forms.length; ++i) {
            if (formName(forms[i]) !== a[0]) continue;
            HTMLFormElement.prototype.submit.call(forms[i]);
            return { v: true };
        }
        return { v: false };
    },
    getPageSource: function (d) { return { v: d.documentElement ? d.documentElement.outerHTML : '' }; }
};

// Everything the wizard reads by name, for every named element in document order, with the
// title, the form names and the place of this frame: the library answers its reads from it and
// applies its own changes to it. A password never leaves the page.
function snapshotOf(d) {
    var all = d.querySelectorAll('[name]'), names = {}, forms = [];
    for (var i = 0; i < all.length; ++i) {
        var e = all[i];
        if (e.namespaceURI !== 'http://www.w3.org/1999/xhtml') continue;
        var n = e.getAttribute('name'), f = {};
        if (isText(e)) {
            if (isPassword(e)) f.p = 1;
            else f.v = String(e.value);
        }
        if (e.tagName === 'INPUT') {
            f.x = 1;
            if (e.type !== 'text') f.y = String(e.type);
            if (e.checked === true) f.c = 1;
        } else if (e.tagName === 'TEXTAREA') {
            f.a = 1;
        }
        if (e.form) f.f = formName(e.form) || '';
        var o = optionsOf(e);
        if (o) {
            f.o = o;
            if (e.tagName === 'SELECT') f.s = e.multiple ? 2 : 1;
        }
        if (e.tagName === 'TITLE') f.t = 1;
        if (!Object.prototype.hasOwnProperty.call(names, n)) names[n] = [];
        names[n].push(f);
    }
    for (var k = 0; k < d.forms.length; ++k) {
        var fn = formName(d.forms[k]);
        if (fn !== null) forms.push(fn);
    }
    var title = d.querySelector('title');
    var snap = { n: names, fo: forms, t: String(d.title || ''), u: String(d.URL), doc: ktc.doc, a: ktc.applied };
    if (title && title.id) snap.ti = title.id;
    return JSON.stringify(snap);
}

// The navigation script's and the library's ways to the same snapshot.
ktc.fieldsText = function () {
    try { return snapshotOf(document); } catch (e) { return null; }
};
ktc.snapshotText = ktc.fieldsText;

// Runs the operations in order on the document at path below this one, when this is still the
// document they were meant for, and answers with the last one's result; an operation that fails
// does not stop the ones after it. seq numbers the library's changes to the main document.
ktc.run = function (doc, path, calls, seq) {
    if (doc !== ktc.doc) return { ok: false };
    var d = documentAt(path);
    if (!d) return { ok: false };
    var r = {};
    for (var i = 0; i < calls.length; ++i) {
        try { r = ops[calls[i][0]](d, calls[i][1]); } catch (e) { r = {}; }
    }
    if (path.length === 0 && seq > ktc.applied) ktc.applied = seq;
    return { ok: true, r: r };
};

})();
)JS";

} // namespace

QString contentScriptSource()
{
    return QString::fromUtf8(kSource);
}

QString contentScriptCall(const QString& function, const QJsonArray& args)
{
    const QString json = QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
    return QStringLiteral("(function () { var k = window.__ktc;"
                          " return k ? k.%1.apply(null, %2) : { __ktcMissing: true }; })()")
        .arg(function, json);
}

QVariant evaluateContentScript(CBrowserPage* page, const QString& function, const QJsonArray& args)
{
    if (!page)
        return {};
    const QString call = contentScriptCall(function, args);
    QVariant answer = page->evaluate(call);
    // A document the injected script missed (an initial empty one) gets it with the call.
    if (answer.toMap().value(QStringLiteral("__ktcMissing")).toBool())
        answer = page->evaluate(QStringLiteral("(function () {\n") + contentScriptSource()
                                + QStringLiteral("\n; return ") + call + QStringLiteral("; })()"));
    return answer;
}
