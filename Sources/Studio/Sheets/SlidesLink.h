#pragma once
// Google Slides share links: the deck id read from a pasted link and the address of its PDF
// export. Only the id is taken from the link; the download address is always built here, so a
// pasted text can never send the program anywhere else.
#include <QString>
#include <optional>
#include <string>

namespace SlidesLink {
// The deck id of "https://docs.google.com/presentation/d/<id>/…"; none for anything else.
std::optional<std::string> deckId(const QString& link);
std::string exportURL(const std::string& deckId);
// Whether a redirect of the export may be followed: https to a Google host.
bool redirectAllowed(const std::string& url);
}  // namespace SlidesLink
