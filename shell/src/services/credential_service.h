#pragma once

#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "bridge/call.h"

namespace sorvia {

struct SecretError {
  std::string message;
};

// The failures the page tells apart, by these exact texts: no Secret Service on the session bus, and a
// keyring that stayed locked (not unlocked when asked, or no way to ask).
inline constexpr std::string_view kKeyringMissing = "no keyring answers on the session bus";
inline constexpr std::string_view kKeyringLocked = "the keyring is locked";

// The protected credential storage of the signed-in user.
class SecretStore {
 public:
  virtual ~SecretStore() = default;
  virtual std::optional<SecretError> store(const std::string& name, const std::string& secret) = 0;
  virtual std::variant<std::optional<std::string>, SecretError> lookup(const std::string& name) = 0;
  virtual std::optional<SecretError> clear(const std::string& name) = 0;
};

// "plugin:credentials|set" {name, secret}, "|get" {name} -> text or null, "|delete" {name}. The serial
// executor keeps the page's order of writes for a name.
class CredentialService : public bridge::Service {
 public:
  CredentialService(SecretStore& store, bridge::Executor serial, std::ostream& log = std::cerr)
      : store_(store), serial_(std::move(serial)), log_(log) {}
  std::string_view name() const override { return "credentials"; }
  bool handle(std::string_view command, const bridge::Call& call, const bridge::Respond& respond) override;

 private:
  SecretStore& store_;
  bridge::Executor serial_;
  std::ostream& log_;
};

}  // namespace sorvia
