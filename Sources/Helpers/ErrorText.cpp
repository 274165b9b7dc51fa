#include "Helpers/ErrorText.h"

#include <cerrno>
#include <regex>

#include "Helpers/Text.h"

namespace ErrorText {

namespace {
const std::string kOffline = "The computer is offline. Check the internet connection.";
const std::string kNotAllowed = "Varnlight is not allowed to use that folder. Choose another folder or check its permissions.";
const std::string kGone = "The file or folder is no longer there.";
const std::string kFull = "The disk is full.";
const std::string kReadOnly = "That disk is read-only.";
const std::string kSystem = "The system reported a problem. Try again.";

bool search(const std::string& t, const char* pattern) {
  return std::regex_search(t, std::regex(pattern, std::regex::icase | std::regex::ECMAScript));
}

std::optional<std::string> network(long code) {
  switch (code) {
    case Error::Cancelled: return std::string();
    case Error::NotConnected:
    case Error::ConnectionLost:
    case Error::DataNotAllowed:
    case Error::RoamingOff: return kOffline;
    case Error::TimedOut: return std::string("The server took too long to answer. Try again.");
    case Error::CannotFindHost:
    case Error::CannotConnect:
    case Error::DnsFailed: return std::string("Could not reach the server. Check the internet connection.");
    case Error::SecureConnectionFailed:
    case Error::CertificateUntrusted:
    case Error::CertificateBadDate:
    case Error::CertificateNotYetValid:
    case Error::CertificateUnknownRoot:
      return std::string("A secure connection could not be made. Check the computer's date and time.");
    default: return std::string("A network problem stopped it. Try again.");
  }
}

std::optional<std::string> file(long code) {
  switch (code) {
    case Error::NoSuchFile:
    case Error::ReadNoSuchFile: return kGone;
    case Error::ReadNoPermission:
    case Error::WriteNoPermission: return kNotAllowed;
    case Error::ReadCorrupt:
    case Error::ParseFailed: return std::string("The file is damaged.");
    case Error::OutOfSpace: return kFull;
    case Error::ReadOnlyVolume: return kReadOnly;
    case Error::UserCancelled: return std::string();
    default: return std::nullopt;
  }
}

std::optional<std::string> posix(long code) {
  switch (code) {
    case EPERM:
    case EACCES: return kNotAllowed;
    case ENOENT: return kGone;
    case ENOSPC:
    case EDQUOT: return kFull;
    case EROFS: return kReadOnly;
    default: return std::nullopt;
  }
}

std::optional<std::string> media(long code) {
  switch (code) {
    case Error::MediaDiskFull: return kFull;
    case Error::MediaUnknown:
    case Error::MediaServicesReset:
    case Error::MediaInterrupted: return std::string("The system stopped the writer. Check the disk and try again.");
    default: return std::nullopt;
  }
}
}  // namespace

std::string reason(const Error& e) {
  if (e.domain == Error::Network) return *network(e.code);
  if (e.domain == Error::File)
    if (auto r = file(e.code)) return *r;
  if (e.domain == Error::Posix)
    if (auto r = posix(e.code)) return *r;
  if (e.underlying && e.underlying->domain == Error::Posix && (e.underlying->code == ENOSPC || e.underlying->code == EDQUOT))
    return kFull;
  if (e.domain == Error::Media)
    if (auto r = media(e.code)) return *r;
  if (e.domain == Error::System) return kSystem;
  return text(e.message);
}

std::string explain(const Error& error, const std::string& context) {
  std::string r = reason(error);
  if (!context.empty()) return r.empty() ? context + "." : context + ". " + r;
  return r.empty() ? "Something went wrong. Try again." : r;
}

std::string text(const std::string& message) {
  std::string t = Text::trim(message);
  if (t.empty()) return t;
  if (search(t, R"(invalid_grant|invalid_token|token (has )?(expired|been revoked)|\b401\b|unauthori[sz]ed)"))
    return "The sign-in has expired. Connect the account again.";
  if (search(t, R"(access_denied|\b403\b|forbidden|insufficient.?permission)"))
    return "The account did not allow it. Check its permissions and connect again.";
  if (search(t, R"(\b429\b|rate.?limit|quota)")) return "The service is busy or the daily limit is reached. Try again later.";
  // "^" and "$" stand for the whole text, not a line, so anchor by hand: ECMAScript regexes here
  // treat them per line only when asked, but be explicit about it.
  if (std::regex_match(t, std::regex(R"(HTTP 5\d\d)", std::regex::icase)) || search(t, R"(\b50[0234]\b)"))
    return "The service had a problem. Try again in a moment.";
  if (std::regex_match(t, std::regex(R"(HTTP 404)", std::regex::icase))) return "The service could not find it. It may have been removed.";
  if (std::regex_match(t, std::regex(R"(HTTP \d{3})", std::regex::icase)) || search(t, R"(invalid_request|invalid_client|unsupported_grant)"))
    return "The service turned the request down. Try again, or connect the account again.";
  if (t.find('\n') != std::string::npos || search(t, R"(ffmpeg|Invalid data found|Conversion failed|moov atom|Error (opening|while))"))
    return search(t, "No such file or directory") ? kGone : "The video could not be processed.";
  if (search(t, R"(OSStatus|couldn.t be completed|error -?\d{3,}|\(-?\d{3,}\))")) return kSystem;
  if (Text::length(t) > 200) return Text::cut(t, 200) + "…";
  return t;
}

}  // namespace ErrorText
