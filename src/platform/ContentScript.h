#pragma once

#include <QString>

// The page-side half of the content controller, run in the isolated script world: it defines
// window.__ktc (document operations, frame lookup, the submit recorder and form re-submission)
// once per document and leaves the page's own scripts untouched.
QString contentScriptSource();
