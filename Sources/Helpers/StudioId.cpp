#include "Helpers/StudioId.h"

#include "Platform/Crypto/Crypto.h"

std::string studioId() {
  static const char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string id(7, '0');
  for (char& c : id) c = alphabet[Crypto::uniform(36)];
  return id;
}
