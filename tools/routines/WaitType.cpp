/*
 * Tests a type-erased value against a fixed list of wait kinds and returns a borrowed base pointer
 * to the match, or null.
 */
#include "tools/routines/WaitType.h"

#include <memory>

namespace CorvelTools {

namespace {

template <class T>
const engine::WaitInstruction* HeldAs(const std::any& value) {
    // any_cast matches the exact stored type only, so pointers to const need their own try; an
    // empty shared pointer gives null, like no wait.
    if (auto* shared = std::any_cast<std::shared_ptr<T>>(&value)) return shared->get();
    if (auto* sharedConst = std::any_cast<std::shared_ptr<const T>>(&value)) return sharedConst->get();
    if constexpr (!std::is_abstract_v<T> && !std::is_same_v<T, engine::WaitInstruction>)
        if (auto* held = std::any_cast<T>(&value)) return held;
    return nullptr;
}

template <class... Kinds>
const engine::WaitInstruction* HeldAsAnyOf(const std::any& value) {
    // The fold runs left to right, and once one kind matches, the remaining casts are skipped.
    const engine::WaitInstruction* found = nullptr;
    ((found = found ? found : HeldAs<Kinds>(value)), ...);
    return found;
}

}  // namespace

const engine::WaitInstruction* FindWaitInstruction(const std::any& waitType) {
    if (!waitType.has_value()) return nullptr;
    // Which kind of wait it is, the routine's await decides, exactly as for any other wait instruction.
    return HeldAsAnyOf<engine::WaitInstruction, engine::EndOfFrameWait, engine::FixedStepWait, engine::ScaledSecondsWait,
                       engine::RealSecondsWait, engine::UntilWait, engine::WhileWait>(waitType);
}

}  // namespace CorvelTools
