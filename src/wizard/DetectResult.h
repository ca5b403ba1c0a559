#pragma once

#include <atomic>

// Last result of the free connectivity test, returned by KTDetectInternet:
// -1 until the test has run, 0 offline, 1 online. Only the free test writes it.
extern std::atomic<int> detect_result;
