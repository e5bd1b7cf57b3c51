// The web-view half of the platform seam: the window "main" with its WebKitGTK view, the app scheme, the
// bridge's message channel and bytes port, the page's confirm(), the question before closing with unsaved
// tabs, the trimmed context menu and the navigation lock. Loaded at start by the executable.
#include <gio/gunixfdlist.h>
#include <webkit2/webkit2.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "context_menu_policy.h"
#include "platform/gtk/webview_module.h"
#include "window/close_guard.h"

namespace sorvia::platform {

namespace {

struct WindowState {
  WebviewSpec spec;
  WebviewHost* host = nullptr;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  bool firstLoadDone = false;
  window::CloseGuard close{};
  // The page's own confirm() question while the page waits on it.
  GtkWidget* pageQuestion = nullptr;
  // The page document shown, as of its commit. Calls are named by it, not by the address being loaded: the
  // page still sends while it is being left (its hide and unload handlers), after the next load has begun.
  std::string shownPage = {};
};

bool isAppAddress(const WindowState& s, const char* uri) {
  if (!uri) return false;
  const std::string u(uri);
  return u == s.spec.appOrigin || u.rfind(s.spec.appOrigin + "/", 0) == 0;
}

// The page's side of the bytes port sends each call as a user message; a raw body, and a reply of bytes,
// travel as a sealed memory file next to it, so the bytes are never turned into text on the way.
constexpr const char* kPortCall = "sorvia-port-call";
constexpr const char* kPortReply = "sorvia-port-reply";

void replyPort(WebKitUserMessage* message, const bridge::PortReply& reply) {
  WebKitUserMessage* answer = nullptr;
  if (reply.kind == "bytes") {
    const int fd = reply.body.shareableFile();
    if (fd >= 0) {
      GUnixFDList* fds = g_unix_fd_list_new_from_array(&fd, 1);  // takes the descriptor
      answer = webkit_user_message_new_with_fd_list(kPortReply, g_variant_new("(ss)", "bytes", ""), fds);
      g_object_unref(fds);
    } else {
      const std::string error =
          "\"the reply could not be handed over: " + std::string(std::strerror(errno)) + "\"";
      answer = webkit_user_message_new(kPortReply, g_variant_new("(ss)", "error", error.c_str()));
    }
  } else {
    const auto bytes = reply.body.bytes();
    const std::string text(bytes.begin(), bytes.end());
    answer = webkit_user_message_new(kPortReply, g_variant_new("(ss)", reply.kind.c_str(), text.c_str()));
  }
  webkit_user_message_send_reply(message, answer);
}

gboolean onUserMessage(WebKitWebView*, WebKitUserMessage* message, gpointer data) {
  auto* s = static_cast<WindowState*>(data);
  if (g_strcmp0(webkit_user_message_get_name(message), kPortCall) != 0) return FALSE;
  GVariant* params = webkit_user_message_get_parameters(message);
  if (!params || !g_variant_is_of_type(params, G_VARIANT_TYPE("(ssss)"))) return FALSE;
  const char *key = nullptr, *command = nullptr, *headers = nullptr, *args = nullptr;
  g_variant_get(params, "(&s&s&s&s)", &key, &command, &headers, &args);
  bridge::PortCall call{key, command, headers, args, std::nullopt};
  if (GUnixFDList* fds = webkit_user_message_get_fd_list(message);
      fds && g_unix_fd_list_get_length(fds) > 0) {
    // A body that cannot be taken over leaves the call without one, so it fails as a call without bytes.
    if (auto body = bridge::Blob::adopt(g_unix_fd_list_get(fds, 0, nullptr))) call.body = std::move(*body);
  }
  g_object_ref(message);
  s->host->onPortCall(std::move(call), s->shownPage, [message](bridge::PortReply reply) {
    replyPort(message, reply);
    g_object_unref(message);
  });
  return TRUE;
}

void onSchemeRequest(WebKitURISchemeRequest* request, gpointer data) {
  auto* s = static_cast<WindowState*>(data);
  const auto answer = s->host->answerScheme(webkit_uri_scheme_request_get_uri(request));
  GBytes* bytes = g_bytes_new(answer.body.data(), answer.body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(answer.body.size()));
  webkit_uri_scheme_response_set_status(response, answer.status, nullptr);
  webkit_uri_scheme_response_set_content_type(response, answer.contentType.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", answer.contentType.c_str());
  for (const auto& [name, value] : answer.headers)
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// A call's reply handle with the JavaScript context its answer is made in: the context the page's message
// came in, which the engine keeps only while someone holds it. Both belong to the main thread: the last copy
// of the reply function may go on a worker, so they are let go of on the main loop.
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
};

std::shared_ptr<PendingReply> holdReply(WebKitScriptMessageReply* reply, JSCContext* context) {
  const auto releaseOnMainLoop = [](PendingReply* p) {
    g_main_context_invoke(
        nullptr,
        +[](gpointer data) -> gboolean {
          delete static_cast<PendingReply*>(data);
          return G_SOURCE_REMOVE;
        },
        p);
  };
  return std::shared_ptr<PendingReply>(
      new PendingReply{webkit_script_message_reply_ref(reply), JSC_CONTEXT(g_object_ref(context))},
      releaseOnMainLoop);
}

gboolean onMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                   gpointer data) {
  auto* s = static_cast<WindowState*>(data);
  std::string frame;
  if (jsc_value_is_string(value)) {
    gchar* text = jsc_value_to_string(value);
    frame = text;
    g_free(text);
  }
  // Dropping the last reference without an answer leaves the page's call unanswered.
  auto held = holdReply(reply, jsc_value_get_context(value));
  s->host->onMessage(frame, s->shownPage, [held](const std::string& text) {
    JSCValue* v = jsc_value_new_string(held->context, text.c_str());
    webkit_script_message_reply_return_value(held->reply, v);
    g_object_unref(v);
  });
  return TRUE;
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer data) {
  auto* s = static_cast<WindowState*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    auto* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const bool leaving = s->close.closing() && uri && std::string(uri) == "about:blank";
    if (!isAppAddress(*s, uri) && !leaving) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  return FALSE;
}

GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

using Answer = std::function<void(bool ok)>;

// The program's OK/Cancel question, titled with the product name; closing it counts as Cancel. The window
// stays live meanwhile.
GtkWidget* askQuestion(WindowState* s, const char* text, Answer answer) {
  GtkWidget* question = gtk_message_dialog_new(
      GTK_WINDOW(s->window), static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_QUESTION, GTK_BUTTONS_OK_CANCEL, "%s", text);
  gtk_window_set_title(GTK_WINDOW(question), s->spec.window.title.data());
  g_signal_connect_data(
      question, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer held) {
        (*static_cast<Answer*>(held))(response == GTK_RESPONSE_OK);
        gtk_widget_destroy(GTK_WIDGET(d));
      }),
      new Answer(std::move(answer)), +[](gpointer held, GClosure*) { delete static_cast<Answer*>(held); },
      G_CONNECT_DEFAULT);
  gtk_dialog_set_default_response(GTK_DIALOG(question), GTK_RESPONSE_OK);
  gtk_widget_show(question);
  return question;
}

gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
  auto* s = static_cast<WindowState*>(data);
  switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM: {
      // Answered later from the dialog's response; the page waits meanwhile.
      webkit_script_dialog_ref(dialog);
      s->pageQuestion = askQuestion(s, webkit_script_dialog_get_message(dialog), [s, dialog](bool ok) {
        s->pageQuestion = nullptr;
        webkit_script_dialog_confirm_set_confirmed(dialog, ok);
        webkit_script_dialog_close(dialog);
        webkit_script_dialog_unref(dialog);
      });
      return TRUE;
    }
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      // The window asked its own question before it left the page.
      webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
      return TRUE;
    case WEBKIT_SCRIPT_DIALOG_ALERT: {
      GtkWidget* message =
          gtk_message_dialog_new(GTK_WINDOW(s->window), GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_INFO,
                                 GTK_BUTTONS_OK, "%s", webkit_script_dialog_get_message(dialog));
      gtk_window_set_title(GTK_WINDOW(message), s->spec.window.title.data());
      gtk_dialog_set_default_response(GTK_DIALOG(message), GTK_RESPONSE_OK);
      g_signal_connect(message, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
      gtk_widget_show(message);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  auto* s = static_cast<WindowState*>(data);
  // The old document is gone once the new one commits; whatever that page sent arrived before this.
  if (event == WEBKIT_LOAD_COMMITTED) {
    const char* committed = webkit_web_view_get_uri(view);
    s->shownPage = committed ? committed : "";
    s->host->onPageReplaced();
  }
  if (event != WEBKIT_LOAD_FINISHED) return;
  const char* uri = webkit_web_view_get_uri(view);
  if (isAppAddress(*s, uri)) s->firstLoadDone = true;
  // The page has been left after its hide and unload handlers ran: now the window can go.
  if (s->close.closing() && uri && std::string(uri) == "about:blank") gtk_widget_destroy(s->window);
}

void onProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* s = static_cast<WindowState*>(data);
  const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "ended";
  if (!s->firstLoadDone) {
    s->host->onFatal(std::string("Failed to setup app: the web process ") + why + " before the page loaded");
    return;
  }
  std::fprintf(stderr, "sorvia: the web process %s; reloading the page\n", why);
  webkit_web_view_reload(view);
}

