#include "Helpers/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "Platform/Crypto/Crypto.h"

namespace Files {

std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool makeFolders(const std::string& path, unsigned mode) {
  if (path.empty()) return false;
  // Each missing folder is made with the mode (the umask may only take bits away, so it is set
  // again on the new folder); folders that exist already keep theirs, except that a private
  // folder asked for is made private whoever made it first.
  std::string sofar = path.front() == '/' ? "/" : "";
  size_t from = 0;
  while (from <= path.size()) {
    size_t slash = path.find('/', from);
    if (slash == std::string::npos) slash = path.size();
    if (slash > from) {
      sofar = join(sofar, path.substr(from, slash - from));
      if (::mkdir(sofar.c_str(), static_cast<mode_t>(mode)) == 0) {
        ::chmod(sofar.c_str(), static_cast<mode_t>(mode));
      } else if (errno != EEXIST) {
        return false;
      }
    }
    from = slash + 1;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  if (ok && (mode & 077) == 0 && (st.st_mode & 077) != 0 && st.st_uid == ::getuid())
    ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
  ::close(fd);
  return ok;
}

std::string home() {
  if (const char* h = std::getenv("HOME"); h && *h) return h;
  if (auto* pw = ::getpwuid(::getuid())) return pw->pw_dir;
  return "/";
}

std::optional<Error> writeAtomic(const std::string& path, std::string_view bytes, WriteOptions options) {
  std::string folder = folderOf(path);
  if (options.makeFolder) makeFolders(folder);
  uint32_t salt = 0;
  Crypto::randomBytes(&salt, sizeof salt);
  std::string tmp = join(folder, "." + nameOf(path) + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(salt));
  mode_t mode = options.owner ? 0600 : 0644;
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) return Error::posix(errno, "cannot create " + tmp);
  auto fail = [&](int err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return Error::posix(err, "cannot write " + path);
  };
  size_t off = 0;
  while (off < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    off += static_cast<size_t>(n);
  }
  if (options.owner) ::fchmod(fd, 0600);
  if (::fsync(fd) != 0 && errno != EINVAL) return fail(errno);
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return Error::posix(err, "cannot write " + path);
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return Error::posix(err, "cannot replace " + path);
  }
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return std::nullopt;
}

std::optional<std::string> read(const std::string& path, size_t maxBytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (out.size() + static_cast<size_t>(n) > maxBytes) {
      ::close(fd);
      return std::nullopt;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

}  // namespace Files
