/*
 * Lets the running program answer a later start. answerPresentRequestsOnLoop watches the listening
 * socket on GLib's default main context and hands each readable event to answerPresentRequest,
 * which calls presentWindows with the start-up id the newcomer sent. showHolderNotAnsweringDialog
 * is what a later start shows instead when that exchange fails.
 */
#include "single_instance_gtk.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <vector>

#include "desktop_language.h"
#include "product.h"
#include "runtime/single_instance.h"

namespace sorvia::platform {

namespace {

// The main window first, then any question over it, so the question stays on top.
void presentWindows(const std::string& startupId) {
  // The list does not hold references to its windows, so only the list itself is freed after the
  // walk.
  GList* all = gtk_window_list_toplevels();
  std::vector<GtkWindow*> order;
  for (GList* l = all; l; l = l->next) {
    auto* w = GTK_WINDOW(l->data);
    // Popups and hidden windows are skipped; only shown windows of the normal kind are raised.
    if (gtk_window_get_window_type(w) != GTK_WINDOW_TOPLEVEL || !gtk_widget_get_visible(GTK_WIDGET(w)))
      continue;
    if (gtk_window_get_transient_for(w))
      order.push_back(w);
    else
      order.insert(order.begin(), w);
  }
  g_list_free(all);
  for (GtkWindow* w : order) {
    // A start-up id carries the time of the user's action, which lets the window manager raise the window.
    if (!startupId.empty()) gtk_window_set_startup_id(w, startupId.c_str());
    gtk_window_present(w);
  }
}

}  // namespace

void answerPresentRequestsOnLoop(int listener) {
  // With no context given, the watch is on the default main context, so requests are answered
  // between the loop's other events on the thread running that loop.
  g_unix_fd_add(
      listener, G_IO_IN,
      [](gint fd, GIOCondition, gpointer) -> gboolean {
        answerPresentRequest(fd, presentWindows);
        // Keeping the source lets the watch fire again for every later start; nothing here removes
        // it.
        return G_SOURCE_CONTINUE;
      },
      nullptr);
}

void showHolderNotAnsweringDialog(const std::string& folder) {
  const bool zh = desktopSpeaksChinese();
  // The headline goes through "%s", so it is never read as a format string; the folder fills the
  // %s in the secondary text.
  GtkWidget* dialog = gtk_message_dialog_new(
      nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s",
      zh ? "Sorvia 已在运行，但没有响应。" : "Sorvia is already running, but it does not answer.");
  gtk_message_dialog_format_secondary_text(
      GTK_MESSAGE_DIALOG(dialog),
      zh ? "使用同一数据文件夹（%s）的 Sorvia "
           "在几秒内没有响应，因此不再打开第二个窗口。请等待它恢复或将其结束，然后再启动 Sorvia。"
         : "The Sorvia that uses the same data folder (%s) did not respond within a few seconds, so no "
           "second "
           "window opens. Wait for it, or end it, then start Sorvia again.",
      folder.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), std::string(config::kProductName).c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  // gtk_dialog_run blocks in a nested main loop until a response comes, and the dialog is
  // destroyed only after that.
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace sorvia::platform
