// SPDX-License-Identifier: Apache-2.0
#include "kvx/svc/services.h"

namespace kvx::svc {

// Keeps the reason's low byte as the status, but a reason above 8 whose low byte is 8 or less gets
// kFailureExitStatus, so 0x100 does not end as 0.
int exitStatusFor(std::uint32_t rc) {
    const int low = static_cast<int>(rc & 0xFFu);
    if (rc > 8 && low <= 8) {
        return kFailureExitStatus;
    }
    return low;
}

void TraceServices::SvcTraceData(std::uint32_t component, std::uint32_t function,
                                 const char* functionName, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The variable list is handed on once, and va_end releases it only after SvcTraceDataV has
    // read it.
    SvcTraceDataV(component, function, functionName, format, args);
    va_end(args);
}

} // namespace kvx::svc
