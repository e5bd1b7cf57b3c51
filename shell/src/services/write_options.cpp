/*
 * Parses the write-options header into `WriteOptions`. It falls back to all defaults when the
 * header is missing, holds anything but tabs and printable ASCII, is not JSON, or has any field of
 * the wrong type.
 */
#include "write_options.h"

#include <nlohmann/json.hpp>

#include "bridge/arguments.h"

namespace sorvia {

namespace {

bool isTabOrPrintableAscii(std::string_view s) {
  for (unsigned char c : s) {
    if (c != '\t' && (c < 0x20 || c > 0x7e)) return false;
  }
  return true;
}

// A null field counts as absent, so {"mode": null} leaves mode unset instead of rejecting the
// header.
bool present(const nlohmann::json& j, const char* name) { return j.contains(name) && !j[name].is_null(); }

// Unlike the dialog options, one field of the wrong type makes the whole header unusable.
std::optional<WriteOptions> fromJson(const nlohmann::json& j) {
  using bridge::argument;
  if (!j.is_object()) return std::nullopt;
  WriteOptions o;
  for (auto [name, field] : {std::pair{"append", &o.append}, std::pair{"create", &o.create},
                             std::pair{"createNew", &o.createNew}}) {
    const auto value = argument<bool>(j, name);
    // For {"append": "yes"} the value is missing but the field is present, so the whole header is
    // ignored and append stays at its default.
    if (!value && present(j, name)) return std::nullopt;
    if (value) *field = *value;
  }
  o.mode = argument<unsigned>(j, "mode");
  if (!o.mode && present(j, "mode")) return std::nullopt;
  o.baseDir = argument<int>(j, "baseDir");
  if (!o.baseDir && present(j, "baseDir")) return std::nullopt;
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
