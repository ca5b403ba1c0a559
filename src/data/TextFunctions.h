#pragma once

#include <QString>

// Folds full-width ASCII forms (U+FF00..U+FF5E) and the ideographic space to their half-width
// counterparts; every other character stays. The other text functions are static members of
// Utilities (URLEncode, GetCodePageISO, toJSString, stripSpaceAndCR, RemoveXMLSpecialCharacters).
QString WideWidth2HalfWidth(const QString& s);
