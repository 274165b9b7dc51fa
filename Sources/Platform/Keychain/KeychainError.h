#pragma once
// Why the keyring did not take a secret: a short code of this layer and a sentence for people.
#include <string>

struct KeychainError {
  static constexpr long Missing = -1;  // no keyring to save into
  static constexpr long Refused = -2;  // the keyring answered with an error
  long code = 0;
  std::string message;
};
