#include "Helpers/Error.h"

#include <QNetworkReply>
#include <cstring>

Error Error::posix(int err, const std::string& context) {
  std::string text = std::strerror(err);
  return Error{Posix, err, context.empty() ? text : context + ": " + text, nullptr};
}

Error Error::network(int q, const std::string& message) {
  long code = OtherNetwork;
  switch (static_cast<QNetworkReply::NetworkError>(q)) {
    case QNetworkReply::OperationCanceledError: code = Cancelled; break;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: code = NotConnected; break;
    case QNetworkReply::RemoteHostClosedError: code = ConnectionLost; break;
    case QNetworkReply::TimeoutError: code = TimedOut; break;
    case QNetworkReply::HostNotFoundError: code = CannotFindHost; break;
    case QNetworkReply::ConnectionRefusedError: code = CannotConnect; break;
    case QNetworkReply::SslHandshakeFailedError: code = SecureConnectionFailed; break;
    default: break;
  }
  return Error{Network, code, message, nullptr};
}

namespace {
constexpr int tag(char a, char b, char c, char d) {
  return -static_cast<int>(static_cast<unsigned>(a) | (static_cast<unsigned>(b) << 8) | (static_cast<unsigned>(c) << 16) |
                           (static_cast<unsigned>(d) << 24));
}
}  // namespace

Error Error::av(int averror, const std::string& message) {
  // AVERROR(e) is -e for errno values; FFmpeg's own codes are negated four-letter tags.
  if (averror < 0 && averror > -4096) return posix(-averror, message);
  std::string text = message;
  if (text.empty()) {
    if (averror == tag('E', 'O', 'F', ' ')) text = "End of file";
    else if (averror == tag('I', 'N', 'D', 'A')) text = "Invalid data found when processing input";
    else if (averror == tag(static_cast<char>(0xF8), 'D', 'E', 'C')) text = "Decoder not found";
    else if (averror == tag(static_cast<char>(0xF8), 'E', 'N', 'C')) text = "Encoder not found";
    else text = "ffmpeg error " + std::to_string(averror);
  }
  return Error{Ffmpeg, averror, text, nullptr};
}

Error Error::file(long c, const std::string& message) { return Error{File, c, message, nullptr}; }

Error Error::wrapping(Error inner) const {
  Error e = *this;
  e.underlying = std::make_shared<const Error>(std::move(inner));
  return e;
}
