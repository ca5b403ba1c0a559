#pragma once

#include <QString>

class QUrl;

// Diagnostics of the platform layer (browser events, load errors, mail and print failures) go to
// the system log only. No address reaches it whole: what a user typed or a server put into a
// query, a fragment or the user part stays out, wherever the address stands in the message.
void platformLog(const QString& message);

// How a message names an address: scheme, host and path, encoded, taken from the address's own
// parts; an address without a host keeps only its scheme.
QString logAddress(const QUrl& url);

// The text platformLog writes for a message: every address in it cut to scheme, host and path.
QString logSafeText(const QString& message);

// Tests read the log lines here instead of the system log; nullptr writes to the system log again.
using PlatformLogSink = void (*)(const QString& line);
void setPlatformLogSink(PlatformLogSink sink);
