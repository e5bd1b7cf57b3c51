#include "clipboard_gtk.h"

#include <gtk/gtk.h>

#include <memory>

namespace sorvia::platform {

namespace {

using Choose = std::function<std::optional<std::string>(const std::vector<std::string>&)>;
using BytesDone = std::function<void(std::optional<bridge::Bytes>)>;
using TextDone = std::function<void(std::optional<std::string>)>;

GtkClipboard* selection() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

struct ImageRead {
  Choose choose;
  BytesDone done;
};

void onContents(GtkClipboard*, GtkSelectionData* data, gpointer pending) {
  std::unique_ptr<ImageRead> read(static_cast<ImageRead*>(pending));
  gint length = 0;
  const guchar* bytes = data ? gtk_selection_data_get_data_with_length(data, &length) : nullptr;
  if (!bytes || length <= 0) return read->done(std::nullopt);
  read->done(bridge::Bytes(bytes, bytes + length));
}

void onTargets(GtkClipboard* clipboard, GdkAtom* atoms, gint count, gpointer pending) {
  std::unique_ptr<ImageRead> read(static_cast<ImageRead*>(pending));
  std::vector<std::string> offered;
  for (gint i = 0; atoms && i < count; ++i) {
    gchar* name = gdk_atom_name(atoms[i]);
    if (name) offered.emplace_back(name);
    g_free(name);
  }
  const auto chosen = read->choose(offered);
  if (!chosen) return read->done(std::nullopt);
  gtk_clipboard_request_contents(clipboard, gdk_atom_intern(chosen->c_str(), FALSE), onContents,
                                 read.release());
}

}  // namespace

void GtkClipboardReader::readImage(Choose choose, BytesDone done) {
  gtk_clipboard_request_targets(selection(), onTargets, new ImageRead{std::move(choose), std::move(done)});
}

void GtkClipboardReader::readText(TextDone done) {
  gtk_clipboard_request_text(
      selection(),
      +[](GtkClipboard*, const gchar* text, gpointer pending) {
        std::unique_ptr<TextDone> finish(static_cast<TextDone*>(pending));
        if (!text) return (*finish)(std::nullopt);
        // The page's reply must be valid UTF-8, whatever the owner put under a text format.
        gchar* valid = g_utf8_make_valid(text, -1);
        std::string out(valid);
        g_free(valid);
        (*finish)(std::move(out));
      },
      new TextDone(std::move(done)));
}

}  // namespace sorvia::platform
