#pragma once

#include <QString>

// Diagnostics of the platform layer (browser events, load errors, mail and print failures) go to
// the system log only.
void platformLog(const QString& message);
