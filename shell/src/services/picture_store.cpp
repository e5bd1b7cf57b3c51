/*
 * Keeps pictures on disk under the SHA-256 hex of their bytes and removes those that no saved file
 * refers to. `put` and `read` go through the file system and mark a name as in use. `refer`,
 * `forget` and `scan` keep a map from each record or list path to the picture names found in its
 * "pictures" fields. `collect` deletes every picture file outside the union of those sets and the
 * in-use names, and does nothing until `scan` has finished once. The mutex guards only the map,
 * the in-use set and the scanned flag; file I/O runs outside it.
 */
#include "picture_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "bridge/settle.h"
#include "fs_service.h"

namespace sorvia {

using bridge::Blob;
using bridge::Call;
using bridge::Reply;

namespace {

std::string failure(std::string_view what, int err) { return std::string(what) + ": " + std::strerror(err); }

// Reads one "pictures" array: the "sha256" of each of its rows.
class RowsReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit RowsReader(std::set<std::string>& refs) : refs_(refs) {}

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool string(string_t& value) override {
    // Parsing starts at the array's "[", so depth 1 is the array and depth 2 a row object. Only a
    // string whose last key was "sha256", lying directly in a row, counts; deeper strings and
    // strings directly in the array are ignored.
    if (depth_ == 2 && key_ == "sha256" && isPictureName(value)) refs_.insert(value);
    return true;
  }
  bool key(string_t& value) override {
    key_ = value;
    return true;
  }
  bool start_object(std::size_t) override {
    ++depth_;
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    ++depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    return true;
  }
  // Stops the parse; names inserted before the error stay in the set.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  std::set<std::string>& refs_;
  int depth_ = 0;
  std::string key_;
};

}  // namespace

std::string sha256Hex(const bridge::Bytes& bytes) {
  gchar* hex = g_compute_checksum_for_data(G_CHECKSUM_SHA256, bytes.data(), bytes.size());
  std::string out(hex);
  g_free(hex);
  return out;
}

bool isPictureName(std::string_view name) {
  return name.size() == 64 && std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::set<std::string> pictureRefs(std::string_view text) {
  // Found by the field's name rather than by reading the whole text: an earlier version's record or list
  // holds the whole map, photos and all, and in JSON text an unescaped "pictures" can only be a key.
  static constexpr std::string_view kField = "\"pictures\"";
  std::set<std::string> refs;
  // Each occurrence is tried in turn. One not followed by a colon and then a "[", such as
  // "pictures" used as a string value, is skipped. For {"pictures": [{"sha256": "<64 hex>"}]} the
  // one name is added.
  for (auto at = text.find(kField); at != std::string_view::npos; at = text.find(kField, at + 1)) {
    std::size_t i = at + kField.size();
    const auto blank = [&] {
      while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r' || text[i] == '\t'))
        ++i;
    };
    blank();
    if (i >= text.size() || text[i] != ':') continue;
    ++i;
    blank();
    if (i >= text.size() || text[i] != '[') continue;
    RowsReader reader(refs);
    // One value and no more; a text cut short keeps what was read before the fault.
    nlohmann::json::sax_parse(text.begin() + i, text.end(), &reader, nlohmann::json::input_format_t::json,
                              false);
  }
  return refs;
}

Reply PictureStore::put(const Blob& blob) {
  if (blob.empty()) return Reply::fail("unexpected invoke body");
  if (blob.size() > kMaxPictureBytes) return Reply::fail("the picture is too large");
  const std::string name = sha256Hex(blob.bytes());
  const std::string path = folder_ + "/" + name;
  struct stat st {};
  // Named by its content: a file of that name and size already holds these bytes.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::size_t>(st.st_size) != blob.size()) {
    if (g_mkdir_with_parents(folder_.c_str(), 0700) != 0)
      return Reply::fail(failure("failed to keep the picture", errno));
    Reply written = replaceFileAtomically(path, blob, true, 0600);
    if (!written.ok) return written;
  }
  std::lock_guard lock(m_);
  // Recorded as in use so that `collect` keeps it even before any record names it. This happens
  // only after the write succeeded or the size matched, so a failed write records nothing.
  inUse_.insert(name);
  return Reply::json({{"sha256", name}});
}