// Hidden first, so the page sees itself hidden; then leaving it runs its pagehide and unload handlers.
void leavePage(WindowState* s) {
  gtk_widget_hide(s->window);
  webkit_web_view_load_uri(s->view, "about:blank");
  g_timeout_add_seconds(
      3,
      [](gpointer window) -> gboolean {
        if (GTK_IS_WIDGET(window)) gtk_widget_destroy(GTK_WIDGET(window));
        return G_SOURCE_REMOVE;
      },
      s->window);
}

// The page answers within moments; one that is hung or busy must not hold the window open.
constexpr guint kPageAnswerMs = 2000;
// Defined by the page (web/workspace/flows/unsavedTabsGuard.ts): the question to ask, or null.
constexpr const char* kAskPage =
    "const ask = window.__APP_CLOSE_QUESTION__; return typeof ask === 'function' ? ask() : null;";

void follow(WindowState* s, window::CloseStep step);

struct PageAsk {
  WindowState* s;
  GCancellable* cancel;
  guint timer = 0;
};

void onPageAnswer(GObject* view, GAsyncResult* result, gpointer data) {
  auto* ask = static_cast<PageAsk*>(data);
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  std::optional<std::string> question;
  if (value && jsc_value_is_string(value)) {
    gchar* text = jsc_value_to_string(value);
    question = text;
    g_free(text);
  }
  if (value) g_object_unref(value);
  if (error) g_error_free(error);
  if (ask->timer) g_source_remove(ask->timer);
  follow(ask->s, ask->s->close.pageAnswered(question));
  g_object_unref(ask->cancel);
  delete ask;
}

gboolean onPageSilent(gpointer data) {
  auto* ask = static_cast<PageAsk*>(data);
  ask->timer = 0;
  follow(ask->s, ask->s->close.pageAnswered(std::nullopt));
  // The answer's callback still comes, cancelled, and frees the request.
  g_cancellable_cancel(ask->cancel);
  return G_SOURCE_REMOVE;
}

void askPage(WindowState* s) {
  auto* ask = new PageAsk{s, g_cancellable_new()};
  ask->timer = g_timeout_add(kPageAnswerMs, onPageSilent, ask);
  webkit_web_view_call_async_javascript_function(s->view, kAskPage, -1, nullptr, nullptr, nullptr,
                                                 ask->cancel, onPageAnswer, ask);
}

void follow(WindowState* s, window::CloseStep step) {
  switch (step) {
    case window::CloseStep::AskPage:
      askPage(s);
      break;
    case window::CloseStep::ShowOpenDialog:
      if (s->pageQuestion) gtk_window_present(GTK_WINDOW(s->pageQuestion));
      break;
    case window::CloseStep::AskUser:
      askQuestion(s, s->close.question().c_str(), [s](bool ok) { follow(s, s->close.userAnswered(ok)); });
      break;
    case window::CloseStep::Close:
      leavePage(s);
      break;
    case window::CloseStep::None:
      break;
  }
}

gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
  auto* s = static_cast<WindowState*>(data);
  follow(s, s->close.requested(s->pageQuestion != nullptr));
  return TRUE;
}

void onViewClose(WebKitWebView*, gpointer data) {
  auto* s = static_cast<WindowState*>(data);
  follow(s, s->close.closeNow());
}

// The engine's own menu offers Back, Reload and the like, which would drop every tab unasked: only the
// editing items stay, and where none is left no menu opens.
gboolean onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                       gpointer data) {
  auto* s = static_cast<WindowState*>(data);
  std::vector<WebKitContextMenuItem*> items;
  std::vector<MenuEntry> entries;
  for (GList* l = webkit_context_menu_get_items(menu); l; l = l->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(l->data);
    items.push_back(item);
    entries.push_back({webkit_context_menu_item_get_stock_action(item),
                       webkit_context_menu_item_is_separator(item) != FALSE});
  }
  const auto kept = keptMenuEntries(entries, s->spec.window.devtools);
  if (kept.empty()) return TRUE;
  std::vector<bool> stays(items.size(), false);
  for (const auto i : kept) stays[i] = true;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!stays[i]) webkit_context_menu_remove(menu, items[i]);
  }
  return FALSE;
}

