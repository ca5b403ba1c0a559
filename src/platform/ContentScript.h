#pragma once

#include <QJsonArray>
#include <QString>
#include <QVariant>

class CBrowserPage;

// The page-side half of the content controller, run in a world of its own in every document: it
// defines window.__ktc (the document's identity, its snapshot and the operations on it) once per
// document and leaves the page's own scripts untouched.
QString contentScriptSource();

// A call of window.__ktc.<function>(args...) that relies on the injected script.
QString contentScriptCall(const QString& function, const QJsonArray& args);
// Runs that call and waits for its answer; only where the document lacks the script is the
// script sent along.
QVariant evaluateContentScript(CBrowserPage* page, const QString& function, const QJsonArray& args);
