#pragma once

#include <cstddef>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "bridge/call.h"
#include "picture_store.h"

namespace sorvia {

// The crash-recovery record of a map too big for the page's local storage, kept in one file whose place the
// shell alone decides (the page names no path). The record is the page's text; this side only stores it.
//   "plugin:autosave|read": the file's bytes, or null when there is none;
//   "plugin:autosave|write": replaces the file with the raw body (atomically, D10);
//   "plugin:autosave|clear": removes the file, if there is one.
bridge::Reply readAutosaveCopy(const std::string& file);
bridge::Reply writeAutosaveCopy(const std::string& file, const bridge::Call& call);
bridge::Reply clearAutosaveCopy(const std::string& file);

// A failed write's text begins so, the system's cause after it.
inline constexpr std::string_view kCrashCopyNotWritten = "the crash copy could not be written: ";
// The cause given for a full disk or an exhausted quota, which the page tells in the user's language.
inline constexpr std::string_view kDiskFull = "the disk is full";

// Bounds what one call may leave on disk.
inline constexpr std::size_t kMaxAutosaveCopyBytes = std::size_t{1} << 30;

class AutosaveService : public bridge::Service {
 public:
  // `ordered` must run its jobs one after another in the order given: a write and the clear after it
  // then reach the disk in that order. `pictures`, when given, learns what each record refers to.
  AutosaveService(std::string file, bridge::Executor ordered, std::ostream& log = std::cerr,
                  std::shared_ptr<PictureStore> pictures = nullptr)
      : file_(std::move(file)), ordered_(std::move(ordered)), log_(log), pictures_(std::move(pictures)) {}
  std::string_view name() const override { return "autosave"; }
  bool handle(std::string_view command, const bridge::Call& call, const bridge::Respond& respond) override;

 private:
  std::string file_;
  bridge::Executor ordered_;
  std::ostream& log_;
  std::shared_ptr<PictureStore> pictures_;
};

}  // namespace sorvia
