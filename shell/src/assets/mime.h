#pragma once

#include <string_view>

namespace sorvia::assets {

// The MIME type of an answer: a recognised signature of the bytes first (never for ".svg"), else the
// extension of the requested path.
std::string_view mimeType(std::string_view path, std::string_view bytes);

}  // namespace sorvia::assets
