/*
 * Builds and runs a modal dialog with an error icon beside three left-aligned lines: the message,
 * a link line and a note about other user accounts. gtk_dialog_run blocks in its own loop until
 * OK, Esc or closing, then the dialog is destroyed.
 */
#include "missing_runtime_dialog.h"

#include <gtk/gtk.h>

namespace sorvia::platform {

namespace {
constexpr const char* kDownloadPage = "https://webkitgtk.org/";
}

void showMissingRuntimeDialog() {
  GtkWidget* dialog =
      gtk_dialog_new_with_buttons("Error", nullptr, GTK_DIALOG_MODAL, "_OK", GTK_RESPONSE_OK, nullptr);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_container_set_border_width(GTK_CONTAINER(box), 12);
  gtk_box_pack_start(GTK_BOX(box), gtk_image_new_from_icon_name("dialog-error", GTK_ICON_SIZE_DIALOG), FALSE,
                     FALSE, 0);
  GtkWidget* text = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_box_pack_start(GTK_BOX(text), gtk_label_new("Could not find the WebKitGTK Runtime."), FALSE, FALSE, 0);
  GtkWidget* link = gtk_label_new(nullptr);
  // The inserted text is escaped, so it cannot break the surrounding markup.
  gchar* markup = g_markup_printf_escaped(
      "Make sure it is installed or download it from <a href=\"%s\">%s</a>", kDownloadPage, kDownloadPage);
  gtk_label_set_markup(GTK_LABEL(link), markup);
  g_free(markup);
  // A clicked link opens in the default browser (GtkLabel's own handling) and leaves the dialog open.
  gtk_box_pack_start(GTK_BOX(text), link, FALSE, FALSE, 0);
  gtk_box_pack_start(
      GTK_BOX(text),
      gtk_label_new("You may have it installed on another user account, but it is not available "
                    "for this one."),
      FALSE, FALSE, 0);
  GList* labels = gtk_container_get_children(GTK_CONTAINER(text));
  // Every child of text is a label, so the cast holds; xalign 0 sets each line flush left.
  for (GList* l = labels; l; l = l->next) gtk_label_set_xalign(GTK_LABEL(l->data), 0);
  g_list_free(labels);
  gtk_box_pack_start(GTK_BOX(box), text, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), box, TRUE, TRUE, 0);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  gtk_widget_show_all(dialog);
  // The OK button, not the link, takes the keyboard: Enter closes the dialog, as Esc does.
  gtk_widget_grab_focus(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK));
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace sorvia::platform
