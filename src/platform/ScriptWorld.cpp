/*
 * Installs each page script as two copies, one per script world, and lets metadata rules share out
 * the documents between them. insert gives the main-world copy an include rule and the
 * application-world copy an exclude rule for the same glob, so a document runs one of the two. A
 * caller can take the world from forDocument, wrap its expression with guarded and, when
 * isOtherWorldAnswer recognises the reply, repeat the call in otherWorld.
 */
#include "platform/ScriptWorld.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

// The engine picks a script's documents by the metadata block at the head of its source; a glob
// is matched against the document's whole address.
const char* const kLocalGlob = "file://*";
const char* const kPageWorldSuffix = "-page";
const char* const kOtherWorldKey = "__ktOtherWorld";

QString withRule(const char* rule, const QString& source)
{
    return QStringLiteral("// ==UserScript==\n// @%1 %2\n// ==/UserScript==\n")
               .arg(QLatin1String(rule), QLatin1String(kLocalGlob))
           + source;
}

QWebEngineScript script(const QString& name, const QString& source, quint32 world)
{
    QWebEngineScript s;
    s.setName(name);
    s.setSourceCode(source);
    s.setWorldId(world);
    s.setInjectionPoint(QWebEngineScript::DocumentCreation);
    s.setRunsOnSubFrames(true);
    return s;
}

} // namespace

namespace ScriptWorld {

quint32 forDocument(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0 ? QWebEngineScript::MainWorld
                                                                                 : QWebEngineScript::ApplicationWorld;
}

// For the main world this gives (location.protocol === 'file:' ? (expression) : { __ktOtherWorld:
// true }); for the other world the test is !==.
QString guarded(quint32 world, const QString& expression)
{
    // The same rule as the glob's: a document's location cannot be changed by its scripts.
    const QLatin1String test(world == QWebEngineScript::MainWorld ? "===" : "!==");
    // One arg call with all three values: chained calls would also replace a %2 or %3 that stands
    // in the expression itself.
    return QStringLiteral("(location.protocol %1 'file:' ? (%2) : { %3: true })")
        .arg(test, expression, QLatin1String(kOtherWorldKey));
}

bool isOtherWorldAnswer(const QVariant& answer)
{
    return answer.typeId() == QMetaType::QVariantMap && answer.toMap().value(QLatin1String(kOtherWorldKey)).toBool();
}

quint32 otherWorld(quint32 world)
{
    return world == QWebEngineScript::MainWorld ? QWebEngineScript::ApplicationWorld : QWebEngineScript::MainWorld;
}

void insert(QWebEngineScriptCollection& scripts, const QString& name, const QString& source)
{
    scripts.insert(script(name + QLatin1String(kPageWorldSuffix), withRule("include", source),
                          QWebEngineScript::MainWorld));
    scripts.insert(script(name, withRule("exclude", source), QWebEngineScript::ApplicationWorld));
}

void remove(QWebEngineScriptCollection& scripts, const QString& name)
{
    // find returns a list of its own, so removing from the collection does not disturb the loop.
    for (const QString& variant : {name, name + QLatin1String(kPageWorldSuffix)})
        for (const QWebEngineScript& s : scripts.find(variant))
            scripts.remove(s);
}

bool contains(const QWebEngineScriptCollection& scripts, const QString& name)
{
    return !scripts.find(name).isEmpty();
}

} // namespace ScriptWorld
