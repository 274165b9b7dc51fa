#pragma once
// Turns any error into one short plain sentence for people. An empty result means there is
// nothing worth saying (the operation was cancelled).
#include <string>

#include "Helpers/Error.h"

namespace ErrorText {
// The context sentence leads ("Recording was interrupted. The disk is full.").
std::string explain(const Error& error, const std::string& context);
std::string reason(const Error& error);
// A free-form message from a web service, an HTTP status line or ffmpeg output.
std::string text(const std::string& message);
}  // namespace ErrorText
