// Shared by every page of the wizard. The wizard hands each page the folder of this run's two
// generated scripts in the query parameter "p"; their values are only ever shown as text.
var xmsgProductLanguage = "en_US";

var KT = (function () {
    "use strict";

    function rawQueryValue(key) {
        var parts = window.location.search.replace(/^\?/, "").split("&");
        for (var i = 0; i < parts.length; ++i) {
            var eq = parts[i].indexOf("=");
            if (eq > 0 && parts[i].substring(0, eq) === key)
                return parts[i].substring(eq + 1);
        }
        return null;
    }

    // Links between local pages pass this run's folder on, as the wizard does for the pages it opens.
    function passFolderOn() {
        var folder = rawQueryValue("p");
        if (folder === null)
            return;
        var links = document.querySelectorAll("a[href]");
        for (var i = 0; i < links.length; ++i) {
            var href = links[i].getAttribute("href");
            if (/^KT[A-Za-z_]+\.html$/.test(href))
                links[i].setAttribute("href", href + "?p=" + folder);
        }
    }

    function queryValue(key) {
        var query = window.location.search.replace(/^\?/, "");
        var parts = query.split("&");
        for (var i = 0; i < parts.length; ++i) {
            var eq = parts[i].indexOf("=");
            var name = eq < 0 ? parts[i] : parts[i].substring(0, eq);
            if (name !== key)
                continue;
            var raw = eq < 0 ? "" : parts[i].substring(eq + 1);
            try {
                var value = decodeURIComponent(raw);
                if (value.charAt(0) !== "/" && value.indexOf("%") >= 0)
                    value = decodeURIComponent(value);
                return value;
            } catch (e) {
                return "";
            }
        }
        return "";
    }

    function runFolderUrl(fileName) {
        var folder = queryValue("p");
        if (!folder)
            return "";
        folder = folder.replace(/\\/g, "/");
        if (folder.charAt(folder.length - 1) !== "/")
            folder += "/";
        var segments = folder.split("/");
        for (var i = 0; i < segments.length; ++i)
            segments[i] = encodeURIComponent(segments[i]);
        return "file://" + segments.join("/") + fileName;
    }

    // Parser-inserted, so that the scripts run in order and the form script may write the form.
    function include(fileName) {
        var url = runFolderUrl(fileName);
        if (url)
            document.write("<script src=\"" + url.replace(/"/g, "%22") + "\"></scr" + "ipt>");
    }

    // The state file writes characters that could end its strings or form markup as numeric
    // character references; these pages show text, so the references are turned back.
    function value(name) {
        var v = window[name];
        if (v === undefined || v === null)
            return "";
        return String(v).replace(/&#(x[0-9a-fA-F]{1,6}|[0-9]{1,7});/g, function (all, num) {
            var code = num.charAt(0) === "x" ? parseInt(num.substring(1), 16) : parseInt(num, 10);
            return code <= 0x10FFFF ? String.fromCodePoint(code) : all;
        });
    }

    function has(name) {
        return typeof window[name] !== "undefined";
    }

    function setText(id, text) {
        var el = document.getElementById(id);
        if (el)
            el.textContent = text;
    }

    function show(id, visible) {
        var el = document.getElementById(id);
        if (el)
            el.hidden = !visible;
    }

    function fillVars(root) {
        var nodes = (root || document).querySelectorAll("[data-kt-var]");
        for (var i = 0; i < nodes.length; ++i)
            nodes[i].textContent = value(nodes[i].getAttribute("data-kt-var"));
    }

    function isWebAddress(text) {
        return /^https?:\/\/[^\s"'<>]+$/i.test(text);
    }

    function onlineForm() {
        return document.forms.oploForm || null;
    }

    function submitOnline() {
        var form = onlineForm();
        if (!form) {
            show("ktnoform", true);
            return false;
        }
        if (typeof form.requestSubmit === "function")
            form.requestSubmit();
        else
            form.submit();
        return false;
    }

    function bindOnline(id) {
        var el = document.getElementById(id);
        if (!el)
            return;
        el.addEventListener("click", function (event) {
            event.preventDefault();
            submitOnline();
        });
    }

    function isJapan() {
        return value("country").toUpperCase() === "JP";
    }

    function isIndividual() {
        return value("customertype") === "i";
    }

    function startPage() {
        return value("reqtype") === "6" ? "KTConnectTransfer.html" : "KTRegVol.html";
    }

    function setField(name, text) {
        var form = document.forms.KTForm;
        if (form && form.elements[name])
            form.elements[name].value = text;
    }

    // Common work at the end of every page body, before the page counts as loaded.
    function init() {
        passFolderOn();
        fillVars(document);
        setField("prodlang", xmsgProductLanguage);
        var online = document.querySelectorAll("[data-kt-online]");
        for (var i = 0; i < online.length; ++i)
            bindOnline(online[i].id);
        show("ktnoform", false);
    }

    return {
        queryValue: queryValue,
        passFolderOn: passFolderOn,
        include: include,
        value: value,
        has: has,
        setText: setText,
        show: show,
        fillVars: fillVars,
        isWebAddress: isWebAddress,
        onlineForm: onlineForm,
        submitOnline: submitOnline,
        isJapan: isJapan,
        isIndividual: isIndividual,
        startPage: startPage,
        setField: setField,
        init: init
    };
}());
