#pragma once
// File writes that never leave a half-written file and never expose a private file: the bytes
// go to a new temporary file in the same folder (created O_EXCL with its final mode, so a
// secret is never world-readable even briefly), are synced, then renamed over the target.
#include <optional>
#include <string>

#include "Helpers/Error.h"

namespace Files {
struct WriteOptions {
  bool owner = false;  // mode 0600 instead of 0644
  bool makeFolder = true;
};
// Nothing on success, else the error.
std::optional<Error> writeAtomic(const std::string& path, std::string_view bytes, WriteOptions options = {});
std::optional<std::string> read(const std::string& path, size_t maxBytes = 256u << 20);
bool exists(const std::string& path);
bool makeFolders(const std::string& path, unsigned mode = 0755);
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);
std::string join(const std::string& folder, const std::string& name);
// The user's home folder.
std::string home();
}  // namespace Files
