#pragma once
// The typed side of registration: turns member pointers, getters, setters and operations into the type-erased
// FieldInfo and OperationInfo entries of a registered type, with their codecs made once, here.
//
//   registry.Add<Button>()
//       .Field("interactable", &Button::interactable)
//       .Property("text", [](const Text& t) { return t.text; }, [](Text& t, std::string v) { t.SetText(v); })
//       .Operation("Click", &Button::Click)
//       .StaticProperty("Instance", [](Engine& e) { return LevelController::InstanceHandle(e); })
//       .StaticField("IsGameRunning", &GameManager::Statics::IsGameRunning)
//       .Binding("onClick", &Button::AddBoundListener, &Button::boundListeners);
// Derived types name their registered base with .Base<B>() so lookups find the base's members and the registry
// can tell which registered type of an instance is the most derived.
//
// Static members act on an engine: a static property's getter and setter and a static operation may take `Engine&`
// first, and a static field is a member of a state struct the engine keeps (Engine::Shared). The registry passes the
// engine it is asked to act on.
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Callable.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace detail {

// How a member's owner is reached from the `self` a FieldInfo or OperationInfo receives.
template <class C>
struct ComponentOwner {
    static C* From(void* self) { return static_cast<C*>(static_cast<Component*>(self)); }
    static const C* From(const void* self) { return static_cast<const C*>(static_cast<const Component*>(self)); }
};
template <class R>
struct RecordOwner {
    static R* From(void* self) { return static_cast<R*>(self); }
    static const R* From(const void* self) { return static_cast<const R*>(self); }
};
// Static members that act on an engine: `self` is the engine. Reads may make the engine's state, so a const `self`
// still reaches a mutable engine.
struct EngineOwner {
    static Engine* From(void* self) { return static_cast<Engine*>(self); }
    static Engine* From(const void* self) { return static_cast<Engine*>(const_cast<void*>(self)); }
};
// The state struct S each engine keeps (Engine::Shared<S>()): the owner of the static fields in it.
template <class S>
struct SharedStateOwner {
    static S* From(const void* self) { return &EngineOwner::From(self)->template Shared<S>(); }
};
// Static members that need nothing.
struct NoOwner {};

template <class Owner>
constexpr bool kStaticOwner = std::is_same_v<Owner, NoOwner> || std::is_same_v<Owner, EngineOwner>;

// Whether a static member's callable takes the engine first.
template <class Args>
constexpr bool kTakesEngine = false;
template <class... Rest>
constexpr bool kTakesEngine<std::tuple<Engine&, Rest...>> = true;

// False with "takes 2 arguments, got 1" (or "expected an array of arguments") when `args` does not fit.
bool CheckArity(const nlohmann::json& args, size_t expected, ConvertError& error);
std::string FailedMessage(const std::exception& e);
std::string GoneMessage(size_t argument);

template <class P>
using Bare = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<P>>>;

template <class P>
constexpr bool kObjectParameter =
    (std::is_lvalue_reference_v<P> || std::is_pointer_v<P>) &&
    (std::is_same_v<Bare<P>, SceneObject> || ComponentType<Bare<P>>);

// One parameter of an operation: its converted value, kept for the call.
template <class P>
class Arg {
    static_assert(!std::is_rvalue_reference_v<P>, "operation parameters cannot be rvalue references");

public:
    using Value = std::remove_cvref_t<P>;
    explicit Arg(TypeSlots& slots) : codec_(slots) {}
    bool Read(const nlohmann::json& in, const ConvertContext& ctx, ConvertError& error) {
        return codec_.Read(in, value_, ctx, error);
    }
    bool Ready() const { return true; }
    P Pass() { return value_; }

private:
    Codec<Value> codec_;
    Value value_{};
};

// An object or component parameter (reference or pointer): the object the argument names, or its component.
template <class P>
    requires kObjectParameter<P>
class Arg<P> {
public:
    explicit Arg(TypeSlots& slots) : codec_(slots) {}
    bool Read(const nlohmann::json& in, const ConvertContext& ctx, ConvertError& error) {
        if (in.is_null() && std::is_reference_v<P>) return error.Fail("expected an object, got null");
        given_ = !in.is_null();
        return codec_.Read(in, value_, ctx, error);
    }
    bool Ready() const { return !given_ || value_.Alive(); }
    P Pass() {
        if constexpr (std::is_reference_v<P>)
            return *value_.Get();
        else
            return value_.Get();
    }

private:
    Codec<Handle<Bare<P>>> codec_;
    Handle<Bare<P>> value_;
    bool given_ = false;
};

// A return value as JSON: objects and components (pointer or reference) by path, the rest by their codec.
template <class R>
class ReturnCodec {
public:
    using Value = std::remove_cvref_t<R>;
    explicit ReturnCodec(TypeSlots& slots) : codec_(slots) {}
    nlohmann::json Write(const Value& value) const { return codec_.Write(value); }

private:
    Codec<Value> codec_;
};
template <class R>
    requires kObjectParameter<R>
class ReturnCodec<R> {
public:
    explicit ReturnCodec(TypeSlots&) {}
    nlohmann::json Write(const std::remove_reference_t<R>& value) const {
        const SceneObject* object = nullptr;
        if constexpr (std::is_pointer_v<R>) {
            if (!value) return nullptr;
            object = ObjectOf(*value);
        } else {
            object = ObjectOf(value);
        }
        return object->path();
    }

private:
    static const SceneObject* ObjectOf(const SceneObject& o) { return &o; }
    static const SceneObject* ObjectOf(const Component& c) { return &c.object(); }
};
template <>
class ReturnCodec<void> {
public:
    explicit ReturnCodec(TypeSlots&) {}
};

template <class... P>
using ArgPack = std::tuple<Arg<P>...>;

template <class... P, size_t... I>
bool ReadArgs(ArgPack<P...>& pack, const nlohmann::json& args, const ConvertContext& ctx, ConvertError& error,
              std::index_sequence<I...>) {
    size_t failed = 0;
    const bool ok = ((std::get<I>(pack).Read(args[I], ctx, error) || (failed = I + 1, false)) && ...);
    if (!ok) error.where.insert(0, "argument " + std::to_string(failed));
    return ok;
}

template <class... P, size_t... I>
bool ArgsReady(const ArgPack<P...>& pack, std::string* error, std::index_sequence<I...>) {
    size_t gone = 0;
    const bool ok = ((std::get<I>(pack).Ready() || (gone = I + 1, false)) && ...);
    if (!ok && error) *error = GoneMessage(gone);
    return ok;
}

// Invokes the operation: `self` (the component, or the engine) is passed first unless the owner is NoOwner.
template <class Owner, class Self, class R, class Fn, class... P, size_t... I>
bool Invoke(const Fn& fn, void* self, ArgPack<P...>& pack, const ReturnCodec<R>& ret, nlohmann::json* result,
            std::string* error, std::index_sequence<I...> seq) {
    if (!ArgsReady(pack, error, seq)) return false;
    if constexpr (std::is_same_v<Owner, EngineOwner>) {
        if (!self) {
            if (error) *error = "has no engine to act on";
            return false;
        }
    }
    try {
        auto run = [&]() -> decltype(auto) {
            if constexpr (std::is_same_v<Owner, NoOwner>)
                return std::invoke(fn, std::get<I>(pack).Pass()...);
            else
                return std::invoke(fn, static_cast<Self>(*Owner::From(self)), std::get<I>(pack).Pass()...);
        };
        if constexpr (std::is_void_v<R>) {
            run();
        } else {
            decltype(auto) value = run();
            if (result) *result = ret.Write(value);
        }
    } catch (const std::exception& e) {
        if (error) *error = FailedMessage(e);
        return false;
    }
    return true;
}

// Builds an operation. Self is the owner's parameter type (void for static operations); P are the arguments.
template <class Owner, class Self, class R, class Fn, class... P>
OperationInfo MakeOperation(std::string name, Fn fn, TypeSlots& slots, std::tuple<P...>*) {
    using Pack = ArgPack<P...>;
    using Seq = std::index_sequence_for<P...>;
    OperationInfo info;
    info.name = std::move(name);
    info.isStatic = kStaticOwner<Owner>;
    info.arity = sizeof...(P);
    info.returnsValue = !std::is_void_v<R>;
    auto prototype = std::make_shared<const Pack>(Arg<P>(slots)...);
    ReturnCodec<R> ret(slots);
    info.call = [fn, prototype, ret](void* self, const nlohmann::json& args, const ConvertContext& ctx,
                                     nlohmann::json* result, std::string* error, ConvertError& convert) -> bool {
        if (!CheckArity(args, sizeof...(P), convert)) return false;
        Pack pack = *prototype;
        if (!ReadArgs(pack, args, ctx, convert, Seq{})) return false;
        return Invoke<Owner, Self, R>(fn, self, pack, ret, result, error, Seq{});
    };
    info.prepare = [fn, prototype, ret](const nlohmann::json& args, const ConvertContext& ctx,
                                        ConvertError& convert) -> PreparedCall {
        if (!CheckArity(args, sizeof...(P), convert)) return {};
        auto pack = std::make_shared<Pack>(*prototype);
        if (!ReadArgs(*pack, args, ctx, convert, Seq{})) return {};
        if (ctx.checking()) return [](void*, nlohmann::json*, std::string*) { return true; };
        return [fn, pack, ret](void* self, nlohmann::json* result, std::string* error) {
            return Invoke<Owner, Self, R>(fn, self, *pack, ret, result, error, Seq{});
        };
    };
    return info;
}

template <class Tuple>
struct DropFirst;
template <class S, class... P>
struct DropFirst<std::tuple<S, P...>> {
    using type = std::tuple<P...>;
};

template <class Owner, class Fn, class T>
OperationInfo MakeMemberOperation(std::string name, Fn fn, TypeSlots& slots) {
    using Sig = Signature<Fn>;
    using Args = typename Sig::Args;
    static_assert(std::tuple_size_v<Args> >= 1, "an operation takes its object first");
    using Self = std::tuple_element_t<0, Args>;
    static_assert(std::is_lvalue_reference_v<Self> && std::is_base_of_v<std::remove_cvref_t<Self>, T>,
                  "an operation takes a reference to its object (or to a base of it) first");
    using Params = typename DropFirst<Args>::type;
    return MakeOperation<ComponentOwner<std::remove_cvref_t<Self>>, Self, typename Sig::Return>(
        std::move(name), std::move(fn), slots, static_cast<Params*>(nullptr));
}

template <class Fn>
OperationInfo MakeStaticOperation(std::string name, Fn fn, TypeSlots& slots) {
    using Sig = Signature<Fn>;
    using Args = typename Sig::Args;
    if constexpr (kTakesEngine<Args>)
        return MakeOperation<EngineOwner, Engine&, typename Sig::Return>(
            std::move(name), std::move(fn), slots, static_cast<typename DropFirst<Args>::type*>(nullptr));
    else
        return MakeOperation<NoOwner, void, typename Sig::Return>(std::move(name), std::move(fn), slots,
                                                                  static_cast<Args*>(nullptr));
}

// A data member of a component or record.
template <class Owner, class C, class M>
FieldInfo MakeDataField(std::string name, M C::*member, TypeSlots& slots) {
    using Value = std::remove_const_t<M>;
    Codec<Value> codec(slots);
    FieldInfo f;
    f.name = std::move(name);
    f.readOnly = std::is_const_v<M>;
    f.get = [member, codec](const void* self) { return codec.Write(Owner::From(self)->*member); };
    if constexpr (std::is_const_v<M>) {
        f.set = [](void*, const nlohmann::json&, const ConvertContext&, ConvertError& error) {
            return error.Fail("is read-only");
        };
    } else {
        f.set = [member, codec](void* self, const nlohmann::json& value, const ConvertContext& ctx, ConvertError& error) {
            if (ctx.checking() || !self) {
                Value scratch{};
                return codec.Read(value, scratch, ctx, error);
            }
            C* owner = Owner::From(self);
            Value next = owner->*member;  // records merge into the current value; the rest replace it
            if (!codec.Read(value, next, ctx, error)) return false;
            owner->*member = std::move(next);
            return true;
        };
    }
    return f;
}

// A property from a getter and an optional setter. The owner's object (the component, or the engine for a static
// property that takes one) comes first to both; NoOwner: a static property of getter() and setter(value).
template <class Owner, class Get, class Set>
FieldInfo MakeProperty(std::string name, Get get, Set set, TypeSlots& slots) {
    constexpr bool kNoSelf = std::is_same_v<Owner, NoOwner>;
    constexpr bool kHasSetter = !std::is_same_v<Set, std::nullptr_t>;
    using GetSig = Signature<Get>;
    using Value = std::remove_cvref_t<typename GetSig::Return>;
    Codec<Value> getCodec(slots);
    FieldInfo f;
    f.name = std::move(name);
    f.isStatic = kStaticOwner<Owner>;
    f.readOnly = !kHasSetter;
    f.get = [get, getCodec](const void* self) {
        if constexpr (kNoSelf) {
            (void)self;
            return getCodec.Write(std::invoke(get));
        } else {
            using Self = std::tuple_element_t<0, typename GetSig::Args>;
            return getCodec.Write(std::invoke(get, static_cast<Self>(*Owner::From(self))));
        }
    };
    if constexpr (!kHasSetter) {
        f.set = [](void*, const nlohmann::json&, const ConvertContext&, ConvertError& error) {
            return error.Fail("is read-only");
        };
    } else {
        using SetArgs = typename Signature<Set>::Args;
        constexpr size_t kValueIndex = kNoSelf ? 0 : 1;
        static_assert(std::tuple_size_v<SetArgs> == kValueIndex + 1,
                      "a setter takes its object (the component, or the engine when the getter takes one) and the value");
        using SetValue = std::remove_cvref_t<std::tuple_element_t<kValueIndex, SetArgs>>;
        Codec<SetValue> setCodec(slots);
        f.set = [get, set, setCodec](void* self, const nlohmann::json& value, const ConvertContext& ctx,
                                     ConvertError& error) {
            SetValue next{};
            if (ctx.checking() || (!kNoSelf && !self)) return setCodec.Read(value, next, ctx, error);
            if constexpr (kNoSelf) {
                if constexpr (std::is_same_v<SetValue, Value>) next = std::invoke(get);
                if (!setCodec.Read(value, next, ctx, error)) return false;
                std::invoke(set, std::move(next));
            } else {
                using GetSelf = std::tuple_element_t<0, typename GetSig::Args>;
                using SetSelf = std::tuple_element_t<0, SetArgs>;
                if constexpr (std::is_same_v<SetValue, Value>) next = std::invoke(get, static_cast<GetSelf>(*Owner::From(self)));
                if (!setCodec.Read(value, next, ctx, error)) return false;
                std::invoke(set, static_cast<SetSelf>(*Owner::From(self)), std::move(next));
            }
            return true;
        };
    }
    return f;
}

// A static property: EngineOwner when the getter takes the engine, NoOwner when it takes nothing.
template <class Get, class Set>
FieldInfo MakeStaticProperty(std::string name, Get get, Set set, TypeSlots& slots) {
    if constexpr (kTakesEngine<typename Signature<Get>::Args>)
        return MakeProperty<EngineOwner>(std::move(name), std::move(get), std::move(set), slots);
    else
        return MakeProperty<NoOwner>(std::move(name), std::move(get), std::move(set), slots);
}

// A static field: a member of the state struct S each engine keeps.
template <class S, class M>
FieldInfo MakeStaticField(std::string name, M S::*member, TypeSlots& slots) {
    FieldInfo f = MakeDataField<SharedStateOwner<S>>(std::move(name), member, slots);
    f.isStatic = true;
    return f;
}

}  // namespace detail

