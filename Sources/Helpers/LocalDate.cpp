#include "Helpers/LocalDate.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <memory>

namespace LocalDate {
std::string format(const std::string& skeleton, double msSinceEpoch, const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale loc = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
  std::unique_ptr<icu::DateTimePatternGenerator> gen(icu::DateTimePatternGenerator::createInstance(loc, status));
  if (U_FAILURE(status) || !gen) return {};
  icu::UnicodeString pattern = gen->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
  if (U_FAILURE(status)) return {};
  icu::SimpleDateFormat fmt(pattern, loc, status);
  if (U_FAILURE(status)) return {};
  icu::UnicodeString out;
  fmt.format(UDate(msSinceEpoch), out);
  std::string text;
  out.toUTF8String(text);
  return text;
}
}  // namespace LocalDate
