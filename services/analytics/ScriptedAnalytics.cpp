/*
 * Turns the three analytics calls into JSON records for RecordCall, with the status written by
 * ProgressionStatusName, so records and event lines use the same words.
 */
#include "services/analytics/ScriptedAnalytics.h"

namespace services {

void ScriptedAnalytics::Initialize() { RecordCall({{"call", "initialize"}}); }

void ScriptedAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view name) {
    RecordCall({{"call", "progression"}, {"status", ProgressionStatusName(status)}, {"name", name}});
}

void ScriptedAnalytics::CustomEvent(std::string_view id) { RecordCall({{"call", "custom"}, {"id", id}}); }

}  // namespace services
