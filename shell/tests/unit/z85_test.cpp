/*
 * Tests Z85 encoding and decoding and the invoke keys built on it. Every four bytes become five
 * characters from an 85-character alphabet.
 */
#include "random/z85.h"

#include <gtest/gtest.h>

#include <set>

#include "random/random_source.h"

namespace sorvia {

TEST(Z85, EncodesTheRfcVector) {
  // Two groups of four bytes give ten characters.
  const std::uint8_t bytes[] = {0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  EXPECT_EQ(z85Encode(bytes), "HelloWorld");
  EXPECT_EQ(z85Decode("HelloWorld"), std::vector<std::uint8_t>(std::begin(bytes), std::end(bytes)));
}

// Encoding three bytes throws. Four characters are not a whole group, and five characters
// containing '"' use a character outside the alphabet, so both decodes give no value.
TEST(Z85, RejectsLengthsThatAreNotWholeGroups) {
  const std::uint8_t three[] = {1, 2, 3};
  EXPECT_THROW(z85Encode(three), std::invalid_argument);
  EXPECT_FALSE(z85Decode("abcd").has_value());
  EXPECT_FALSE(z85Decode("abc\"d").has_value());
}

TEST(InvokeKey, IsTwentyAlphabetCharactersAndFreshEachTime) {
  const std::string alphabet =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
  std::set<std::string> keys;
  // A 20-character key decodes to 20 / 5 × 4 = 16 bytes. All fifty keys must be distinct.
  for (int i = 0; i < 50; ++i) {
    const auto key = newInvokeKey();
    ASSERT_EQ(key.size(), 20u);
    EXPECT_EQ(key.find_first_not_of(alphabet), std::string::npos) << key;
    EXPECT_EQ(z85Decode(key)->size(), 16u);
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), 50u);
}

}  // namespace sorvia
