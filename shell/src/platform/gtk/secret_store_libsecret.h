#pragma once

#include "services/credential_service.h"

namespace sorvia::platform {

// The Secret Service of the desktop session (gnome-keyring and the like), under the schema
// "com.qvplan.app.Credential" with one attribute "name". Nothing is ever kept elsewhere.
class LibsecretStore : public SecretStore {
 public:
  std::optional<SecretError> store(const std::string& name, const std::string& secret) override;
  std::variant<std::optional<std::string>, SecretError> lookup(const std::string& name) override;
  std::optional<SecretError> clear(const std::string& name) override;
};

}  // namespace sorvia::platform
