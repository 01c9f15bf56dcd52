#pragma once
// Which C++ types are JSON numbers and which are characters: a char is one character of text, never a small number,
// and a bool is neither. Shared by the record reader and writer and by the registry's codecs.
#include <concepts>

namespace engine {

template <class T>
concept CharacterType = std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
                        std::same_as<T, char16_t> || std::same_as<T, char32_t>;
template <class T>
concept IntegerType = std::integral<T> && !std::same_as<T, bool> && !CharacterType<T>;

}  // namespace engine
