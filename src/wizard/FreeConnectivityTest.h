#pragma once

#include "kantrel/kantrel.h"

#include <vector>

// The exported connectivity test on plain sockets; its last result is detect_result
// (wizard/DetectResult.h), which KTDetectInternet returns. The library never calls it itself.
extern "C" {
KANTREL_EXPORT bool hasInternetConnection();
KANTREL_EXPORT bool connect_check(const char* host, int port);
KANTREL_EXPORT std::vector<int> get_network_interface(bool& anyUp);
}