// Registers the members of component type T. Made by Registry::Add<T>().
template <class T>
class TypeBuilder {
public:
    TypeBuilder(ComponentTypeInfo& info, TypeSlots& slots, std::vector<std::string>& problems)
        : info_(info), slots_(slots), problems_(problems) {}

    // Members of B (a registered component type T derives from) are members of T too.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>: T must derive from B");
        static_assert(ComponentType<B>, "Base<B>: B must be a component type with a kTypeName");
        info_.base = &slots_.Component(typeid(B));
        return *this;
    }

    template <class C, class M>
        requires std::is_base_of_v<C, T>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(!std::is_function_v<M>, "Field takes a data member; use Property or Operation for functions");
        return AddField(detail::MakeDataField<detail::ComponentOwner<T>>(std::move(name), member, slots_));
    }
    template <class Get, class Set>
    TypeBuilder& Property(std::string name, Get get, Set set) {
        return AddField(detail::MakeProperty<detail::ComponentOwner<T>>(std::move(name), std::move(get), std::move(set), slots_));
    }
    template <class Get>
    TypeBuilder& Property(std::string name, Get get) {
        return AddField(detail::MakeProperty<detail::ComponentOwner<T>>(std::move(name), std::move(get), nullptr, slots_));
    }
    template <class Fn>
    TypeBuilder& Operation(std::string name, Fn fn) {
        return AddOperation(info_.operations, detail::MakeMemberOperation<void, Fn, T>(std::move(name), std::move(fn), slots_));
    }

    // A member of the state struct S that each engine keeps for this type.
    template <class S, class M>
    TypeBuilder& StaticField(std::string name, M S::*member) {
        static_assert(!std::is_function_v<M>, "StaticField takes a data member of a state struct");
        return AddStatic(detail::MakeStaticField(std::move(name), member, slots_));
    }
    template <class Get, class Set>
    TypeBuilder& StaticProperty(std::string name, Get get, Set set) {
        return AddStatic(detail::MakeStaticProperty(std::move(name), std::move(get), std::move(set), slots_));
    }
    template <class Get>
    TypeBuilder& StaticProperty(std::string name, Get get) {
        return AddStatic(detail::MakeStaticProperty(std::move(name), std::move(get), nullptr, slots_));
    }
    template <class Fn>
    TypeBuilder& StaticOperation(std::string name, Fn fn) {
        return AddOperation(info_.staticOperations, detail::MakeStaticOperation(std::move(name), std::move(fn), slots_));
    }

    // A list of bound calls a scene file fills (a button's "onClick"); `add(T&, BoundCall)` takes each one, and
    // `calls(const T&)` answers the list held (a const std::vector<BoundCall>&), so that copies carry it.
    template <class Add, class Calls>
    TypeBuilder& Binding(std::string name, Add add, Calls calls) {
        return AddBinding(std::move(name), std::move(add), std::move(calls), false);
    }
    // The same for calls named by an event (the animator's animation events): each binding carries "event".
    template <class Add, class Calls>
    TypeBuilder& EventBinding(std::string name, Add add, Calls calls) {
        return AddBinding(std::move(name), std::move(add), std::move(calls), true);
    }

