#pragma once
// The signature of anything callable that registration takes: function pointers, member function pointers and
// lambdas (with one, non-template call operator). A member function's object comes first in Args.
#include <tuple>
#include <type_traits>

namespace engine::detail {

template <class F>
struct Callable;

template <class R, class... A>
struct Callable<R (*)(A...)> {
    using Return = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct Callable<R (*)(A...) noexcept> : Callable<R (*)(A...)> {};

template <class R, class C, class... A>
struct Callable<R (C::*)(A...)> {
    using Return = R;
    using Args = std::tuple<C&, A...>;
    using Closure = std::tuple<A...>;
};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...) const> {
    using Return = R;
    using Args = std::tuple<const C&, A...>;
    using Closure = std::tuple<A...>;
};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...) noexcept> : Callable<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Callable<R (C::*)(A...) const noexcept> : Callable<R (C::*)(A...) const> {};

// For a lambda, the parameters are the call operator's, without the closure.
template <class F>
struct Signature {
    using Return = typename Callable<F>::Return;
    using Args = typename Callable<F>::Args;
};
template <class F>
    requires requires { &F::operator(); }
struct Signature<F> {
    using Return = typename Callable<decltype(&F::operator())>::Return;
    using Args = typename Callable<decltype(&F::operator())>::Closure;
};

}  // namespace engine::detail
