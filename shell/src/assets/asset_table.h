#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sorvia::assets {

struct AssetEntry {
  std::string_view path;  // "/" + the file's path inside the built page
  const unsigned char* data;
  std::size_t size;
  std::size_t rawSize;  // uncompressed size, checked when the entry is decompressed
};

enum class HashKind { Script, Style };

struct HashSource {
  HashKind kind;
  std::string_view text;  // "'sha256-" + Base64 digest + "'"
};

struct PageHashes {
  std::string_view path;
  std::span<const HashSource> sources;
};

// The compiled-in table as the build generates it; entries are sorted by path.
struct AssetTableDescriptor {
  std::span<const AssetEntry> assets;
  std::span<const HashSource> globalHashes;
  std::span<const PageHashes> pageHashes;
};

// The embedded page (generated from dist/ at build time).
const AssetTableDescriptor& embeddedAssets();

class AssetTable {
 public:
  explicit AssetTable(const AssetTableDescriptor& descriptor) : d_(descriptor) {}

  bool contains(std::string_view path) const { return find(path) != nullptr; }
  // The decompressed bytes of the entry, or nullopt when the path is not in the table or its stream is
  // damaged.
  std::optional<std::string> lookup(std::string_view path) const;
  // The global sources followed by the page's own for an HTML path.
  std::vector<HashSource> hashSources(std::string_view htmlPath) const;
  // The table's setup step: nothing to prepare for an embedded table.
  void setup() const {}
  const AssetTableDescriptor& descriptor() const { return d_; }

 private:
  const AssetEntry* find(std::string_view path) const;
  const AssetTableDescriptor& d_;
};

}  // namespace sorvia::assets
