#pragma once

#include <QString>
#include <QStringList>

// Page names in URLs. Static operations only.
class Pages
{
public:
    Pages() = delete;

    // Capture 1 of every match of pattern in text, in order (a leading backslash is dropped).
    static QStringList GetPagesIn(const QString& text, const QString& pattern);
    // First known page name contained in url (ignoring case), spelled as in the table; else url.
    static QString FindHTMLPage(QString url);
    // Last page name in url other than the placeholder page; empty when there is none.
    static QString GetTargetPage(const QString& url);
    // "file:///" address of a local file with "?key=value"; value is already percent-encoded.
    // Built as a URL so that "#", "?" and "%" in folder names stay part of the path.
    static QString LocalPageURL(const QString& fullPath, const QString& key, const QString& value);
};
