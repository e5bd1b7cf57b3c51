#include "write_options.h"

#include <nlohmann/json.hpp>

namespace sorvia {

namespace {

bool isTabOrPrintableAscii(std::string_view s) {
  for (unsigned char c : s) {
    if (c != '\t' && (c < 0x20 || c > 0x7e)) return false;
  }
  return true;
}

std::optional<WriteOptions> fromJson(const nlohmann::json& j) {
  if (!j.is_object()) return std::nullopt;
  WriteOptions o;
  for (auto [name, field] : {std::pair{"append", &o.append}, std::pair{"create", &o.create},
                             std::pair{"createNew", &o.createNew}}) {
    if (!j.contains(name) || j[name].is_null()) continue;
    if (!j[name].is_boolean()) return std::nullopt;
    *field = j[name].get<bool>();
  }
  if (j.contains("mode") && !j["mode"].is_null()) {
    if (!j["mode"].is_number_unsigned()) return std::nullopt;
    o.mode = j["mode"].get<unsigned>();
  }
  if (j.contains("baseDir") && !j["baseDir"].is_null()) {
    if (!j["baseDir"].is_number_integer()) return std::nullopt;
    o.baseDir = j["baseDir"].get<int>();
  }
  return o;
}

}  // namespace

WriteOptions parseWriteOptions(std::optional<std::string_view> header) {
  if (!header || !isTabOrPrintableAscii(*header)) return {};
  const auto j = nlohmann::json::parse(*header, nullptr, false);
  if (j.is_discarded()) return {};
  return fromJson(j).value_or(WriteOptions{});
}

}  // namespace sorvia
