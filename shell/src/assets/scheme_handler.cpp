/*
 * Answers the page scheme's requests from the asset table. pathOfAddress takes the path from an
 * address on the page origin, resolvePath maps it to a table key with fallbacks to the page
 * document, and answer fills the status, type and headers. HTML answers get a completed content
 * policy with fresh nonces.
 */
#include "scheme_handler.h"

#include <glib.h>

#include "csp.h"
#include "mime.h"
#include "services/percent.h"

namespace sorvia::assets {

namespace {

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string decodeUtf8Lossy(std::string_view bytes) {
  // GLib's g_utf8_make_valid replaces invalid sequences, so the nonce search works on valid text.
  gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
  std::string out(valid);
  g_free(valid);
  return out;
}

}  // namespace

std::string pathOfAddress(std::string_view address, std::string_view origin) {
  address = address.substr(0, address.find_first_of("?#"));
  if (address.substr(0, origin.size()) != origin) return {};
  const std::string_view rest = address.substr(origin.size());
  // "sorvia://app.localhostevil/..." shares the prefix but is another host.
  if (!rest.empty() && rest.front() != '/') return {};
  return std::string(rest);
}

std::variant<Resolved, std::string> resolvePath(const AssetTable& table, std::string_view rawPath) {
  std::string_view trimmed = rawPath;
  // Only one trailing slash is removed before percent-decoding.
  if (!trimmed.empty() && trimmed.back() == '/') trimmed.remove_suffix(1);
  std::string path = percentDecode(trimmed);
  // A decoded path that cannot name a file of the table is simply a miss.
  const bool usable = isValidUtf8(path) && path.find('\0') == std::string::npos;
  if (!path.empty() && path.front() == '/') path.erase(0, 1);
  if (path.empty()) path = "index.html";
  if (usable) {
    // For "docs" the keys tried are "/docs", "/docs.html" and "/docs/index.html"; a path that is
    // not usable skips straight to the fallback below.
    for (const std::string& candidate : {path, path + ".html", path + "/index.html"}) {
      if (table.contains("/" + candidate)) return Resolved{"/" + candidate, path};
    }
  }
  // requestPath keeps the requested path even here, so the MIME type is judged on the fallback
  // document's bytes.
  if (table.contains("/index.html")) return Resolved{"/index.html", path};
  return std::string("asset not found: ") + path;
}

SchemeAnswer SchemeHandler::answer(std::string_view address) const {
  SchemeAnswer a;
  // Every answer, errors included, carries the origin header.
  a.headers.emplace_back("Access-Control-Allow-Origin", origin_);
  const auto resolved = resolvePath(table_, pathOfAddress(address, origin_));
  std::optional<std::string> bytes;
  if (const auto* r = std::get_if<Resolved>(&resolved)) bytes = table_.lookup(r->key);
  if (!bytes) {
    // Both a missing asset and a damaged stream give status 500 with a text body.
    a.status = 500;
    a.contentType = "text/plain";
    a.body = std::holds_alternative<std::string>(resolved)
                 ? std::get<std::string>(resolved)
                 : "asset is damaged: " + std::get<Resolved>(resolved).key;
    return a;
  }
  const auto& r = std::get<Resolved>(resolved);
  // The type is taken from the stored bytes, before any nonce is replaced.
  a.contentType = std::string(mimeType(r.requestPath, *bytes));
  // Only keys ending in ".html" get the policy header, and only when a policy is configured; their
  // body becomes the lossy-decoded text with nonces in place.
  if (endsWith(r.key, ".html") && !policy_.empty()) {
    std::string html = decodeUtf8Lossy(*bytes);
    const auto hashes = table_.hashSources(r.key);
    a.headers.emplace_back("Content-Security-Policy", completePolicy(policy_, html, hashes, nonce_));
    a.body = std::move(html);
  } else {
    a.body = std::move(*bytes);
  }
  return a;
}

}  // namespace sorvia::assets