bool isPasteKey(const GdkEventKey* event) {
  const guint mods = event->state & gtk_accelerator_get_default_mod_mask();
  if (gdk_keyval_to_lower(event->keyval) == GDK_KEY_v) return (mods & GDK_CONTROL_MASK) != 0;
  return (event->keyval == GDK_KEY_Insert || event->keyval == GDK_KEY_KP_Insert) && mods == GDK_SHIFT_MASK;
}

// Seen here before the web process gets the key, so the page cannot fake it.
gboolean onKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  if (isPasteKey(event)) static_cast<WindowState*>(data)->host->onPasteKey();
  return FALSE;
}

WebKitWebView* onAutomationCreateView(WebKitAutomationSession*, gpointer data) {
  return static_cast<WindowState*>(data)->view;
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* s = static_cast<WindowState*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, s->spec.appName.c_str());
  webkit_application_info_set_version(info, s->spec.appVersion.major, s->spec.appVersion.minor,
                                      s->spec.appVersion.patch);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(onAutomationCreateView), s);
}

// Without a GPU render node the web view would composite through a software GL driver, which costs seconds
// before the first drawing and makes pans no faster; drawing on the CPU is the cheaper path there.
bool hasGpuRenderNode() {
  GDir* dir = g_dir_open("/dev/dri", 0, nullptr);
  if (!dir) return false;
  bool found = false;
  while (const char* name = g_dir_read_name(dir)) {
    if (g_str_has_prefix(name, "renderD")) found = true;
  }
  g_dir_close(dir);
  return found;
}

// The system's light or dark preference, read the way the web view reads it for prefers-color-scheme.
bool systemPrefersDark(GtkSettings* settings) {
  gboolean preferDark = FALSE;
  gchar* theme = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &preferDark, "gtk-theme-name", &theme, nullptr);
  const bool darkTheme = theme && g_str_has_suffix(theme, "-dark");
  g_free(theme);
  const char* forced = g_getenv("GTK_THEME");
  return preferDark || darkTheme || (forced && g_str_has_suffix(forced, ":dark"));
}

