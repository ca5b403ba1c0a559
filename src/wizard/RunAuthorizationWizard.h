#pragma once

struct OploAppData;

// The wizard's main routine: runs one wizard for the host's record (not null) and returns the
// host result code. Creates the process's application object when the host has none.
int RunAuthorizationWizard(OploAppData* record);
