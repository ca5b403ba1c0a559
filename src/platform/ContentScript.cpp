/*
 * Carries the JavaScript that reads and changes a document from inside the page, and builds and
 * runs the C++ side's calls into it. The script leaves one object, window.__ktc, in the document,
 * and a call is a small expression that looks this object up and invokes one of its functions with
 * JSON arguments. The two snapshot functions return a string that DocumentModel::fromSnapshot
 * parses, so its short keys must stay the same on both sides. Changes go through run, whose
 * operation names and argument orders are also those DocumentModel::apply expects, so that the
 * library's copy follows the page.
 */
#include "platform/ContentScript.h"

#include "platform/CBrowserPage.h"

#include <QJsonDocument>

namespace {

// Runs at the creation of every document and frame, before any script of the page. In the local
// pages it shares the page's world (ScriptWorld.h), so it takes every built-in it uses then and
// never looks one up again: what the page's scripts later do to JSON, the DOM's prototypes or
// Object.prototype does not reach it.
const char* const kSource = R"JS(
(function () {
if (window.__ktc) return;
var apply = Reflect.apply, describe = Object.getOwnPropertyDescriptor, create = Object.create,
    stringify = JSON.stringify, Str = String;
function getter(proto, name) { var d = describe(proto, name); return d ? d.get : null; }
function setter(proto, name) { var d = describe(proto, name); return d ? d.set : null; }
var D = Document.prototype, E = Element.prototype, I = HTMLInputElement.prototype,
    T = HTMLTextAreaElement.prototype, S = HTMLSelectElement.prototype, O = HTMLOptionElement.prototype;
var B = {
    qsa: D.querySelectorAll, qs: D.querySelector, byName: D.getElementsByName, byId: D.getElementById,
    forms: getter(D, 'forms'), title: getter(D, 'title'), url: getter(D, 'URL'), root: getter(D, 'documentElement'),
    listLength: getter(NodeList.prototype, 'length'), listItem: NodeList.prototype.item,
    kidsLength: getter(HTMLCollection.prototype, 'length'), kidsItem: HTMLCollection.prototype.item,
    tag: getter(E, 'tagName'), ns: getter(E, 'namespaceURI'), attr: E.getAttribute, setAttr: E.setAttribute,
    id: getter(E, 'id'), kids: getter(E, 'children'), firstKid: getter(E, 'firstElementChild'),
    inner: getter(E, 'innerHTML'), setInner: setter(E, 'innerHTML'), outer: getter(E, 'outerHTML'),
    hasKids: Node.prototype.hasChildNodes,
    inputValue: getter(I, 'value'), setInputValue: setter(I, 'value'), inputType: getter(I, 'type'),
    checked: getter(I, 'checked'), setChecked: setter(I, 'checked'),
    areaValue: getter(T, 'value'), setAreaValue: setter(T, 'value'),
    multiple: getter(S, 'multiple'), optionValue: getter(O, 'value'),
    selected: getter(O, 'selected'), setSelected: setter(O, 'selected'),
    style: getter(HTMLElement.prototype, 'style'), setCss: setter(CSSStyleDeclaration.prototype, 'cssText'),
    submit: HTMLFormElement.prototype.submit, indexOf: Str.prototype.indexOf, lower: Str.prototype.toLowerCase,
    substring: Str.prototype.substring,
    random: Math.random, now: Date.now
};
// The form of each kind of element that belongs to one.
var formOf = create(null);
formOf.INPUT = getter(I, 'form'); formOf.TEXTAREA = getter(T, 'form'); formOf.SELECT = getter(S, 'form');
formOf.BUTTON = getter(HTMLButtonElement.prototype, 'form');
formOf.FIELDSET = getter(HTMLFieldSetElement.prototype, 'form');
formOf.OUTPUT = getter(HTMLOutputElement.prototype, 'form');
formOf.OBJECT = getter(HTMLObjectElement.prototype, 'form');
formOf.OPTION = getter(O, 'form');

function call(f, self) { return apply(f, self, []); }
function call1(f, self, a) { return apply(f, self, [a]); }
function call2(f, self, a, b) { return apply(f, self, [a, b]); }
function item(list, i) { return call1(B.listItem, list, i); }
function count(list) { return call(B.listLength, list); }
function tagOf(e) { return call(B.tag, e); }
function formName(f) { return f ? call1(B.attr, f, 'name') : null; }
function elementForm(e) { var g = formOf[tagOf(e)]; return g ? call(g, e) : null; }
function byName(d, n) { return call1(B.byName, d, n); }
function isText(e) { var t = e ? tagOf(e) : ''; return t === 'INPUT' || t === 'TEXTAREA'; }
function isOption(e) { return !!e && tagOf(e) === 'OPTION'; }
function valueOf(e) { return Str(call(tagOf(e) === 'INPUT' ? B.inputValue : B.areaValue, e)); }
function setValue(e, v) { call1(tagOf(e) === 'INPUT' ? B.setInputValue : B.setAreaValue, e, v); }
function contains(text, part) { return call1(B.indexOf, text, part) >= 0; }
function inForm(e, form) {
    if (form === '') return true;
    var f = elementForm(e);
    return !!f && formName(f) === form;
}
function q(text) { return stringify(Str(text)); }

// A frame by its place below the main document: [index in the top's frames, index in that one's ...].
function documentAt(path) {
    var w = window;
    for (var i = 0; i < path.length; ++i) {
        try { w = w[path[i]]; } catch (e) { w = null; }
        if (!w) return null;
    }
    try { return w.document || null; } catch (e) { return null; }
}
function children(e) {
    var kids = call(B.kids, e), out = [], n = call(B.kidsLength, kids);
    for (var j = 0; j < n; ++j) out[out.length] = call1(B.kidsItem, kids, j);
    return out;
}

var ops = create(null);
ops.setTextValue = function (d, a) {
    var e = item(byName(d, a[1]), a[3]);
    if (isText(e)) setValue(e, a[2]);
};
ops.setSelectValue = function (d, a) {
    var e = item(byName(d, a[1]), a[3]);
    if (!e) return;
    var kids = children(e);
    for (var i = 0; i < kids.length; ++i) {
        var o = kids[i];
        if (!isOption(o)) continue;
        var v = Str(call(B.optionValue, o));
        if (v !== '' && contains(a[2], v)) call1(B.setSelected, o, true);
    }
};
ops.setMultiChoices = function (d, a) {
    var list = byName(d, a[1]), n = count(list);
    for (var i = 0; i < n; ++i) {
        var e = item(list, i);
        if (tagOf(e) !== 'INPUT' || !inForm(e, a[0])) continue;
        var v = valueOf(e);
        call1(B.setChecked, e, v !== '' && contains(a[2], v));
    }
};
ops.getDivContent = function (d, a) {
    var e = call1(B.byId, d, a[0]);
    return { v: e && call(B.hasKids, e) ? Str(call(B.inner, e)) : '' };
};
ops.setDivContent = function (d, a) {
    var e = call1(B.byId, d, a[0]);
    if (e) call1(B.setInner, e, a[1]);
};
ops.setAnchorHref = function (d, a) {
    var e = item(byName(d, a[1]), 0);
    if (e) { call2(B.setAttr, e, 'href', a[2]); call2(B.setAttr, e, 'target', '_self'); }
};
ops.setAnchorContent = function (d, a) {
    var e = item(byName(d, a[1]), 0);
    if (e) call1(B.setInner, e, a[2]);
};
ops.setStyle = function (d, a) {
    var e = call1(B.byId, d, a[1]);
    var style = e ? call(B.style, e) : null;
    if (style) call1(B.setCss, style, a[2]);
};
ops.getTextValue = function (d, a) {
    var e = item(byName(d, a[1]), a[2]);
    return { v: isText(e) ? valueOf(e) : '' };
};
ops.submitForm = function (d, a) {
    var forms = call(B.forms, d), n = call(B.kidsLength, forms);
    for (var i = 0; i < n; ++i) {
        var f = call1(B.kidsItem, forms, i);
        if (formName(f) !== a[0]) continue;
        call(B.submit, f);
        return { v: true };
    }
    return { v: false };
};
ops.getPageSource = function (d) {
    var root = call(B.root, d);
    return { v: root ? Str(call(B.outer, root)) : '' };
};

var ktc = create(null);
ktc.doc = call(B.random, Math).toString(36).slice(2) + call(B.now, Date).toString(36);
var applied = 0;

// Everything the wizard reads by name, for every named element in document order, with the
// title, the form names and the address: the library answers its reads from it and applies its
// own changes to it. A password never leaves the page. Written by hand, as JSON.stringify would
// look at what the page added to the prototypes of the objects it writes.
function snapshotOf(d) {
    var all = call1(B.qsa, d, '[name]'), n = count(all), order = [], names = create(null), forms = [];
    for (var i = 0; i < n; ++i) {
        var e = item(all, i);
        if (call(B.ns, e) !== 'http://www.w3.org/1999/xhtml') continue;
        var name = Str(call1(B.attr, e, 'name')), tag = tagOf(e), f = '';
        if (tag === 'INPUT') {
            var type = Str(call(B.inputType, e));
            if (call1(B.lower, type, undefined) === 'password') f += ',"p":1';
            else f += ',"v":' + q(valueOf(e));
            f += ',"x":1';
            if (type !== 'text') f += ',"y":' + q(type);
            if (call(B.checked, e) === true) f += ',"c":1';
        } else if (tag === 'TEXTAREA') {
            f += ',"v":' + q(valueOf(e)) + ',"a":1';
        }
        var form = elementForm(e);
        if (form) f += ',"f":' + q(formName(form) || '');
        if (call(B.firstKid, e)) {
            var kids = children(e), options = '';
            for (var j = 0; j < kids.length; ++j) {
                var o = kids[j];
                if (!isOption(o)) continue;
                options += (options ? ',' : '') + '[' + j + ',' + q(call(B.optionValue, o)) + ',' + q(call(B.inner, o))
                    + ',' + (call(B.selected, o) ? 1 : 0) + ']';
            }
            if (options) {
                f += ',"o":[' + options + ']';
                if (tag === 'SELECT') f += ',"s":' + (call(B.multiple, e) ? 2 : 1);
            }
        }
        if (tag === 'TITLE') f += ',"t":1';
        if (!names[name]) { names[name] = []; order[order.length] = name; }
        var list = names[name];
        list[list.length] = '{' + (f ? call1(B.substring, f, 1) : '') + '}';
    }
    var text = '{"n":{';
    for (var k = 0; k < order.length; ++k) {
        var parts = names[order[k]], joined = '';
        for (var m = 0; m < parts.length; ++m) joined += (m ? ',' : '') + parts[m];
        text += (k ? ',' : '') + q(order[k]) + ':[' + joined + ']';
    }
    var all2 = call(B.forms, d), nf = call(B.kidsLength, all2), names2 = '';
    for (var x = 0; x < nf; ++x) {
        var fn = formName(call1(B.kidsItem, all2, x));
        if (fn !== null) names2 += (names2 ? ',' : '') + q(fn);
    }
    text += '},"fo":[' + names2 + '],"t":' + q(call(B.title, d) || '') + ',"u":' + q(call(B.url, d))
        + ',"doc":' + q(ktc.doc) + ',"a":' + applied;
    var title = call1(B.qs, d, 'title'), titleId = title ? Str(call(B.id, title)) : '';
    if (titleId) text += ',"ti":' + q(titleId);
    return text + '}';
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
        try { r = ops[calls[i][0]](d, calls[i][1]) || {}; } catch (e) { r = {}; }
    }
    if (path.length === 0 && seq > applied) applied = seq;
    return { ok: true, r: r };
};
window.__ktc = ktc;
})();
)JS";

} // namespace

