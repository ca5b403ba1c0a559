#include "platform/ContentScript.h"

#include "platform/CBrowserPage.h"

#include <QJsonDocument>

namespace {

const char* const kSource = R"JS(
(function () {
if (window.__ktc) return;
var ktc = { docs: {}, lastSubmit: null };
window.__ktc = ktc;

document.addEventListener('submit', function (e) {
    ktc.lastSubmit = { form: e.target, submitter: e.submitter || null };
}, true);

function noFragment(u) { var i = u.lastIndexOf('#'); return i < 0 ? u : u.substring(0, i); }
function canonical(u) { try { return noFragment(new URL(u, document.baseURI).href); } catch (e) { return noFragment(String(u)); } }
function formName(f) { return f ? f.getAttribute('name') : null; }
function byName(d, n) { return d.getElementsByName(n); }
function isText(e) { return !!e && (e.tagName === 'INPUT' || e.tagName === 'TEXTAREA'); }
function isOption(e) { return !!e && e.tagName === 'OPTION'; }
function inForm(e, form) {
    if (form === '') return true;
    return !!e.form && formName(e.form) === form;
}

function framesBelow(win, name) {
    var queue = [win];
    while (queue.length) {
        var w = queue.shift();
        var n = 0;
        try { n = w.frames.length; } catch (e) { n = 0; }
        for (var i = 0; i < n; ++i) {
            var f = w.frames[i];
            try { if (f.name === name) return f; } catch (e) {}
            queue.push(f);
        }
    }
    return null;
}
function findFrame(from, name) {
    try { if (from !== from.top && from.name === name) return from; } catch (e) {}
    return framesBelow(from, name) || framesBelow(from.top, name);
}
function documentAt(path) {
    var w = window;
    for (var i = 0; i < path.length; ++i) {
        w = findFrame(w, path[i]);
        if (!w) return null;
    }
    try { return w.document || null; } catch (e) { return null; }
}

// The chosen options among an element's children: [place among the children, value, text], or
// null. Only elements with an option child are looked at one child at a time, and a list whose
// children are all options only at its chosen ones: the first look at an element costs most.
function chosenOptions(e) {
    if (!e.firstElementChild || !e.querySelector(':scope > option')) return null;
    var sel = null, o, j;
    if (e.tagName === 'SELECT' && e.querySelectorAll(':scope > option').length === e.children.length) {
        var chosen = e.selectedOptions;
        for (j = 0; j < chosen.length; ++j) {
            o = chosen[j];
            (sel = sel || []).push([o.index, o.value, o.innerHTML]);
        }
        return sel;
    }
    var kids = e.children;
    for (j = 0; j < kids.length; ++j) {
        o = kids[j];
        if (isOption(o) && o.selected) (sel = sel || []).push([j, o.value, o.innerHTML]);
    }
    return sel;
}

var ops = {
    getTextValue: function (d, a) {
        var e = byName(d, a[1])[a[2]];
        return { v: isText(e) ? String(e.value) : '' };
    },
    setTextValue: function (d, a) {
        var e = byName(d, a[1])[a[3]];
        if (isText(e)) e.value = a[2];
        return {};
    },
    getSelectValue: function (d, a) {
        var e = byName(d, a[1])[0];
        if (!e) return { v: '', t: '', found: false };
        var values = [], texts = [], index = -1, kids = e.children;
        for (var i = 0; i < kids.length; ++i) {
            var o = kids[i];
            if (!isOption(o) || !o.selected) continue;
            if (index === -1) index = i;
            values.push(o.value);
            texts.push(o.innerHTML);
        }
        return { v: values.join(','), t: texts.join(','), i: index, found: true };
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
    getMultiChoices: function (d, a) {
        var list = byName(d, a[1]), out = [];
        for (var i = 0; i < list.length; ++i) {
            var e = list[i];
            if (inForm(e, a[0]) && e.checked === true) out.push(e.value);
        }
        return { v: out.join(',') };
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
    getPageTitle: function (d) { return { v: String(d.title || '') }; },
    findElementbyName: function (d, a) { return { v: byName(d, a[0]).length > 0 }; },
    submitForm: function (d, a) {
        var forms = d.forms;
        for (var i = 0; i < forms.length; ++i) {
            if (formName(forms[i]) !== a[0]) continue;
            ktc.lastSubmit = { form: forms[i], submitter: null };
            HTMLFormElement.prototype.submit.call(forms[i]);
            return { v: true };
        }
        return { v: false };
    },
    hasFrame: function (d, a) { return { v: findFrame(d.defaultView || window, a[0]) !== null }; },
    getPageSource: function (d) { return { v: d.documentElement ? d.documentElement.outerHTML : '' }; },
    // Everything the reads by name can ask, for every named element, in document order.
    snapshot: function (d) {
        var all = d.querySelectorAll('[name]'), names = {};
        for (var i = 0; i < all.length; ++i) {
            var e = all[i];
            if (e.namespaceURI !== 'http://www.w3.org/1999/xhtml') continue;
            var n = e.getAttribute('name'), f = {};
            if (isText(e)) f.v = String(e.value);
            if (e.checked === true) f.c = String(e.value);
            if (e.form) f.f = formName(e.form);
            var sel = chosenOptions(e);
            if (sel) f.s = sel;
            if (!Object.prototype.hasOwnProperty.call(names, n)) names[n] = [];
            names[n].push(f);
        }
        // One text crosses to the wizard faster than a tree of values.
        return { j: JSON.stringify({ n: names, t: String(d.title || '') }) };
    }
};

ktc.attach = function (token) { ktc.docs[token] = true; return true; };
// The snapshot's text for the main document, or null; the navigation script sends it along with
// a navigation the page starts.
ktc.snapshotText = function () {
    try { return ops.snapshot(document).j; } catch (e) { return null; }
};

// Runs the operations in order on the document of the token and answers with the last one's
// result; an operation that fails does not stop the ones after it.
ktc.run = function (token, path, calls) {
    if (!ktc.docs[token]) return { ok: false };
    var d = documentAt(path);
    if (!d) return { ok: false };
    var r = {};
    for (var i = 0; i < calls.length; ++i) {
        try { r = ops[calls[i][0]](d, calls[i][1]); } catch (e) { r = {}; }
    }
    return { ok: true, r: r };
};

ktc.readyState = function () { return document.readyState; };

ktc.resubmit = function (url) {
    var want = canonical(url);
    var s = ktc.lastSubmit;
    ktc.lastSubmit = null;
    var form = null, submitter = null;
    if (s && s.form && s.form.isConnected && s.form.ownerDocument === document) {
        var action = canonical(s.form.action);
        if (action === want || want.indexOf(action + '?') === 0) { form = s.form; submitter = s.submitter; }
    }
    if (!form) {
        for (var i = 0; i < document.forms.length && !form; ++i)
            if (canonical(document.forms[i].action) === want) form = document.forms[i];
    }
    if (!form) return false;
    var stand = null;
    if (submitter && submitter.name && !submitter.disabled && submitter.type !== 'image' && submitter.parentNode) {
        stand = document.createElement('input');
        stand.type = 'hidden';
        stand.name = submitter.name;
        stand.value = submitter.value;
        submitter.parentNode.insertBefore(stand, submitter);
    }
    try { HTMLFormElement.prototype.submit.call(form); }
    finally { if (stand) stand.remove(); }
    return true;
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
