/*
 * Adds per-answer nonces and hash sources to the configured policy. The policy is split into
 * directives, each nonce placeholder in the HTML is replaced by a fresh number, and the nonces
 * with the matching hashes are added to "script-src" or "style-src" before the policy is rendered
 * again.
 */
#include "csp.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace sorvia::assets {

namespace {

struct Directive {
  std::string name;
  std::vector<std::string> sources;
};

// Segments split on ';' and words on whitespace: "a b; c" gives {a: [b]} and {c: []}. Empty
// segments are dropped, and repeated names stay as separate entries.
std::vector<Directive> parse(std::string_view policy) {
  std::vector<Directive> out;
  std::size_t start = 0;
  while (start <= policy.size()) {
    const auto end = std::min(policy.find(';', start), policy.size());
    std::istringstream words{std::string(policy.substr(start, end - start))};
    Directive d;
    if (words >> d.name) {
      for (std::string w; words >> w;) d.sources.push_back(w);
      out.push_back(std::move(d));
    }
    start = end + 1;
  }
  return out;
}

std::vector<std::string> replaceNonces(std::string& html, std::string_view placeholder,
                                       const std::function<std::uint64_t()>& nextNonce) {
  std::vector<std::string> nonces;
  // The search resumes after the inserted nonce, so a decimal nonce can never be matched again.
  for (auto pos = html.find(placeholder); pos != std::string::npos; pos = html.find(placeholder, pos)) {
    nonces.push_back(std::to_string(nextNonce()));
    html.replace(pos, placeholder.size(), nonces.back());
    pos += nonces.back().size();
  }
  return nonces;
}

void extend(std::vector<Directive>& policy, std::string_view name, const std::vector<std::string>& nonces,
            std::span<const HashSource> hashes, HashKind kind) {
  std::vector<std::string> hashTexts;
  for (const auto& h : hashes) {
    if (h.kind == kind) hashTexts.emplace_back(h.text);
  }
  // A directive is created or changed only when there is something to add.
  if (nonces.empty() && hashTexts.empty()) return;
  // Only the first directive with this name is extended; a missing one is appended at the end.
  auto it = std::find_if(policy.begin(), policy.end(), [&](const Directive& d) { return d.name == name; });
  if (it == policy.end()) {
    policy.push_back({std::string(name), {}});
    it = policy.end() - 1;
  }
  auto& src = it->sources;
  if (std::find(src.begin(), src.end(), "'self'") == src.end()) src.emplace_back("'self'");
  for (const auto& n : nonces) src.push_back("'nonce-" + n + "'");
  src.insert(src.end(), hashTexts.begin(), hashTexts.end());
}

}  // namespace

std::string completePolicy(std::string_view configured, std::string& html, std::span<const HashSource> hashes,
                           const std::function<std::uint64_t()>& nextNonce) {
  auto policy = parse(configured);
  // Script placeholders draw their nonces before style ones. With "script-src 'self'" and one
  // script placeholder whose nonce is 42, this gives "script-src 'self' 'nonce-42'".
  extend(policy, "script-src", replaceNonces(html, kScriptNoncePlaceholder, nextNonce), hashes,
         HashKind::Script);
  extend(policy, "style-src", replaceNonces(html, kStyleNoncePlaceholder, nextNonce), hashes,
         HashKind::Style);
  std::string out;
  for (const auto& d : policy) {
    if (!out.empty()) out += "; ";
    out += d.name;
    for (const auto& s : d.sources) out += " " + s;
  }
  return out;
}

}  // namespace sorvia::assets