// In the snapshot a flag is written only when it holds, and DocumentModel tests for the key, not
// its value. A text input named q outside a form and holding ab becomes {"v":"ab","x":1} under
// "q"; its type is left out because the reader falls back to text. A password sends "p" in place
// of "v". A field in a form without a name still sends "f" with an empty string, which keeps it
// apart from a field in no form. Options carry their place among all element children of the list,
// so a child that is no option still uses up a position.
QString contentScriptSource()
{
    // The operations reach properties through getters and methods taken from the prototypes,
    // because a form control named submit or name would otherwise hide the form's own member. The
    // form argument matters only to setMultiChoices; the other field operations receive it and go
    // by name and index. Both choice operations test whether the given text contains the option's
    // value, so "12" also matches an option "1". In run, the change number is raised only for the
    // main document and never lowered; the next snapshot reports it as "a", which shows how many
    // of the library's changes its values already include.
    return QString::fromUtf8(kSource);
}

// Builds one self-contained expression. For run with the arguments "d1", [],
// [["setTextValue",["","q","ab",0]]] and 3 it calls
// k.run("d1",[],[["setTextValue",["","q","ab",0]]],3); with no arguments the parentheses stay
// empty, as fieldsText needs. The function name is pasted in as it stands, without quoting or
// escaping, so it must be the plain name of a member that the script puts on window.__ktc.
QString contentScriptCall(const QString& function, const QJsonArray& args)
{
    // The arguments are written out: the call looks nothing up that a page's script could change.
    QStringList written;
    // QJsonDocument takes only an array or an object at its top, so a lone string or number is
    // wrapped in an array and the two brackets are cut off again: ab is written as ["ab"] and
    // leaves "ab". The JSON writer thereby does the quoting, and quotes, backslashes and line
    // breaks inside a value cannot end the literal early.
    for (const QJsonValue& arg : args)
        written << QString::fromUtf8(QJsonDocument(QJsonArray{arg}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    // Without the script the expression gives an object holding __ktcMissing instead of throwing,
    // so the caller can tell a document that lacks the script from a call that had no result. Both
    // placeholders are filled in a single arg call, which does not scan inserted text again: a
    // field value containing %1 or %2 reaches the page unchanged.
    return QStringLiteral("(function () { var k = window.__ktc;"
                          " return k ? k.%1(%2) : { __ktcMissing: true }; })()")
        .arg(function, written.join(QLatin1Char(',')));
}

// Asks the page at most twice: first with the short call alone, then, only if the marker comes
// back, with the whole script in front of the same call. The usual case thus avoids sending and
// parsing the full source each time.
QVariant evaluateContentScript(CBrowserPage* page, const QString& function, const QJsonArray& args)
{
    // Without a page the answer is an invalid QVariant, which converts to an empty map or an empty
    // string.
    if (!page)
        return {};
    // The text is built once and used for both attempts. Repeating it cannot apply a change twice,
    // because the first attempt ran no operation if it found no window.__ktc.
    const QString call = contentScriptCall(function, args);
    // The answer's shape depends on the function: run gives a map with ok and, on success, r,
    // while the snapshot functions give a string, or null when taking the snapshot threw. A string
    // or null turns into an empty map in the test below, so it counts as a real answer and is
    // handed on.
    QVariant answer = page->evaluate(call);
    // A document the injected script missed (an initial empty one) gets it with the call.
    if (answer.toMap().value(QStringLiteral("__ktcMissing")).toBool())
        answer = page->evaluate(QStringLiteral("(function () {\n") + contentScriptSource()
                                + QStringLiteral("\n; return ") + call + QStringLiteral("; })()"));
    // A second answer is returned without looking for the marker again, so there is no loop. The
    // document's identity is drawn when the script runs; a document that got the script only with
    // this call therefore has a new one, and a run meant for an earlier identity answers ok false
    // and changes nothing.
    return answer;
}
