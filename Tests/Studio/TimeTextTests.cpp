// The clocks the monitors print: the transport's span times and the program's time left.
#include <gtest/gtest.h>

#include <cmath>

#include "Helpers/TimeText.h"
#include "Studio/Monitor/ProgramTimeLeft.h"

TEST(TimeText, TransportAndTimeLeftClocks) {
  struct Row {
    double seconds;
    const char* dur;   // rounded half away from zero
    const char* left;  // rounded up
  };
  const Row rows[] = {{0, "0:00", "0:00"},     {15.2, "0:15", "0:16"},       {29.5, "0:30", "0:30"},        {75.5, "1:16", "1:16"},
                      {3599.2, "59:59", "1:00:00"}, {3725, "62:05", "1:02:05"}, {std::nan(""), "0:00", "0:00"}, {-4, "0:00", "0:00"}};
  for (const Row& r : rows) {
    EXPECT_EQ(TimeText::fmtDur(r.seconds), r.dur) << r.seconds;
    EXPECT_EQ(ProgramTimeLeft::clock(r.seconds).toStdString(), r.left) << r.seconds;
  }
}
