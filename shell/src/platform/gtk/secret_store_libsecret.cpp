/*
 * Keeps named secrets in the session's Secret Service under one schema with a single "name"
 * attribute. Every failure passes through takeError, which frees the GError and maps it to the
 * missing-keyring, locked-keyring or generic SecretError. A store first unlocks the default
 * collection, while lookup relies on libsecret to unlock and then searches again to tell an absent
 * key from a locked one. clear treats a name with nothing stored as success.
 */
#include "secret_store_libsecret.h"

#include <libsecret/secret.h>

#include <memory>

namespace sorvia::platform {

namespace {

const SecretSchema* schema() {
  // Built once and kept static because each libsecret call reads it; the entry with a null name
  // ends the attribute list.
  static const SecretSchema s = {
      "com.qvplan.app.Credential",
      SECRET_SCHEMA_NONE,
      {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &s;
}

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, ObjectUnref>;

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using OwnedError = std::unique_ptr<GError, ErrorFree>;

struct ListFree {
  void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using OwnedList = std::unique_ptr<GList, ListFree>;

// Each of these D-Bus errors means no Secret Service is reachable on the session bus.
bool noService(const GError* error) {
  return g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER) ||
         g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NO_SERVER);
}

// Takes ownership of raw and frees it; an absent service is checked before a locked item, and
// anything else carries GLib's message.
SecretError takeError(GError* raw) {
  const OwnedError error(raw);
  if (noService(error.get())) return {std::string(kKeyringMissing)};
  if (g_error_matches(error.get(), SECRET_ERROR, SECRET_ERROR_IS_LOCKED))
    return {std::string(kKeyringLocked)};
  return {std::string("credential storage failed: ") + (error ? error->message : "unknown error")};
}

// A locked default keyring is unlocked first, through the desktop's own prompt where it has one; a store
// into it would otherwise fail, or land nowhere the next start can read.
std::optional<SecretError> unlockDefaultCollection() {
  GError* error = nullptr;
  const Owned<SecretService> service(secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error));
  if (!service) return takeError(error);
  const Owned<SecretCollection> collection(secret_collection_for_alias_sync(
      service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error));
  if (error) return takeError(error);
  // No default collection, or an unlocked one, needs nothing more.
  if (!collection || !secret_collection_get_locked(collection.get())) return std::nullopt;
  // A one-node list on the stack that only names the collection; it is never freed, only the
  // returned list is.
  GList one{collection.get(), nullptr, nullptr};
  GList* unlocked = nullptr;
  secret_service_unlock_sync(service.get(), &one, nullptr, &unlocked, &error);
  const OwnedList opened(unlocked);
  if (error) return takeError(error);
  // No error but nothing unlocked counts as still locked.
  if (!opened) return SecretError{std::string(kKeyringLocked)};
  return std::nullopt;
}

}  // namespace

std::optional<SecretError> LibsecretStore::store(const std::string& name, const std::string& secret) {
  // A keyring that stays locked ends the store before anything is written.
  if (auto locked = unlockDefaultCollection()) return locked;
  GError* error = nullptr;
  // The label names the entry only; the secret itself never appears outside the store.
  const std::string label = "Sorvia credential " + name;
  // The item goes to the default collection with the name attribute, which lookup and clear match
  // on.
  if (!secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                                  &error, "name", name.c_str(), nullptr)) {
    return takeError(error);
  }
  return std::nullopt;
}

std::variant<std::optional<std::string>, SecretError> LibsecretStore::lookup(const std::string& name) {
  GError* error = nullptr;
  // The lookup asks to unlock a locked item itself.
  gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "name", name.c_str(), nullptr);
  if (error) return takeError(error);
  if (secret) {
    std::string out(secret);
    secret_password_free(secret);
    return std::optional<std::string>(std::move(out));
  }
  // Nothing came back: either no key was kept, or it is kept in a keyring that stayed locked.
  GList* found = secret_password_search_sync(schema(), SECRET_SEARCH_ALL, nullptr, &error, "name",
                                             name.c_str(), nullptr);
  const OwnedList items(found);
  if (error) return takeError(error);
  if (items) return SecretError{std::string(kKeyringLocked)};
  // An empty optional: nothing is stored under this name.
  return std::optional<std::string>();
}

std::optional<SecretError> LibsecretStore::clear(const std::string& name) {
  GError* error = nullptr;
  // The return value is ignored, so a name with nothing stored clears without error; only a GError
  // fails.
  secret_password_clear_sync(schema(), nullptr, &error, "name", name.c_str(), nullptr);
  if (error) return takeError(error);
  return std::nullopt;
}

}  // namespace sorvia::platform
