#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace sorvia::bridge {

// Reads one field of a call's JSON arguments through nlohmann-json's typed access. An absent or null field,
// or one of another type, gives nullopt: a number is never taken as a flag, a fraction or an out-of-range
// number never as a whole number.
template <class T>
std::optional<T> argument(const nlohmann::json& args, std::string_view key) {
  if (!args.is_object()) return std::nullopt;
  const auto it = args.find(std::string(key));
  if (it == args.end() || it->is_null()) return std::nullopt;
  const nlohmann::json& v = *it;
  if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_boolean()) return std::nullopt;
  } else if constexpr (std::is_integral_v<T>) {
    if (!v.is_number_integer()) return std::nullopt;
    if constexpr (std::is_unsigned_v<T>) {
      if (!v.is_number_unsigned() || v.get<std::uint64_t>() > std::numeric_limits<T>::max())
        return std::nullopt;
    } else {
      if (v.is_number_unsigned() &&
          v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
        return std::nullopt;
      if (!v.is_number_unsigned()) {
        const auto n = v.get<std::int64_t>();
        if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) return std::nullopt;
      }
    }
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!v.is_string()) return std::nullopt;
  }
  try {
    return v.get<T>();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace sorvia::bridge
