#include "clipboard_gtk.h"

#include <gtk/gtk.h>

#include <memory>

namespace sorvia::platform {

namespace {

using Choose = std::function<std::optional<std::string>(const std::vector<std::string>&)>;
using BytesDone = std::function<void(std::optional<bridge::Bytes>)>;
using TextDone = std::function<void(std::optional<std::string>)>;

GtkClipboard* selection() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

// An image read asks through a requestor window of its own, made for this read and gone after it. Through
// the toolkit's one clipboard window, which the web view reads through too, a transfer in steps (INCR: any
// picture over about a megabyte) came back empty or cut after its first step, and a read there while
// another is under way is refused outright.
struct ImageRead {
  Choose choose;
  BytesDone done;
  GtkWidget* requestor = nullptr;
  bool askedTargets = true;
};

void settle(std::unique_ptr<ImageRead> read, std::optional<bridge::Bytes> bytes) {
  // Destroyed once its own signal has returned.
  g_idle_add(
      +[](gpointer widget) -> gboolean {
        gtk_widget_destroy(GTK_WIDGET(widget));
        return G_SOURCE_REMOVE;
      },
      read->requestor);
  read->done(std::move(bytes));
}

void onReceived(GtkWidget*, GtkSelectionData* data, guint, gpointer pending) {
  auto* read = static_cast<ImageRead*>(pending);
  if (!read->askedTargets) {
    std::unique_ptr<ImageRead> owned(read);
    gint length = 0;
    const guchar* bytes = data ? gtk_selection_data_get_data_with_length(data, &length) : nullptr;
    if (!bytes || length <= 0) return settle(std::move(owned), std::nullopt);
    return settle(std::move(owned), bridge::Bytes(bytes, bytes + length));
  }
  std::vector<std::string> offered;
  GdkAtom* atoms = nullptr;
  gint count = 0;
  if (data && gtk_selection_data_get_targets(data, &atoms, &count)) {
    for (gint i = 0; i < count; ++i) {
      gchar* name = gdk_atom_name(atoms[i]);
      if (name) offered.emplace_back(name);
      g_free(name);
    }
    g_free(atoms);
  }
  const auto chosen = read->choose(offered);
  read->askedTargets = false;
  if (!chosen || !gtk_selection_convert(read->requestor, GDK_SELECTION_CLIPBOARD,
                                        gdk_atom_intern(chosen->c_str(), FALSE), GDK_CURRENT_TIME)) {
    settle(std::unique_ptr<ImageRead>(read), std::nullopt);
  }
}

}  // namespace

void GtkClipboardReader::readImage(Choose choose, BytesDone done) {
  auto read = std::make_unique<ImageRead>(ImageRead{std::move(choose), std::move(done)});
  read->requestor = gtk_invisible_new();
  g_signal_connect(read->requestor, "selection-received", G_CALLBACK(onReceived), read.get());
  if (gtk_selection_convert(read->requestor, GDK_SELECTION_CLIPBOARD,
                            gdk_atom_intern_static_string("TARGETS"), GDK_CURRENT_TIME)) {
    read.release();  // settled in onReceived, whatever the owner does: the toolkit gives up on silence
    return;
  }
  settle(std::move(read), std::nullopt);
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
