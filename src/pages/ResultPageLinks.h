#pragma once

#include <QString>

class CPageHandler;

// What the result pages share: how they tell a web address and a local target apart, and the
// window title taken from the loaded page.
namespace ResultPageLinks {

bool isWebAddress(const QString& url);
bool targetIs(const QString& url, const QString& page);
void showTitle(CPageHandler* handler);

}
