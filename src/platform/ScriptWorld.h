#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

class QWebEngineScriptCollection;

// Where the wizard's page scripts run. In a local file (the product's own pages and the documents
// the wizard writes) they run in the page's own world: a world of their own would cost every such
// document a script context of its own, about a millisecond and a few MiB. There they take every
// built-in they use before the page's scripts run, so that a page library that changes one cannot
// break them. Everywhere else, the server's pages above all, they run in a world of their own, out
// of reach of the page's scripts, which can neither see nor forge what they tell the library.
namespace ScriptWorld {

// The world that a document at url gives the scripts inserted below.
quint32 forDocument(const QUrl& url);
// The JavaScript expression, made to run in world, that a document whose scripts run in the other
// world answers without evaluating it, so that the call can go there instead.
QString guarded(quint32 world, const QString& expression);
// The answer of a guarded expression that reached the document's other world.
bool isOtherWorldAnswer(const QVariant& answer);
quint32 otherWorld(quint32 world);
// Inserts source under name for every document and frame, at the document's creation, in the
// world forDocument gives each.
void insert(QWebEngineScriptCollection& scripts, const QString& name, const QString& source);
void remove(QWebEngineScriptCollection& scripts, const QString& name);
// Both copies are inserted and removed together; this looks for one.
bool contains(const QWebEngineScriptCollection& scripts, const QString& name);

} // namespace ScriptWorld
