/*
 * Turns a progression status into the word that events carry.
 */
#include "services/analytics/Analytics.h"

namespace services {

std::string_view ProgressionStatusName(ProgressionStatus status) {
    return status == ProgressionStatus::Complete ? "complete" : "fail";
}

}  // namespace services
