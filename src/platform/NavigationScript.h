#pragma once

#include <QString>

// The page-side half of the navigation decision, run in every frame, in the world ScriptWorld.h
// gives it: it holds each navigation the page starts itself (links, script navigations, form
// submissions; not a plain link between local pages of the main frame, which the browser refuses
// and repeats) before the engine sees it, reports it, and sends exactly that navigation from the
// page once the wizard let it through, so that the request keeps the page's Referer, fetch metadata
// and history handling. It also reports each document's load end with the frames below it that
// failed. Reports are console lines that begin with navigationMessageTag(secret); the secret keeps
// the page's own lines out.
QString navigationScriptSource(const QString& secret);
QString navigationMessageTag(const QString& secret);
