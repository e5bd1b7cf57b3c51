// The web-process side of the bytes port. In the top frame of the app's own origin only, it gives the
// bridge script one function, port(call, settle), that carries a call to the shell as a user message. A raw
// body goes as a memory file beside the message; a reply of bytes comes back as a sealed memory file read
// straight into an ArrayBuffer. So file bytes are never turned into text, and cross the process boundary
// without being copied into a message. Every check of the call (key, grants, scope) stays in the shell.
#include <fcntl.h>
#include <gio/gunixfdlist.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webkit2/webkit-web-extension.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr const char* kPortCall = "sorvia-port-call";
constexpr const char* kPortName = "__SHELL_BYTES_PORT__";

WebKitWebExtension* extension = nullptr;
std::string appOrigin;

bool isAppAddress(const char* uri) {
  if (!uri) return false;
  const std::string u(uri);
  return u == appOrigin || u.rfind(appOrigin + "/", 0) == 0;
}

std::string textOf(JSCValue* object, const char* property) {
  JSCValue* v = jsc_value_object_get_property(object, property);
  std::string out;
  if (jsc_value_is_string(v)) {
    gchar* text = jsc_value_to_string(v);
    out = text;
    g_free(text);
  }
  g_object_unref(v);
  return out;
}

// The typed array's bytes in a memory file; -1 when it cannot be made.
int memoryFileOf(JSCValue* bytes) {
  gsize length = 0;
  const auto* data = static_cast<const guint8*>(jsc_value_typed_array_get_data(bytes, &length));
  const int fd = memfd_create("sorvia-body", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return -1;
  for (gsize done = 0; done < length;) {
    const ssize_t n = write(fd, data + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      return -1;
    }
    done += static_cast<gsize>(n);
  }
  // What the shell writes to disk cannot change under it any more.
  fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
  return fd;
}

// The memory file's bytes in a new ArrayBuffer, read into it straight from the file: one copy, made by the
// kernel. (JavaScriptCore keeps array buffers in a memory cage of its own, so it cannot take the mapping.)
JSCValue* arrayBufferOf(JSCContext* context, int fd) {
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) return nullptr;
  const auto size = static_cast<gsize>(st.st_size);
  JSCValue* array = jsc_value_new_typed_array(context, JSC_TYPED_ARRAY_UINT8, size);
  gsize length = 0;
  auto* data = static_cast<guint8*>(jsc_value_typed_array_get_data(array, &length));
  for (gsize done = 0; done < size;) {
    const ssize_t n = pread(fd, data + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      g_object_unref(array);
      return nullptr;
    }
    done += static_cast<gsize>(n);
  }
  JSCValue* buffer = jsc_value_typed_array_get_buffer(array);
  g_object_unref(array);
  return buffer;
}

// One call on its way; `settle(kind, payload)` is the bridge's.
struct Pending {
  explicit Pending(JSCValue* fn) : settle(JSC_VALUE(g_object_ref(fn))) {}
  ~Pending() { g_object_unref(settle); }
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;
  JSCValue* settle;
};

void settle(const Pending& p, const char* kind, JSCValue* payload) {
  JSCContext* context = jsc_value_get_context(p.settle);
  JSCValue* kindValue = jsc_value_new_string(context, kind);
  JSCValue* result =
      jsc_value_function_call(p.settle, JSC_TYPE_VALUE, kindValue, JSC_TYPE_VALUE, payload, G_TYPE_NONE);
  if (result) g_object_unref(result);
  g_object_unref(kindValue);
}

void settleText(const Pending& p, const char* kind, const char* text) {
  JSCValue* payload = jsc_value_new_string(jsc_value_get_context(p.settle), text);
  settle(p, kind, payload);
  g_object_unref(payload);
}