private:
    TypeBuilder& AddField(FieldInfo f) {
        std::string name = f.name;
        if (!info_.fields.Add(std::move(f))) Duplicate("field", name);
        return *this;
    }
    TypeBuilder& AddStatic(FieldInfo f) {
        std::string name = f.name;
        if (!info_.staticFields.Add(std::move(f))) Duplicate("static field", name);
        return *this;
    }
    TypeBuilder& AddOperation(MemberTable<OperationInfo>& table, OperationInfo op) {
        std::string name = op.name;
        if (!table.Add(std::move(op))) Duplicate("operation", name);
        return *this;
    }
    template <class Add, class Calls>
    TypeBuilder& AddBinding(std::string name, Add add, Calls calls, bool eventNamed) {
        BindingSlot slot;
        slot.name = name;
        slot.eventNamed = eventNamed;
        slot.add = [add = std::move(add)](Component& owner, BoundCall call) {
            std::invoke(add, *detail::ComponentOwner<T>::From(static_cast<void*>(&owner)), std::move(call));
        };
        slot.calls = [calls = std::move(calls)](const Component& owner) -> const std::vector<BoundCall>& {
            return std::invoke(calls, *detail::ComponentOwner<T>::From(static_cast<const void*>(&owner)));
        };
        if (!info_.bindings.Add(std::move(slot))) Duplicate("binding", name);
        return *this;
    }
    void Duplicate(std::string_view kind, const std::string& name) {
        problems_.push_back(std::string(info_.name) + ": " + std::string(kind) + " \"" + name + "\" is declared twice");
    }

    ComponentTypeInfo& info_;
    TypeSlots& slots_;
    std::vector<std::string>& problems_;
};

// Registers the fields of a record: a plain struct converted as an object by field name.
template <class R>
class RecordBuilder {
public:
    RecordBuilder(ClassInfo& info, TypeSlots& slots, std::vector<std::string>& problems)
        : info_(info), slots_(slots), problems_(problems) {}

    template <class C, class M>
        requires std::is_base_of_v<C, R>
    RecordBuilder& Field(std::string name, M C::*member) {
        FieldInfo f = detail::MakeDataField<detail::RecordOwner<C>>(std::move(name), member, slots_);
        std::string fieldName = f.name;
        if (!info_.fields.Add(std::move(f)))
            problems_.push_back(info_.name + ": field \"" + fieldName + "\" is declared twice");
        return *this;
    }

private:
    ClassInfo& info_;
    TypeSlots& slots_;
    std::vector<std::string>& problems_;
};

}  // namespace engine