// From its first frame the window shows the page's background in the system's theme, not blank white.
void paintBackground(GtkWidget* window, WebKitWebView* view, const WebviewSpec& spec) {
  const bool dark = systemPrefersDark(gtk_widget_get_settings(window));
  const std::string colour(dark ? spec.window.darkBackground : spec.window.lightBackground);
  GdkRGBA rgba{};
  if (!gdk_rgba_parse(&rgba, colour.c_str())) return;
  webkit_web_view_set_background_color(view, &rgba);
  GtkCssProvider* css = gtk_css_provider_new();
  const std::string rule = "window { background-color: " + colour + "; }";
  gtk_css_provider_load_from_data(css, rule.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
}

void setIcon(GtkWindow* window) {
  const auto& icon = config::windowIcon();
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(icon.data(), GDK_COLORSPACE_RGB, TRUE, 8, config::kIconSize,
                                               config::kIconSize, config::kIconSize * 4, nullptr, nullptr);
  gtk_window_set_icon(window, pixbuf);
  g_object_unref(pixbuf);
}

#ifdef SORVIA_TEST_TRUST
// Test builds only: the certificate of the test's own HTTPS service, for the one host it names.
void trustTestCertificate(WebKitWebContext* context) {
  const char* file = g_getenv("SORVIA_TEST_TRUST_CERT");
  const char* host = g_getenv("SORVIA_TEST_TRUST_HOST");
  if (!file || !host) return;
  GError* failure = nullptr;
  GTlsCertificate* certificate = g_tls_certificate_new_from_file(file, &failure);
  if (!certificate) {
    g_printerr("test trust: %s\n", failure->message);
    g_error_free(failure);
    return;
  }
  webkit_web_context_allow_tls_certificate_for_host(context, certificate, host);
  g_object_unref(certificate);
}
#endif

class Module : public WebviewModule {
 public:
  GtkWidget* createWindow(const WebviewSpec& spec, WebviewHost& host, std::string& error) override {
    auto* s = new WindowState{spec, &host};  // lives as long as the process
    state_ = s;

    WebKitWebsiteDataManager* data =
        webkit_website_data_manager_new("base-data-directory", spec.dataDirectory.c_str(),
                                        "base-cache-directory", spec.cacheDirectory.c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    if (!context) {
      error = "cannot create the web context";
      return nullptr;
    }
    webkit_web_context_register_uri_scheme(context, spec.scheme.c_str(), onSchemeRequest, s, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, spec.scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, spec.scheme.c_str());
#ifdef SORVIA_TEST_TRUST
    trustTestCertificate(context);
#endif
    if (!spec.portExtensionDirectory.empty()) {
      webkit_web_context_set_web_extensions_directory(context, spec.portExtensionDirectory.c_str());
      webkit_web_context_set_web_extensions_initialization_user_data(
          context, g_variant_new_string(spec.appOrigin.c_str()));
    }
    if (spec.automation) {
      webkit_web_context_set_automation_allowed(context, TRUE);
      g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), s);
    }

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    const std::string allowed = spec.appOrigin + "/*";
    const gchar* allowList[] = {allowed.c_str(), nullptr};
    for (const auto& source : spec.userScripts) {
      WebKitUserScript* script =
          webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowList, nullptr);
      webkit_user_content_manager_add_script(content, script);
      webkit_user_script_unref(script);
    }
    const std::string signal = "script-message-with-reply-received::" + spec.channelName;
    g_signal_connect(content, signal.c_str(), G_CALLBACK(onMessage), s);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, spec.channelName.c_str(),
                                                                           nullptr);

    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(settings, spec.window.devtools);
    webkit_settings_set_enable_javascript(settings, TRUE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    if (!hasGpuRenderNode()) {
      webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }

    s->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                           "user-content-manager", content, "settings", settings,
                                           "is-controlled-by-automation", spec.automation, nullptr));
    g_object_unref(settings);
    g_object_unref(content);
    g_signal_connect(s->view, "decide-policy", G_CALLBACK(onDecidePolicy), s);
    g_signal_connect(s->view, "create", G_CALLBACK(onCreate), s);
    g_signal_connect(s->view, "script-dialog", G_CALLBACK(onScriptDialog), s);
    g_signal_connect(s->view, "load-changed", G_CALLBACK(onLoadChanged), s);
    g_signal_connect(s->view, "web-process-terminated", G_CALLBACK(onProcessTerminated), s);
    g_signal_connect(s->view, "close", G_CALLBACK(onViewClose), s);
    g_signal_connect(s->view, "context-menu", G_CALLBACK(onContextMenu), s);
    g_signal_connect(s->view, "key-press-event", G_CALLBACK(onKeyPress), s);
    g_signal_connect(s->view, "user-message-received", G_CALLBACK(onUserMessage), s);

    s->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(s->window);
    gtk_window_set_title(window, spec.window.title.data());
    gtk_window_set_default_size(window, spec.window.width, spec.window.height);
    GdkGeometry hints{};
    hints.min_width = spec.window.minWidth;
    hints.min_height = spec.window.minHeight;
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    if (spec.window.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(window, spec.window.resizable);
    gtk_window_set_decorated(window, spec.window.decorations);
    setIcon(window);
    paintBackground(s->window, s->view, spec);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(s->view));
    g_signal_connect(s->window, "delete-event", G_CALLBACK(onDeleteEvent), s);
    g_signal_connect(
        s->window, "destroy",
        G_CALLBACK(+[](GtkWidget*, gpointer data) { static_cast<WindowState*>(data)->host->onClosed(); }), s);

    webkit_web_view_load_uri(s->view, spec.startUrl.c_str());
    if (spec.window.visible) gtk_widget_show_all(s->window);
    if (spec.window.focus) gtk_widget_grab_focus(GTK_WIDGET(s->view));
    return s->window;
  }

  void warnInPage(const std::string& text) override {
    if (!state_ || !state_->view) return;
    // The text goes in as an argument, never as part of the script's source.
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    g_variant_dict_insert(&arguments, "text", "s", text.c_str());
    webkit_web_view_call_async_javascript_function(state_->view, "console.warn(text);", -1,
                                                   g_variant_dict_end(&arguments), nullptr, nullptr, nullptr,
                                                   nullptr, nullptr);
  }

  const char* runtimeVersion() const override {
    static const std::string v = std::to_string(webkit_get_major_version()) + "." +
                                 std::to_string(webkit_get_minor_version()) + "." +
                                 std::to_string(webkit_get_micro_version());
    return v.c_str();
  }

 private:
  WindowState* state_ = nullptr;
};

}  // namespace

}  // namespace sorvia::platform

extern "C" __attribute__((visibility("default"))) sorvia::platform::WebviewModule* sorvia_webview_module() {
  static sorvia::platform::Module module;
  return &module;
}
