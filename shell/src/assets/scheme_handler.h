#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "asset_table.h"

namespace sorvia::assets {

inline constexpr std::string_view kScheme = "sorvia";
inline constexpr std::string_view kAppOrigin = "sorvia://app.localhost";

struct SchemeAnswer {
  int status = 200;
  std::string contentType;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

struct Resolved {
  std::string key;          // the table key that was found
  std::string requestPath;  // the path after the leading "/" was removed ("index.html" for the empty path)
};

// Turns a request path into a table key, falling back to the page document; an error text when even that
// is missing.
std::variant<Resolved, std::string> resolvePath(const AssetTable& table, std::string_view path);

// The path part of a full address on the page origin ("" for another origin), without query and fragment.
std::string pathOfAddress(std::string_view address, std::string_view origin);

class SchemeHandler {
 public:
  SchemeHandler(const AssetTable& table, std::string_view policy, std::string_view origin,
                std::function<std::uint64_t()> nonceSource)
      : table_(table), policy_(policy), origin_(origin), nonce_(std::move(nonceSource)) {}

  SchemeAnswer answer(std::string_view address) const;

 private:
  const AssetTable& table_;
  std::string policy_;
  std::string origin_;
  std::function<std::uint64_t()> nonce_;
};

}  // namespace sorvia::assets
