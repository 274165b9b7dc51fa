#include "Platform/Keychain/SecretServiceKeychain.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

// The precompiled Qt headers define "signals" as a macro, which glib's headers use as a name.
#ifdef signals
#undef signals
#endif
#include <libsecret/secret.h>

#include "Platform/Keychain/Keychain.h"

namespace {
const SecretSchema* schema() {
  static const SecretSchema s = {
      "app.varnlight.Native.Secret",
      SECRET_SCHEMA_NONE,
      {
          {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
  };
  return &s;
}

// Without a session bus there is nothing to ask; trying would make glib spawn a bus of its own.
bool sessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st;
  return runtime && *runtime && ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

std::string taken(GError* error) {
  std::string text = error && error->message ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}
}  // namespace

bool SecretServiceKeychain::available() {
  if (!sessionBus()) return false;
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (!service) {
    taken(error);
    return false;
  }
  g_object_unref(service);
  return true;
}

std::optional<KeychainError> SecretServiceKeychain::set(const std::string& service, const std::string& account, const std::string& secret) {
  GError* error = nullptr;
  std::string label = service + ": " + account;
  gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr, &error,
                                           "service", service.c_str(), "account", account.c_str(), nullptr);
  if (ok) return std::nullopt;
  return KeychainError{KeychainError::Refused, "The keyring did not save the key: " + taken(error)};
}

std::optional<std::string> SecretServiceKeychain::get(const std::string& service, const std::string& account) {
  GError* error = nullptr;
  gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "service", service.c_str(), "account", account.c_str(), nullptr);
  if (!found) {
    if (error) taken(error);
    return std::nullopt;
  }
  std::string out = found;
  secret_password_free(found);
  return out;
}

bool SecretServiceKeychain::remove(const std::string& service, const std::string& account) {
  GError* error = nullptr;
  gboolean ok = secret_password_clear_sync(schema(), nullptr, &error, "service", service.c_str(), "account", account.c_str(), nullptr);
  if (error) taken(error);
  return ok;
}

std::optional<std::string> SecretServiceKeychain::find(const std::map<std::string, std::string>& attributes) {
  if (!available()) return std::nullopt;
  GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
  for (const auto& [k, v] : attributes) g_hash_table_insert(table, const_cast<char*>(k.c_str()), const_cast<char*>(v.c_str()));
  GError* error = nullptr;
  gchar* found = secret_password_lookupv_sync(nullptr, table, nullptr, &error);
  g_hash_table_unref(table);
  if (error) taken(error);
  if (!found) return std::nullopt;
  std::string out = found;
  secret_password_free(found);
  return out;
}
