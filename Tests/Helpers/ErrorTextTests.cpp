#include <gtest/gtest.h>

#include <QNetworkReply>
#include <cerrno>

#include "Helpers/ErrorText.h"

namespace {
const std::string kExpired = "The sign-in has expired. Connect the account again.";
const std::string kDenied = "The account did not allow it. Check its permissions and connect again.";
const std::string kBusy = "The service is busy or the daily limit is reached. Try again later.";
const std::string kTrouble = "The service had a problem. Try again in a moment.";
const std::string kNotFound = "The service could not find it. It may have been removed.";
const std::string kTurnedDown = "The service turned the request down. Try again, or connect the account again.";
const std::string kVideo = "The video could not be processed.";
const std::string kGone = "The file or folder is no longer there.";
const std::string kSystem = "The system reported a problem. Try again.";
}  // namespace

TEST(ErrorText, MessagesAreWordedByTheFirstPatternThatMatches) {
  const std::pair<std::string, std::string> cases[] = {
      {"HTTP 503", kTrouble},
      {"the upstream said 502 and gave up", kTrouble},
      {"HTTP 5030", "HTTP 5030"},
      {"HTTP 404", kNotFound},
      {"HTTP 404 page missing", "HTTP 404 page missing"},
      {"HTTP 418", kTurnedDown},
      {"invalid_client", kTurnedDown},
      {"The token has been revoked", kExpired},
      {"TOKEN EXPIRED", kExpired},
      {"401 from ffmpeg", kExpired},
      {"error 403 forbidden", kDenied},
      {"You hit the rate limit", kBusy},
      {"overquotaexceeded", kBusy},
      {"first line\nsecond line", kVideo},
      {"first line\nNo such file or directory", kGone},
      {"moov atom not found", kVideo},
      {"The operation couldn't be completed (-12345)", kSystem},
      {"two\nlines error -1234", kVideo},
      {"  \n\t ", ""},
      {"  plain words  ", "plain words"},
  };
  for (const auto& [message, expected] : cases) EXPECT_EQ(ErrorText::text(message), expected) << message;
}

TEST(ErrorText, LongMessagesAreCutAt200Characters) {
  std::string exact(200, 'x');
  EXPECT_EQ(ErrorText::text(exact), exact);
  std::string longer(250, 'y');
  EXPECT_EQ(ErrorText::text(longer), std::string(200, 'y') + "…");
}

TEST(ErrorText, ErrorsAreWordedByDomainAndCode) {
  struct Case {
    Error error;
    std::string reason;
  };
  const Case cases[] = {
      {Error::network(QNetworkReply::OperationCanceledError), ""},
      {Error::network(QNetworkReply::TimeoutError), "The server took too long to answer. Try again."},
      {Error::network(QNetworkReply::HostNotFoundError), "Could not reach the server. Check the internet connection."},
      {Error::network(QNetworkReply::SslHandshakeFailedError),
       "A secure connection could not be made. Check the computer's date and time."},
      {Error::network(QNetworkReply::ProtocolFailure), "A network problem stopped it. Try again."},
      {Error::posix(ENOSPC), "The disk is full."},
      {Error::posix(EROFS), "That disk is read-only."},
      {Error::posix(ENOENT), kGone},
      {Error::posix(EACCES), "Varnlight is not allowed to use that folder. Choose another folder or check its permissions."},
      {Error::file(Error::ParseFailed), "The file is damaged."},
      {Error::file(Error::UserCancelled), ""},
      {Error{Error::Media, Error::MediaInterrupted, "", nullptr}, "The system stopped the writer. Check the disk and try again."},
      {Error{Error::System, -50, "", nullptr}, kSystem},
      {Error::av(-ENOSPC), "The disk is full."},
      {Error{"other", 1, "something odd", nullptr}.wrapping(Error::posix(ENOSPC)), "The disk is full."},
      {Error{"other", 1, "HTTP 429", nullptr}, kBusy},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorText::reason(c.error), c.reason) << c.error.domain << " " << c.error.code;
}

TEST(ErrorText, ExplainLeadsWithTheContext) {
  Error cancelled = Error::network(QNetworkReply::OperationCanceledError);
  EXPECT_EQ(ErrorText::explain(cancelled, "The pad could not play"), "The pad could not play.");
  EXPECT_EQ(ErrorText::explain(cancelled, ""), "Something went wrong. Try again.");
  EXPECT_EQ(ErrorText::explain(Error::posix(ENOSPC), "Recording was interrupted"), "Recording was interrupted. The disk is full.");
}
