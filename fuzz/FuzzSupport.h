#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// Shared by the fuzz targets: a private HOME/TMPDIR for the process, texts made from fuzz bytes,
// and independent models of what the escaping writers must give back after decoding.
namespace FuzzSupport {

// Call once from LLVMFuzzerInitialize: own folders for HOME, TMPDIR and XDG, and an application object.
void initialize();
// A new empty folder below the process's own root; the next call for the same slot removes it.
QString freshFolder(const QString& slot);

// Raw UTF-16 code units (lone surrogates included), as a web page may hand them over.
QString fromUtf16Bytes(const uint8_t* data, size_t size);

// The same text with each lone surrogate replaced by U+FFFD, unit for unit: the pattern matcher
// refuses text that is not well-formed, so patterns run on this copy and offsets go to the original.
QString matchable(const QString& s);

// What an XML or HTML reader gives back for a value escaped for markup: the text up to its
// first NUL, without the characters XML 1.0 does not allow.
QString markupModel(const QString& s);
// Decodes "&#n;" and "&#xh;" only, as the pages decode their script variables.
QString decodeNumericReferences(const QString& s);
// Decodes numeric references and the five XML entities plus "&nbsp;".
QString decodeReferences(const QString& s);

[[noreturn]] void fail(const char* what, const QString& detail = QString());
inline void check(bool condition, const char* what, const QString& detail = QString())
{
    if (!condition)
        fail(what, detail);
}
}
