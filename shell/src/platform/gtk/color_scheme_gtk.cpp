/*
 * Sets GTK's prefer-dark setting from the desktop's light or dark choice and keeps it in step. The
 * settings portal on the session bus is tried first: its current value is read synchronously, then
 * its SettingChanged signal is followed. Only when no portal answers with a number is the GNOME
 * interface schema in GSettings read and watched instead. Both paths end in preferDark, and the
 * object each one listens through stays in a file-level holder for the life of the process.
 */
#include "color_scheme_gtk.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <cstring>
#include <memory>
#include <optional>

namespace sorvia::platform {

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColorScheme = "color-scheme";
constexpr const char* kInterfaceSchema = "org.gnome.desktop.interface";
// A running portal answers in moments; start-up does not wait long for one that does not.
constexpr int kPortalAnswerMs = 1000;

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
// Held for the life of the process: the connection that hears the portal's changes, or the settings.
std::unique_ptr<GDBusConnection, ObjectUnref> portalBus;
// At most one of the two holders is filled, since GSettings is tried only after the portal failed.
std::unique_ptr<GSettings, ObjectUnref> interfaceSettings;

void preferDark(bool dark) {
  // Acts on the default GtkSettings, so GTK must already be initialised.
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
}

// The portal's value, however many variants wrap it: 1 is prefer-dark, 0 no preference, 2 prefer-light.
std::optional<guint32> schemeOf(GVariant* value) {
  // A reference of its own is taken so the loop can unref each wrapper it steps past without
  // touching the caller's value.
  GVariant* v = g_variant_ref(value);
  while (g_variant_is_of_type(v, G_VARIANT_TYPE_VARIANT)) {
    GVariant* inner = g_variant_get_variant(v);
    g_variant_unref(v);
    v = inner;
  }
  std::optional<guint32> scheme;
  // Any other type, such as a string, gives no scheme.
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) scheme = g_variant_get_uint32(v);
  g_variant_unref(v);
  return scheme;
}

std::optional<guint32> readPortal(GDBusConnection* bus) {
  // ReadOne is the current call; portals older than it only have Read.
  for (const char* method : {"ReadOne", "Read"}) {
    // Each attempt waits up to kPortalAnswerMs, so a silent portal can hold start-up for about two
    // seconds across both methods.
    GVariant* reply =
        g_dbus_connection_call_sync(bus, kPortal, kPortalPath, kSettingsInterface, method,
                                    g_variant_new("(ss)", kAppearance, kColorScheme), G_VARIANT_TYPE("(v)"),
                                    G_DBUS_CALL_FLAGS_NONE, kPortalAnswerMs, nullptr, nullptr);
    // A failed call, an unknown method or a reply not shaped "(v)" moves on to the next method.
    if (!reply) continue;
    GVariant* value = g_variant_get_child_value(reply, 0);
    auto scheme = schemeOf(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    // A reply whose value is not a uint32 ends the search with no scheme; Read is not tried after
    // it.
    return scheme;
  }
  return std::nullopt;
}

void onPortalChange(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                    GVariant* parameters, gpointer) {
  // The subscription already filters on the appearance namespace, but the shape is checked because
  // g_variant_get expects exactly "(ssv)".
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
  const gchar *space = nullptr, *key = nullptr;
  GVariant* value = nullptr;
  g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
  if (std::strcmp(space, kAppearance) == 0 && std::strcmp(key, kColorScheme) == 0) {
    // Example: 1 turns dark on, 0 or 2 turns it off, and a value that is not a number leaves the
    // setting as it was.
    if (const auto scheme = schemeOf(value)) preferDark(*scheme == 1);
  }
  g_variant_unref(value);
}

bool followPortal() {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return false;
  std::unique_ptr<GDBusConnection, ObjectUnref> held(bus);
  const auto scheme = readPortal(bus);
  // With no usable answer, held drops the connection and the caller falls back to GSettings.
  if (!scheme) return false;
  preferDark(*scheme == 1);
  // Subscribed only after the first read succeeded, with arg0 limited to the appearance namespace.
  g_dbus_connection_signal_subscribe(bus, kPortal, kSettingsInterface, "SettingChanged", kPortalPath,
                                     kAppearance, G_DBUS_SIGNAL_FLAGS_NONE, onPortalChange, nullptr, nullptr);
  portalBus = std::move(held);
  return true;
}

void applyInterfaceSetting(GSettings* settings) {
  gchar* scheme = g_settings_get_string(settings, kColorScheme);
  // Only "prefer-dark" turns dark on; "default", "prefer-light" or any other string turns it off.
  preferDark(g_strcmp0(scheme, "prefer-dark") == 0);
  g_free(scheme);
}

bool followGSettings() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return false;
  // Looked up first, parents included, because g_settings_new aborts on a schema that is not
  // installed.
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, kInterfaceSchema, TRUE);
  if (!schema) return false;
  const bool hasKey = g_settings_schema_has_key(schema, kColorScheme);
  g_settings_schema_unref(schema);
  if (!hasKey) return false;
  // Kept in interfaceSettings so the changed signal keeps arriving after this returns.
  interfaceSettings.reset(g_settings_new(kInterfaceSchema));
  applyInterfaceSetting(interfaceSettings.get());
  g_signal_connect(interfaceSettings.get(), "changed::color-scheme",
                   G_CALLBACK(+[](GSettings* s, gchar*, gpointer) { applyInterfaceSetting(s); }), nullptr);
  return true;
}

}  // namespace

void followDesktopColorScheme() {
  // With neither source available nothing is set.
  if (!followPortal()) followGSettings();
}

}  // namespace sorvia::platform
