#include "secret_store_libsecret.h"

#include <libsecret/secret.h>

namespace sorvia::platform {

namespace {

const SecretSchema* schema() {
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

SecretError takeError(GError* error) {
  SecretError e{std::string("credential storage failed: ") + (error ? error->message : "unknown error")};
  if (error) g_error_free(error);
  return e;
}

}  // namespace

std::optional<SecretError> LibsecretStore::store(const std::string& name, const std::string& secret) {
  GError* error = nullptr;
  // The label names the entry only; the secret itself never appears outside the store.
  const std::string label = "Sorvia credential " + name;
  if (!secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                                  &error, "name", name.c_str(), nullptr)) {
    return takeError(error);
  }
  return std::nullopt;
}

std::variant<std::optional<std::string>, SecretError> LibsecretStore::lookup(const std::string& name) {
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "name", name.c_str(), nullptr);
  if (error) return takeError(error);
  if (!secret) return std::optional<std::string>();
  std::string out(secret);
  secret_password_free(secret);
  return std::optional<std::string>(std::move(out));
}

std::optional<SecretError> LibsecretStore::clear(const std::string& name) {
  GError* error = nullptr;
  secret_password_clear_sync(schema(), nullptr, &error, "name", name.c_str(), nullptr);
  if (error) return takeError(error);
  return std::nullopt;
}

}  // namespace sorvia::platform
