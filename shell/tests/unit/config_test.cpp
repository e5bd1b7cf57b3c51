/*
 * Checks the built-in configuration: the fixed content security policy string, the product and
 * window settings from buildConfiguration, the SemVer parser and the raw window icon.
 */
#include <gtest/gtest.h>

#include "product.h"

namespace sorvia::config {

TEST(Configuration, PolicyIsTheConfiguredStringByteForByte) {
  EXPECT_EQ(kContentSecurityPolicy.size(), 129u);
  EXPECT_EQ(kContentSecurityPolicy,
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; connect-src 'self' "
            "https://*; img-src 'self' data: blob:");
}

TEST(Configuration, ProductAndWindow) {
  const auto built = buildConfiguration();
  // buildConfiguration yields either a configuration or error text, and the text is printed if the
  // build failed.
  ASSERT_TRUE(built.configuration.has_value()) << built.error;
  const auto& c = *built.configuration;
  EXPECT_EQ(c.product.name, "Sorvia");
  EXPECT_EQ(c.product.version, (SemVer{0, 1, 3}));
  EXPECT_EQ(c.product.description, "Sorvia \xC2\xB7 \xE6\x80\x9D\xE7\xBB\xB4\xE5\xAF\xBC\xE5\x9B\xBE");
  EXPECT_EQ(c.product.packageName, "qv-plan");
  EXPECT_EQ(c.identifier, "com.qvplan.app");
  ASSERT_EQ(c.windows.size(), 1u);
  const auto& w = c.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.title, "Sorvia");
  EXPECT_EQ(std::pair(w.width, w.height), std::pair(1280, 800));
  EXPECT_EQ(std::pair(w.minWidth, w.minHeight), std::pair(800, 600));
  EXPECT_TRUE(w.center && w.resizable && w.decorations && w.visible && w.focus);
  EXPECT_FALSE(w.zoomHotkeys || w.devtools);
}

TEST(Configuration, SemVerParsing) {
  // A version must be exactly three dot-separated runs of digits. Leading zeros, signs, empty
  // parts and letters are all rejected.
  const std::vector<std::pair<std::string_view, std::optional<SemVer>>> cases = {
      {"0.1.3", SemVer{0, 1, 3}}, {"10.20.30", SemVer{10, 20, 30}}, {"1.2", std::nullopt},
      {"1.2.3.4", std::nullopt},  {"01.2.3", std::nullopt},         {"1.-2.3", std::nullopt},
      {"", std::nullopt},         {"1..3", std::nullopt},           {"a.b.c", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseSemVer(text), expected) << text;
}

TEST(Configuration, WindowIconIsOpaque32x32Rgba) {
  const auto& icon = windowIcon();
  // 32 by 32 pixels at 4 bytes each gives 4096 bytes. Starting at index 3 and stepping by 4 visits
  // each pixel's alpha byte, and every one must be 0xff.
  EXPECT_EQ(icon.size(), 4096u);
  for (std::size_t i = 3; i < icon.size(); i += 4) ASSERT_EQ(icon[i], 0xff) << i;
}

}  // namespace sorvia::config
