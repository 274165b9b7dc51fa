#pragma once
// The one error value of the program. errno, Qt network errors and FFmpeg's AVERROR codes all
// convert into it; `ErrorText` turns it into a sentence for people.
#include <memory>
#include <string>

struct Error {
  // Domains, by where the error came from.
  static constexpr const char* Network = "network";  // codes: NetworkCode
  static constexpr const char* File = "file";        // codes: FileCode
  static constexpr const char* Posix = "posix";      // codes: errno values
  static constexpr const char* Media = "media";      // codes: MediaCode (media writer)
  static constexpr const char* System = "system";    // other status codes of system libraries
  static constexpr const char* Ffmpeg = "ffmpeg";    // AVERROR codes that are not errno values

  enum NetworkCode : long {
    Cancelled = -999,
    NotConnected = -1009,
    ConnectionLost = -1005,
    DataNotAllowed = -1020,
    RoamingOff = -1018,
    TimedOut = -1001,
    CannotFindHost = -1003,
    CannotConnect = -1004,
    DnsFailed = -1006,
    SecureConnectionFailed = -1200,
    CertificateUntrusted = -1202,
    CertificateBadDate = -1201,
    CertificateNotYetValid = -1204,
    CertificateUnknownRoot = -1203,
    OtherNetwork = -1,
  };
  enum FileCode : long {
    NoSuchFile = 4,
    ReadNoSuchFile = 260,
    ReadNoPermission = 257,
    WriteNoPermission = 513,
    ReadCorrupt = 259,
    ParseFailed = 3840,
    OutOfSpace = 640,
    ReadOnlyVolume = 642,
    UserCancelled = 3072,
  };
  enum MediaCode : long {
    MediaDiskFull = -11807,
    MediaUnknown = -11800,
    MediaServicesReset = -11819,
    MediaInterrupted = -11847,
  };

  std::string domain;
  long code = 0;
  std::string message;
  std::shared_ptr<const Error> underlying;

  static Error posix(int err, const std::string& context = {});
  // From a QNetworkReply::NetworkError value.
  static Error network(int qtNetworkError, const std::string& message = {});
  // From an FFmpeg AVERROR code; errno-based codes become Posix errors.
  static Error av(int averror, const std::string& message = {});
  static Error file(long code, const std::string& message = {});
  Error wrapping(Error inner) const;
};
