#pragma once

class QWebEngineProfile;

// Call before the application object is created (and again, harmlessly, later): shares the GL
// contexts the web engine needs and, only when the process runs as root, turns off the engine's
// sandbox, which will not start as root.
void prepareBrowserEngine();

// The profile of the run's browsers: nothing written to disk, made when the first is, kept until
// endBrowserProfile or until the application object goes. Only the platform layer includes the
// web engine's headers.
QWebEngineProfile* browserProfile();
// Ends the run's profile; call when none of its browsers is left. What the engine kept in it (the
// proxy credentials the user gave, cookies, cache) goes with it: the next run starts afresh.
void endBrowserProfile();
