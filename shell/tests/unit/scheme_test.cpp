/*
 * Tests the custom-scheme path from the embedded asset table to the answers the handler gives. The
 * table is checked first: its paths, its script hashes, and that each Brotli entry inflates to
 * exactly its raw size. The handler is then checked on many request addresses. Unknown or odd
 * paths and addresses from other origins fall back to the page document, and only HTML answers
 * carry a Content-Security-Policy. A table with no page document answers 500. mimeType must sniff
 * content before it trusts the extension.
 */
#include <brotli/decode.h>
#include <gtest/gtest.h>

#include "assets/asset_table.h"
#include "assets/mime.h"
#include "assets/scheme_handler.h"
#include "product.h"

namespace sorvia::assets {

namespace {

// The exact bytes that /index.html inflates to. Bodies are compared with it byte for byte, so it
// must change whenever the fixture page does.
const std::string kFixtureHtml =
    "<!doctype html>\n<html><head><meta charset=\"UTF-8\"><title>Fixture</title>\n"
    "<script type=\"module\" src=\"/assets/main-A1.js\"></script>\n"
    "<link rel=\"stylesheet\" href=\"/assets/style-B2.css\"></head>\n"
    "<body><div id=\"root\"></div></body></html>\n";

// Digests of the fixture scripts, computed outside the shell.
const std::string kLibHash = "'sha256-pJzUyWqlz5kqhx4OI0MrLiucp7Bf2BOKMnDe+Dd1dTQ='";
// These are quoted policy source expressions. Each one is 53 characters: the opening quote and
// "sha256-" make 8, the 44 base64 characters bring it to 52, and the closing quote makes 53. The
// length check in the table test depends on this.
const std::string kMainHash = "'sha256-GhBMlfM7l8vHG7dx/XT+p+E3qzITTYKlJy9hKU6wnVw='";

std::string header(const SchemeAnswer& a, const std::string& name) {
  for (const auto& [n, v] : a.headers) {
    if (n == name) return v;
  }
  return "<none>";
}

struct SchemeTest : ::testing::Test {
  AssetTable table{embeddedAssets()};
  SchemeHandler handler{table, config::kContentSecurityPolicy, kAppOrigin, [] { return 7u; }};
  // Prefixes kAppOrigin, so every path given to get is asked for from the app's own origin.
  SchemeAnswer get(const std::string& path) { return handler.answer(std::string(kAppOrigin) + path); }
};

}  // namespace

TEST_F(SchemeTest, TableFollowsThePageFolder) {
  std::vector<std::string> paths;
  for (const auto& e : table.descriptor().assets) paths.emplace_back(e.path);
  // Paths come out in byte order, so "/assets/..." sorts before "/docs/..." and "/index.html"
  // sorts before "/settings.html".
  EXPECT_EQ(paths,
            (std::vector<std::string>{"/assets/lib-C3.js", "/assets/main-A1.js", "/assets/style-B2.css",
                                      "/docs/index.html", "/favicon.svg", "/index.html", "/settings.html"}));
  // Script sources in path order, no style sources, and an empty own list for the page document.
  std::vector<std::string> hashes;
  // For the page document this gives only script sources, lib before main, and nothing for the
  // stylesheet.
  for (const auto& h : table.hashSources("/index.html")) {
    EXPECT_EQ(h.kind, HashKind::Script);
    EXPECT_EQ(h.text.size(), 53u);
    hashes.emplace_back(h.text);
  }
  EXPECT_EQ(hashes, (std::vector<std::string>{kLibHash, kMainHash}));
}

TEST_F(SchemeTest, EveryEntryIsABrotliStreamOfItsFile) {
  for (const auto& e : table.descriptor().assets) {
    // The output buffer is sized to rawSize. The decoder fails if the stream would overflow it,
    // and it sets size to the bytes it wrote, so success plus an equal size proves the exact
    // length.
    std::string out(e.rawSize, '\0');
    std::size_t size = out.size();
    ASSERT_EQ(BrotliDecoderDecompress(e.size, e.data, &size, reinterpret_cast<uint8_t*>(out.data())),
              BROTLI_DECODER_RESULT_SUCCESS)
        << e.path;
    EXPECT_EQ(size, e.rawSize);
  }
  // lookup returns the inflated text, or an empty optional for a path that is not in the table.
  EXPECT_EQ(table.lookup("/index.html"), kFixtureHtml);
  EXPECT_FALSE(table.lookup("/nope").has_value());
}

TEST_F(SchemeTest, PathsThatGiveThePageDocument) {
  // Each of these falls back to the page document with 200: the root, an empty path, a
  // percent-encoded "i", a bare folder, unknown paths, a query and fragment, an invalid %FF byte
  // and an encoded NUL.
  for (const std::string path : {"/", "", "/index.html", "/%69ndex.html", "/assets/", "/settings/x",
                                 "/missing/picture.png", "/index.html?v=2#top", "/%FF", "/a%00b"}) {
    const auto a = get(path);
    EXPECT_EQ(a.status, 200) << path;
    EXPECT_EQ(a.contentType, "text/html") << path;
    EXPECT_EQ(a.body, kFixtureHtml) << path;
    EXPECT_NE(header(a, "Content-Security-Policy"), "<none>") << path;
    EXPECT_EQ(header(a, "Access-Control-Allow-Origin"), kAppOrigin) << path;
  }
}

TEST_F(SchemeTest, ResolutionOrderAndTypes) {
  struct Case {
    std::string path, contentType, bodyStart;
    bool policy;
  };
  // Query and fragment are dropped. "/settings" finds settings.html, and both "/docs" and "/docs/"
  // find docs/index.html. Only the HTML cases carry a policy.
  const std::vector<Case> cases = {
      {"/assets/main-A1.js?v=2#top", "text/javascript", "export const main", false},
      {"/assets/style-B2.css", "text/css", "body {", false},
      {"/favicon.svg", "image/svg+xml", "<svg", false},
      {"/settings", "text/html", "<!doctype html><html><body>settings", true},
      {"/docs", "text/html", "<!doctype html><p>docs", true},
      {"/docs/", "text/html", "<!doctype html><p>docs", true},
  };
  for (const auto& c : cases) {
    const auto a = get(c.path);
    EXPECT_EQ(a.status, 200) << c.path;
    EXPECT_EQ(a.contentType, c.contentType) << c.path;
    // rfind with position 0 can only match at the start, so comparing the result with 0 is a
    // starts-with test.
    EXPECT_EQ(a.body.rfind(c.bodyStart, 0), 0u) << c.path;
    EXPECT_EQ(header(a, "Content-Security-Policy") != "<none>", c.policy) << c.path;
  }
}

// One address has another scheme and host. The other has a host that only begins with the app's
// host name. Neither is served the script it names.
TEST_F(SchemeTest, AnotherOriginGivesThePageDocument) {
  for (const std::string address :
       {"http://evil.example/assets/main-A1.js", "sorvia://app.localhostevil/assets/main-A1.js"}) {
    EXPECT_EQ(handler.answer(address).body, kFixtureHtml) << address;
  }
}

TEST_F(SchemeTest, PolicyOfThePageDocumentListsSelfAndEveryScriptHashOnce) {
  const auto policy = header(get("/"), "Content-Security-Policy");
  // Every script hash appears once, after 'self', in the same lib-then-main order that hashSources
  // gives.
  EXPECT_EQ(
      policy,
      "default-src 'self'; script-src 'self' " + kLibHash + " " + kMainHash +
          "; style-src 'self' 'unsafe-inline'; connect-src 'self' https://*; img-src 'self' data: blob:");
}

TEST(SchemeFailure, TableWithoutPageDocumentAnswers500) {
  // The span has length zero over a one-element array, so the table holds no entries at all.
  static const AssetEntry none[] = {{"/a.js", nullptr, 0, 0}};
  static const AssetTableDescriptor d{std::span<const AssetEntry>(none, 0), {}, {}};
  AssetTable empty(d);
  SchemeHandler h(empty, "default-src 'self'", kAppOrigin, [] { return 1u; });
  const auto a = h.answer("sorvia://app.localhost/x");
  EXPECT_EQ(a.status, 500);
  EXPECT_EQ(a.contentType, "text/plain");
  // The 500 body names the requested path, and the allow-origin header is still set.
  EXPECT_NE(a.body.find("x"), std::string::npos);
  EXPECT_EQ(header(a, "Access-Control-Allow-Origin"), kAppOrigin);
}

TEST(Mime, SignatureFirstThenExtension) {
  struct Case {
    std::string path, bytes, type;
  };
  // Content signatures win over extensions. Leading whitespace and a mixed-case "<HtMl>" make a
  // .js file HTML, and so do "<!--" and "<a " followed by a space, while "<abbr>" does not. A PNG
  // signature overrides .txt, yet .svg stays SVG even with HTML content. An unknown extension
  // gives text/html, while no extension gives octet-stream.
  const std::vector<Case> cases = {
      {"a.css", "body{}", "text/css"},
      {"a.less", "x", "text/css"},
      {"a.csv", "1,2", "text/csv"},
      {"a.ico", "\x01", "image/vnd.microsoft.icon"},
      {"a.mjs", "x", "text/javascript"},
      {"a.json", "{}", "application/json"},
      {"a.jsonld", "{}", "application/ld+json"},
      {"a.mp4", "x", "video/mp4"},
      {"a.bin", "x", "application/octet-stream"},
      {"a.rtf", "x", "application/rtf"},
      {"a.txt", "hello", "text/plain"},
      {"a.weird", "x", "text/html"},
      {"noext", "x", "application/octet-stream"},
      {"a.js", "  \n<HtMl>", "text/html"},
      {"a.js", "<!-- c -->", "text/html"},
      {"a.js", "<a href>", "text/html"},
      {"a.js", "<abbr>", "text/javascript"},
      {"a.txt", "\x89PNG\r\n\x1a\n....", "image/png"},
      {"x.svg", "<?xml version='1.0'?><svg/>", "image/svg+xml"},
      {"x.svg", "<html>", "image/svg+xml"},
  };
  for (const auto& c : cases) EXPECT_EQ(mimeType(c.path, c.bytes), c.type) << c.path << " " << c.bytes;
}

}  // namespace sorvia::assets
