/*
 * Serves the embedded page files from a generated table, decompressing Brotli entries on demand.
 * find binary-searches the entries by path, lookup decompresses one, and hashSources collects the
 * hash sources for one HTML document.
 */
#include "asset_table.h"

#include <brotli/decode.h>

#include <algorithm>

namespace sorvia::assets {

const AssetEntry* AssetTable::find(std::string_view path) const {
  // lower_bound needs the entries sorted by path, as the build emits them.
  const auto it = std::lower_bound(d_.assets.begin(), d_.assets.end(), path,
                                   [](const AssetEntry& e, std::string_view p) { return e.path < p; });
  return it != d_.assets.end() && it->path == path ? &*it : nullptr;
}

std::optional<std::string> AssetTable::lookup(std::string_view path) const {
  const AssetEntry* e = find(path);
  if (!e) return std::nullopt;
  // The buffer is sized from the recorded size, and the decoder writes no more than that.
  std::string out(e->rawSize, '\0');
  std::size_t outSize = out.size();
  const auto result =
      BrotliDecoderDecompress(e->size, e->data, &outSize, reinterpret_cast<uint8_t*>(out.data()));
  // A stream that fails or decodes to another size is treated as damaged.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || outSize != e->rawSize) return std::nullopt;
  return out;
}

std::vector<HashSource> AssetTable::hashSources(std::string_view htmlPath) const {
  std::vector<HashSource> out(d_.globalHashes.begin(), d_.globalHashes.end());
  // Every page entry with this path is appended, after the global sources.
  for (const auto& page : d_.pageHashes) {
    if (page.path == htmlPath) out.insert(out.end(), page.sources.begin(), page.sources.end());
  }
  return out;
}

}  // namespace sorvia::assets
