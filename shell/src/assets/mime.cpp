/*
 * Chooses a response MIME type. The content is sniffed first against fixed byte signatures and the
 * HTML patterns of the WHATWG sniffing rules; when nothing matches, the type comes from a table
 * keyed by the path's extension.
 */
#include "mime.h"

#include <array>
#include <cctype>
#include <utility>

namespace sorvia::assets {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Only `s` is upper-cased, so every prefix passed in must already be upper case, as all the
// patterns are.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

// The HTML patterns of the WHATWG sniffing rules: each must be followed by a tag-terminating byte.
bool looksLikeHtml(std::string_view bytes) {
  // Leading whitespace is skipped before the patterns are tried.
  std::size_t i = 0;
  while (i < bytes.size() &&
         (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\n' || bytes[i] == '\f' || bytes[i] == '\r'))
    ++i;
  const std::string_view rest = bytes.substr(i);
  static constexpr std::array<std::string_view, 17> kPatterns = {
      "<!DOCTYPE HTML", "<HTML",  "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV", "<FONT", "<TABLE", "<A",
      "<STYLE",         "<TITLE", "<B",    "<BODY",   "<BR",     "<P",  "<!--"};
  for (std::string_view p : kPatterns) {
    if (!startsWithNoCase(rest, p)) continue;
    if (p == "<!--") return true;
    // "<br>" fails "<B" because 'r' follows it, then matches "<BR" followed by '>'. A pattern that
    // ends the bytes never matches.
    if (rest.size() > p.size() && (rest[p.size()] == ' ' || rest[p.size()] == '>')) return true;
  }
  return false;
}

std::string_view sniff(std::string_view b) {
  using namespace std::string_view_literals;
  static const std::array<std::pair<std::string_view, std::string_view>, 10> kSignatures = {{
      {"\x89PNG\r\n\x1a\n"sv, "image/png"},
      {"\xff\xd8\xff"sv, "image/jpeg"},
      {"GIF87a"sv, "image/gif"},
      {"GIF89a"sv, "image/gif"},
      {"%PDF-"sv, "application/pdf"},
      {"PK\x03\x04"sv, "application/zip"},
      {"wOFF"sv, "font/woff"},
      {"wOF2"sv, "font/woff2"},
      {"<?xml"sv, "text/xml"},
      {"#!"sv, "application/x-sh"},
  }};
  // Signatures are tried in table order, and the first prefix that matches wins.
  for (const auto& [sig, type] : kSignatures) {
    if (startsWith(b, sig)) return type;
  }
  // WebP needs 12 bytes: "RIFF", four size bytes, then "WEBP".
  if (b.size() >= 12 && startsWith(b, "RIFF") && b.substr(8, 4) == "WEBP") return "image/webp";
  if (looksLikeHtml(b)) return "text/html";
  // An empty view means nothing was recognised.
  return {};
}

}  // namespace

std::string_view mimeType(std::string_view path, std::string_view bytes) {
  const bool svg = path.size() >= 4 && path.substr(path.size() - 4) == ".svg";
  // SVG text may begin with "<?xml" and would sniff as "text/xml", so its type comes from the
  // extension.
  if (!svg) {
    if (auto sniffed = sniff(bytes); !sniffed.empty() && sniffed != "text/plain") return sniffed;
  }
  const auto dot = path.rfind('.');
  // A path with no dot at all falls back to a byte stream.
  if (dot == std::string_view::npos) return "application/octet-stream";
  const std::string_view ext = path.substr(dot + 1);
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kTypes = {{
      {"css", "text/css"},
      {"less", "text/css"},
      {"sass", "text/css"},
      {"styl", "text/css"},
      {"csv", "text/csv"},
      {"html", "text/html"},
      {"ico", "image/vnd.microsoft.icon"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"json", "application/json"},
      {"jsonld", "application/ld+json"},
      {"mp4", "video/mp4"},
      {"bin", "application/octet-stream"},
      {"rtf", "application/rtf"},
      {"svg", "image/svg+xml"},
      {"txt", "text/plain"},
      {"htm", "text/html"},
  }};
  // Extensions are compared exactly, so "CSS" misses. A PNG at "/logo" sniffs as "image/png", and
  // plain text at "/app.js" gives "text/javascript".
  for (const auto& [e, type] : kTypes) {
    if (e == ext) return type;
  }
  // Any extension not in the table is answered as HTML.
  return "text/html";
}

}  // namespace sorvia::assets
