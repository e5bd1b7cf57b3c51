/*
 * Shows the native open and save choosers and a one-button message box over the parent window.
 * Each chooser is set up from the DialogRequest, then showChooser parks the callback on the heap
 * and returns at once; the toolkit's response signal later collects the paths, releases the dialog
 * and calls back. Save reuses that path and turns the list into one optional path. Titles fall
 * back to a built-in word in the desktop's language when the request has none.
 */
#include "file_dialogs_gtk.h"

#include <memory>

#include "desktop_language.h"

namespace sorvia::platform {

namespace {

using Done = std::function<void(std::vector<std::string>)>;

void addFilters(GtkFileChooser* chooser, const DialogRequest& request) {
  // Each request filter becomes one named GtkFileFilter holding all its glob patterns; the chooser
  // sinks the new filter's floating reference.
  for (const auto& f : request.filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.c_str());
    for (const auto& p : f.patterns) gtk_file_filter_add_pattern(filter, p.c_str());
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

// Paths the page cannot name as UTF-8 text are left out rather than handed over mangled.
std::vector<std::string> chosenPaths(GtkFileChooser* chooser) {
  std::vector<std::string> out;
  // The list and each name it holds are freed here, whether or not the name is kept.
  GSList* files = gtk_file_chooser_get_filenames(chooser);
  for (GSList* l = files; l; l = l->next) {
    auto* name = static_cast<gchar*>(l->data);
    if (g_utf8_validate(name, -1, nullptr)) out.emplace_back(name);
    g_free(name);
  }
  g_slist_free(files);
  return out;
}

void showChooser(GtkFileChooserNative* native, Done done) {
  // Owned by the response handler, which runs once and deletes it through finish.
  auto* heap = new Done(std::move(done));
  g_signal_connect(native, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer data) {
                     std::unique_ptr<Done> finish(static_cast<Done*>(data));
                     std::vector<std::string> paths;
                     // Cancel, Esc or closing the dialog gives an empty list.
                     if (response == GTK_RESPONSE_ACCEPT) paths = chosenPaths(GTK_FILE_CHOOSER(dialog));
                     // Released before done runs, so the callback must not reach back into the
                     // dialog.
                     g_object_unref(dialog);
                     (*finish)(std::move(paths));
                   }),
                   heap);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
  // Returns at once; the result only arrives through the response handler.
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

// GTK names the buttons in the desktop's language itself (given no labels); the title is ours.
const char* fallbackTitle(const char* english, const char* chinese) {
  // Example: with the desktop in Chinese and no title in the request, the open dialog is titled
  // with the Chinese word.
  return desktopSpeaksChinese() ? chinese : english;
}

}  // namespace

void GtkFileDialogs::open(const DialogRequest& request, std::function<void(std::vector<std::string>)> done) {
  const auto action =
      request.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  const char* title = request.title.empty() ? fallbackTitle("Open", "打开") : request.title.c_str();
  GtkFileChooserNative* native = gtk_file_chooser_native_new(title, parent_, action, nullptr, nullptr);
  auto* chooser = GTK_FILE_CHOOSER(native);
  gtk_file_chooser_set_select_multiple(chooser, request.multiple);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // Filters only apply to file picking, so folder mode leaves them out.
  if (!request.directory) addFilters(chooser, request);
  if (!request.folder.empty()) gtk_file_chooser_set_current_folder(chooser, request.folder.c_str());
  showChooser(native, std::move(done));
}

void GtkFileDialogs::save(const DialogRequest& request,
                          std::function<void(std::optional<std::string>)> done) {
  const char* title = request.title.empty() ? fallbackTitle("Save", "保存") : request.title.c_str();
  GtkFileChooserNative* native =
      gtk_file_chooser_native_new(title, parent_, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  auto* chooser = GTK_FILE_CHOOSER(native);
  // GTK itself asks before a chosen file is overwritten.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  addFilters(chooser, request);
  if (!request.folder.empty()) gtk_file_chooser_set_current_folder(chooser, request.folder.c_str());
  if (!request.currentName.empty()) gtk_file_chooser_set_current_name(chooser, request.currentName.c_str());
  showChooser(native, [done = std::move(done)](std::vector<std::string> paths) {
    // An empty list means cancelled and becomes nullopt; otherwise the single chosen path is
    // passed on.
    done(paths.empty() ? std::nullopt : std::optional<std::string>(paths.front()));
  });
}

void GtkFileDialogs::message(const std::string& text) {
  // The page's text is data for "%s", never a format or markup.
  GtkWidget* dialog = gtk_message_dialog_new(parent_, GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_INFO,
                                             GTK_BUTTONS_OK, "%s", text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), "Sorvia");
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  // Any response, including closing the window, destroys the dialog; nothing is reported back to
  // the caller.
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(dialog);
}

}  // namespace sorvia::platform
