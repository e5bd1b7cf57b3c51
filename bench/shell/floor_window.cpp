// Benchmark floor: the least a desktop program with a web view does before its page shows, a GTK window of
// our window's size with a WebKitGTK view on the default context, loading a page that holds nothing but one
// bar (so that its first drawing can be seen). Built for the benchmark only; never shipped.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main(int argc, char** argv) {
  if (!gtk_init_check(nullptr, nullptr)) return 1;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Sorvia floor");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  const char* page = argc > 1 ? argv[1]
                              : "<!doctype html><body style=\"margin:0\">"
                                "<div style=\"height:40px;background:#5b8fb9\"></div></body>";
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page, "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
