#pragma once

#include <cstddef>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/call.h"

namespace sorvia {

// The pictures of the crash copy and the history, each kept once in a folder of the data folder under the
// SHA-256 of its bytes, which this side computes: the page hands over bytes and gets the name back, and a
// name the page gives is only ever read after it is checked to be one. A record or a list names the
// pictures it holds in a "pictures" field, rows of {"sha256"}; a picture no record or list names goes.
class PictureStore {
 public:
  explicit PictureStore(std::string folder) : folder_(std::move(folder)) {}

  // Keeps the bytes once, mode 0600 in a folder 0700, written atomically; the reply is {"sha256"}.
  bridge::Reply put(const bridge::Blob& bytes);
  // The bytes of a kept picture; an error for a name that is not a SHA-256 in lowercase hex.
  bridge::Reply read(std::string_view sha256);

  // What `file`, a record or a list just written, now refers to; `forget` when it is gone.
  void refer(const std::string& file, std::string_view text);
  void forget(const std::string& file);
  // `refer` (or `forget`, with no text) and then `collect`, after a write or a removal of `file`.
  void update(const std::string& file, const bridge::Blob* written);
  // Reads what every file given refers to; nothing is collected before.
  void scan(const std::vector<std::string>& files);
  // Removes the pictures no file refers to, but not one put or read since this store was made: the page
  // may hold it as kept and name it in its next record. Returns how many went.
  std::size_t collect();

  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  std::mutex m_;
  std::map<std::string, std::set<std::string>> refs_;
  std::set<std::string> inUse_;
  bool scanned_ = false;
};

// The SHA-256 of `bytes` in lowercase hex.
std::string sha256Hex(const bridge::Bytes& bytes);
// True for 64 lowercase hex digits: the only names a picture has.
bool isPictureName(std::string_view name);
// The picture names a record or a list holds in its "pictures" fields, wherever they are: a field of that
// name elsewhere keeps a picture longer, and never loses one.
std::set<std::string> pictureRefs(std::string_view text);

// Bounds one picture.
inline constexpr std::size_t kMaxPictureBytes = std::size_t{256} << 20;

// "plugin:pictures|put" raw body: {"sha256"}; "plugin:pictures|read" {"sha256"}: the bytes.
class PictureService : public bridge::Service {
 public:
  // `ordered` is the record's and the lists' worker: a picture is on disk before a record that names it.
  PictureService(std::shared_ptr<PictureStore> store, bridge::Executor ordered, std::ostream& log = std::cerr)
      : store_(std::move(store)), ordered_(std::move(ordered)), log_(log) {}
  std::string_view name() const override { return "pictures"; }
  bool handle(std::string_view command, const bridge::Call& call, const bridge::Respond& respond) override;

 private:
  std::shared_ptr<PictureStore> store_;
  bridge::Executor ordered_;
  std::ostream& log_;
};

}  // namespace sorvia
