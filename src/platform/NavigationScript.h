#pragma once

#include <QString>

// The page-side half of the navigation decision, run in every frame in the content script's world:
// it tells the library of each navigation a document starts (links, script navigations, form
// submissions) with the document's fields, before the engine asks for a decision; of the user's
// changes to the fields; of each new main document; and of each document's load end, with the
// frames below it that failed. It never holds or sends a navigation itself. Reports are console
// lines that begin with navigationMessageTag(secret); the secret lives only in this script's
// source, so the page's own lines can never pass for one.
QString navigationScriptSource(const QString& secret);
QString navigationMessageTag(const QString& secret);