void onReply(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Pending> p(static_cast<Pending*>(data));
  GError* error = nullptr;
  WebKitUserMessage* reply =
      webkit_web_page_send_message_to_view_finish(WEBKIT_WEB_PAGE(source), result, &error);
  if (!reply) {
    // No answer will come (the shell did not take the message): the call fails rather than hang.
    settleText(*p, "failed", error ? error->message : "no reply");
    if (error) g_error_free(error);
    return;
  }
  GVariant* params = webkit_user_message_get_parameters(reply);
  const char* kind = "failed";
  const char* text = "the shell answered in an unknown form";
  if (params && g_variant_is_of_type(params, G_VARIANT_TYPE("(ss)")))
    g_variant_get(params, "(&s&s)", &kind, &text);
  if (std::strcmp(kind, "bytes") == 0) {
    GUnixFDList* fds = webkit_user_message_get_fd_list(reply);
    const int fd = fds && g_unix_fd_list_get_length(fds) > 0 ? g_unix_fd_list_get(fds, 0, nullptr) : -1;
    JSCValue* buffer = arrayBufferOf(jsc_value_get_context(p->settle), fd);
    if (fd >= 0) close(fd);
    if (buffer) {
      settle(*p, "bytes", buffer);
      g_object_unref(buffer);
    } else {
      settleText(*p, "failed", "the reply's bytes could not be mapped");
    }
  } else {
    settleText(*p, kind, text);
  }
  g_object_unref(reply);
}

// port(call, settle), call = {k, c, h, a, b}: texts, and b a Uint8Array or absent.
void onPortCall(JSCValue* call, JSCValue* settleFn, gpointer pageId) {
  WebKitWebPage* page = webkit_web_extension_get_page(extension, reinterpret_cast<std::uintptr_t>(pageId));
  if (!page || !jsc_value_is_object(call) || !jsc_value_is_function(settleFn)) return;
  auto pending = std::make_unique<Pending>(settleFn);
  GVariant* params = g_variant_new("(ssss)", textOf(call, "k").c_str(), textOf(call, "c").c_str(),
                                   textOf(call, "h").c_str(), textOf(call, "a").c_str());
  WebKitUserMessage* message = nullptr;
  JSCValue* body = jsc_value_object_get_property(call, "b");
  if (jsc_value_is_typed_array(body)) {
    const int fd = memoryFileOf(body);
    if (fd < 0) {
      g_variant_unref(g_variant_ref_sink(params));
      g_object_unref(body);
      settleText(*pending, "failed", std::strerror(errno));
      return;
    }
    GUnixFDList* fds = g_unix_fd_list_new_from_array(&fd, 1);  // takes the descriptor
    message = webkit_user_message_new_with_fd_list(kPortCall, params, fds);
    g_object_unref(fds);
  } else {
    message = webkit_user_message_new(kPortCall, params);
  }
  g_object_unref(body);
  webkit_web_page_send_message_to_view(page, message, nullptr, onReply, pending.release());
}

void onWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  if (!webkit_frame_is_main_frame(frame) || !isAppAddress(webkit_frame_get_uri(frame))) return;
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  const auto id = reinterpret_cast<gpointer>(static_cast<std::uintptr_t>(webkit_web_page_get_id(page)));
  JSCValue* port = jsc_value_new_function(context, kPortName, G_CALLBACK(onPortCall), id, nullptr,
                                          G_TYPE_NONE, 2, JSC_TYPE_VALUE, JSC_TYPE_VALUE);
  JSCValue* global = jsc_context_get_global_object(context);
  // Configurable, so that the bridge script can take it out of reach before the page's scripts run.
  jsc_value_object_define_property_data(global, kPortName, JSC_VALUE_PROPERTY_CONFIGURABLE, port);
  g_object_unref(global);
  g_object_unref(port);
  g_object_unref(context);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension* ext,
                                                                               const GVariant* data) {
  extension = ext;
  if (data && g_variant_is_of_type(const_cast<GVariant*>(data), G_VARIANT_TYPE_STRING)) {
    appOrigin = g_variant_get_string(const_cast<GVariant*>(data), nullptr);
  }
  if (appOrigin.empty()) return;
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(onWindowObjectCleared), nullptr);
}
