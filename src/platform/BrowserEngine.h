#pragma once

class QWebEngineProfile;

// Call before the application object is created (and again, harmlessly, later): shares the GL
// contexts the web engine needs and, only when the process runs as root, turns off the engine's
// sandbox, which will not start as root.
void prepareBrowserEngine();

// The one profile of the process's browsers: nothing written to disk, kept until the application
// object goes. Only the platform layer includes the web engine's headers.
QWebEngineProfile* browserProfile();
