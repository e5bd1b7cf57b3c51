#pragma once

#include <cstddef>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/call.h"
#include "picture_store.h"

namespace sorvia {

// The history snapshots of every map, one list per map in a folder whose place the shell alone decides: the
// page names a document, never a path. A list is the page's text; this side only stores it.
//   "plugin:history|read" {"docId"}: the list's bytes, or null when none is kept;
//   "plugin:history|write" raw body, header "docId" (percent-encoded): replaces the list (atomically, D10);
//   "plugin:history|remove" {"docId"}: removes the list, if there is one.
bridge::Reply readHistoryList(const std::string& folder, const bridge::Call& call);
bridge::Reply writeHistoryList(const std::string& folder, const bridge::Call& call);
bridge::Reply removeHistoryList(const std::string& folder, const bridge::Call& call);

// The file name of a document's list: the id's bytes in hex, so no id can name another folder or file.
// Null for an id that is empty, longer than `kMaxHistoryIdBytes` or not UTF-8.
std::optional<std::string> historyFileName(std::string_view docId);

inline constexpr std::size_t kMaxHistoryIdBytes = 120;
// Bounds what one call may leave on disk.
inline constexpr std::size_t kMaxHistoryListBytes = std::size_t{1} << 30;

class HistoryService : public bridge::Service {
 public:
  // `ordered` must run its jobs one after another in the order given, so the lists reach the disk in the
  // order the page wrote them. `pictures`, when given, learns what each list refers to.
  HistoryService(std::string folder, bridge::Executor ordered, std::ostream& log = std::cerr,
                 std::shared_ptr<PictureStore> pictures = nullptr)
      : folder_(std::move(folder)), ordered_(std::move(ordered)), log_(log), pictures_(std::move(pictures)) {}
  std::string_view name() const override { return "history"; }
  bool handle(std::string_view command, const bridge::Call& call, const bridge::Respond& respond) override;

 private:
  std::string folder_;
  bridge::Executor ordered_;
  std::ostream& log_;
  std::shared_ptr<PictureStore> pictures_;
};

}  // namespace sorvia
