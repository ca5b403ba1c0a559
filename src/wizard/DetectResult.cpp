#include "wizard/DetectResult.h"

std::atomic<int> detect_result{-1};