Reply PictureStore::read(std::string_view sha256) {
  // The name is checked first, so the path built below cannot hold a slash or dots and stays
  // directly inside the folder.
  if (!isPictureName(sha256)) return Reply::fail("invalid picture name");
  const std::string name(sha256);
  const int fd = ::open((folder_ + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Reply::fail(failure("failed to read the picture", errno));
  auto [content, err] = Blob::readAll(fd);
  ::close(fd);
  if (!content) return Reply::fail(failure("failed to read the picture", err));
  std::lock_guard lock(m_);
  inUse_.insert(name);
  return Reply::raw(std::move(*content));
}

// Parses outside the lock and then replaces the file's whole set, so names the file no longer
// holds stop protecting their pictures.
void PictureStore::refer(const std::string& file, std::string_view text) {
  auto refs = pictureRefs(text);
  std::lock_guard lock(m_);
  refs_[file] = std::move(refs);
}

void PictureStore::forget(const std::string& file) {
  std::lock_guard lock(m_);
  refs_.erase(file);
}

void PictureStore::update(const std::string& file, const Blob* written) {
  if (written == nullptr) {
    forget(file);
  } else {
    const bridge::Bytes bytes = written->bytes();
    refer(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // Runs after every change, so a picture dropped from its last file goes at once, provided the
  // scan has finished.
  collect();
}

void PictureStore::scan(const std::vector<std::string>& files) {
  for (const auto& file : files) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened, such as a record not yet written, is skipped.
    if (fd < 0) continue;
    auto [content, err] = Blob::readAll(fd);
    ::close(fd);
    if (!content) {
      // Unreadable now, perhaps not later: what it names stays.
      std::lock_guard lock(m_);
      refs_.erase(file);
      continue;
    }
    const bridge::Bytes bytes = content->bytes();
    refer(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  std::lock_guard lock(m_);
  // Set only after every file has been tried, which is what lets `collect` start deleting.
  scanned_ = true;
}

std::size_t PictureStore::collect() {
  std::set<std::string> keep;
  {
    std::lock_guard lock(m_);
    // Until every file is read, any picture may be one of theirs.
    if (!scanned_) return 0;
    // The keep set is copied under the lock, so the directory walk and the deletions run without
    // holding it.
    keep = inUse_;
    for (const auto& [file, refs] : refs_) keep.insert(refs.begin(), refs.end());
  }
  DIR* dir = ::opendir(folder_.c_str());
  if (dir == nullptr) return 0;
  std::vector<std::string> unused;
  while (const dirent* entry = ::readdir(dir)) {
    // Only pictures: the atomic replace's temporaries are another sweep's.
    const std::string_view name(entry->d_name);
    if (isPictureName(name) && !keep.contains(std::string(name))) unused.emplace_back(name);
  }
  ::closedir(dir);
  std::size_t removed = 0;
  for (const auto& name : unused) {
    // Only successful unlinks are counted; a file that vanished in the meantime is not.
    if (::unlink((folder_ + "/" + name).c_str()) == 0) ++removed;
  }
  return removed;
}

bool PictureService::handle(std::string_view command, const Call& call, const bridge::Respond& respond) {
  std::function<Reply()> work;
  if (command == "put") {
    // The call is copied into the job because the job runs later on the ordered executor; an empty
    // body is refused by `put`.
    work = [store = store_, call]() -> Reply {
      // Only raw bytes: a body of JSON numbers would be ten times the size in the message.
      if (!call.raw) return Reply::fail("unexpected invoke body");
      return store->put(*call.raw);
    };
  }
  if (command == "read") {
    work = [store = store_, call]() -> Reply {
      // Anything but an object with a string "sha256" is refused here; the name's form is checked
      // by `read`.
      if (!call.args.is_object() || !call.args.contains("sha256") || !call.args.at("sha256").is_string()) {
        return Reply::fail("invalid picture name");
      }
      return store->read(call.args.at("sha256").get<std::string>());
    };
  }
  if (!work) return false;
  bridge::answerOn(ordered_, respond, call.command, std::move(work), log_);
  return true;
}

}  // namespace sorvia
