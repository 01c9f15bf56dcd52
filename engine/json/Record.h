#pragma once
// Plain records: structs whose fields are listed once, in declaration order, so they can be written and read as JSON
// (see RecordJson.h) without hand-written code per type.
//
//     struct LevelSaveData { int levelIndex = 0; bool wonLevel = false; };
//     KALIMOR_RECORD(LevelSaveData, levelIndex, wonLevel);
//
// Put the KALIMOR_RECORD line right after the struct, at namespace scope in the struct's own namespace (it is found
// by argument-dependent lookup). List the fields in declaration order: that is the order of the written keys.
#include <cstddef>
#include <tuple>

namespace engine {

template <class Owner, class Member>
struct RecordField {
    const char* name;
    Member Owner::*member;
};

template <class Owner, class Member>
constexpr RecordField<Owner, Member> MakeRecordField(const char* name, Member Owner::*member) {
    return {name, member};
}

// A type with a KALIMOR_RECORD line.
template <class T>
concept Record = requires { KalimorRecordFields(static_cast<const T*>(nullptr)); };

template <Record T>
constexpr auto RecordFields() {
    return KalimorRecordFields(static_cast<const T*>(nullptr));
}

}  // namespace engine

// Repeats a macro for each argument. Rescanned 4^4 = 256 times, so records of up to 256 fields.
#define KALIMOR_PARENS ()
#define KALIMOR_EXPAND(...) KALIMOR_EXPAND4(KALIMOR_EXPAND4(KALIMOR_EXPAND4(KALIMOR_EXPAND4(__VA_ARGS__))))
#define KALIMOR_EXPAND4(...) KALIMOR_EXPAND3(KALIMOR_EXPAND3(KALIMOR_EXPAND3(KALIMOR_EXPAND3(__VA_ARGS__))))
#define KALIMOR_EXPAND3(...) KALIMOR_EXPAND2(KALIMOR_EXPAND2(KALIMOR_EXPAND2(KALIMOR_EXPAND2(__VA_ARGS__))))
#define KALIMOR_EXPAND2(...) KALIMOR_EXPAND1(KALIMOR_EXPAND1(KALIMOR_EXPAND1(KALIMOR_EXPAND1(__VA_ARGS__))))
#define KALIMOR_EXPAND1(...) __VA_ARGS__
#define KALIMOR_FOR_EACH(macro, owner, ...) __VA_OPT__(KALIMOR_EXPAND(KALIMOR_FOR_EACH_STEP(macro, owner, __VA_ARGS__)))
#define KALIMOR_FOR_EACH_STEP(macro, owner, first, ...) \
    macro(owner, first) __VA_OPT__(KALIMOR_FOR_EACH_AGAIN KALIMOR_PARENS(macro, owner, __VA_ARGS__))
#define KALIMOR_FOR_EACH_AGAIN() KALIMOR_FOR_EACH_STEP

#define KALIMOR_RECORD_FIELD(owner, field) ::engine::MakeRecordField(#field, &owner::field),

#define KALIMOR_RECORD(Type, ...)                                                     \
    constexpr auto KalimorRecordFields(const Type*) {                                 \
        return std::tuple{KALIMOR_FOR_EACH(KALIMOR_RECORD_FIELD, Type, __VA_ARGS__)}; \
    }                                                                                 \
    static_assert(::engine::Record<Type>, "KALIMOR_RECORD must stand in the namespace of " #Type)
