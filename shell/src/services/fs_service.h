#pragma once

#include <sys/types.h>

#include <iostream>

#include "bridge/call.h"
#include "bridge/file_scope.h"

namespace sorvia {

// "plugin:fs|read_file" and "plugin:fs|read_text_file": one behaviour, the whole file as raw bytes.
bridge::Reply readFileCommand(const FileScope& scope, const bridge::Call& call);
// "plugin:fs|write_file" and "plugin:fs|write_text_file": raw body, headers "path" and "options".
bridge::Reply writeFileCommand(const FileScope& scope, const bridge::Call& call);

// Replaces the file through a temporary sibling in its folder, so that a failed write leaves the old content
// whole; a file made anew gets `newMode` (less the umask the program started with), an existing one keeps
// its mode.
bridge::Reply replaceFileAtomically(const std::string& path, const bridge::Blob& data, bool create,
                                    mode_t newMode = 0666);

class FsService : public bridge::Service {
 public:
  FsService(const FileScope& scope, bridge::Executor executor, std::ostream& log = std::cerr)
      : scope_(scope), executor_(std::move(executor)), log_(log) {}
  std::string_view name() const override { return "fs"; }
  bool handle(std::string_view command, const bridge::Call& call, const bridge::Respond& respond) override;

 private:
  const FileScope& scope_;
  bridge::Executor executor_;
  std::ostream& log_;
};

}  // namespace sorvia
