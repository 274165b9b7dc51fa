// Finding a stored camera record's device again, and the stand-in camera.
#include <gtest/gtest.h>

#include "Engine/Sources/CameraMatch.h"

namespace {
CaptureDevice dev(std::string name, std::string model, std::string id, bool builtIn = false) {
  return {std::move(name), std::move(model), std::move(id), builtIn};
}

Source record(std::string name, json raw = json::object()) {
  Source s;
  s.id = "s1";
  s.type = "camera";
  s.name = std::move(name);
  s.raw = std::move(raw);
  return s;
}

const CaptureDevice kCam = dev("Cam", "VendorID_1 ProductID_2", "id-cam");
const CaptureDevice kCamSuffixed = dev("Cam (046d:085e)", "", "id-cam-suffixed");
const CaptureDevice kDecimal = dev("Other", "x VendorID_1133 PRODUCTID_2142", "id-dec");
const CaptureDevice kHex = dev("Other", "vendorid_0x046d productid_0x085e", "id-hex");
const CaptureDevice kPrefix = dev("Cam Pro", "", "id-prefix");
const CaptureDevice kBuiltIn = dev("Integrated", "", "id-builtin", true);
const CaptureDevice kVirtual = dev("Varnlight Virtual Camera", "VendorID_1133 ProductID_2142", "id-virtual");
const CaptureDevice kOurs = dev("My Varnlight feed", "", "id-ours");
}  // namespace

TEST(CameraMatch, recordsFindTheirDeviceInTestOrder) {
  struct Case {
    const char* what;
    Source rec;
    std::vector<CaptureDevice> devices;
    std::string want;  // unique id, "" for none
  };
  const Case cases[] = {
      {"unique id wins over a changed name", record("Old name", {{"nativeId", "id-prefix"}}), {kCam, kPrefix}, "id-prefix"},
      {"base name of a suffixed record", record("Cam (046d:085e)"), {kPrefix, kCam}, "id-cam"},
      {"whole suffixed name", record("Cam (046d:085e)"), {kPrefix, kCamSuffixed}, "id-cam-suffixed"},
      {"decimal vendor and product, any case, before the prefix", record("Cam (046d:085e)"), {kPrefix, kDecimal}, "id-dec"},
      {"hex vendor and product", record("Cam (046d:085E)"), {kHex}, "id-hex"},
      {"prefix last", record("Cam (046d:085e)"), {kBuiltIn, kPrefix}, "id-prefix"},
      {"three hex digits are no id pair", record("Cam (46d:085e)"), {kDecimal}, ""},
      {"no space before the pair: whole name is the base", record("Cam(046d:085e)"), {kDecimal, kPrefix}, ""},
      {"unmatched ordinary camera", record("Nothing"), {kCam, kBuiltIn}, ""},
      {"unmatched main camera takes the built-in one", record("Nothing", {{"main", true}}), {kCam, kBuiltIn}, "id-builtin"},
      {"unmatched main camera without built-in takes the first", record("Nothing", {{"main", true}}), {kCam, kPrefix}, "id-cam"},
      {"main camera with no cameras", record("Nothing", {{"main", true}}), {}, ""},
      {"our virtual camera never matches, not by id", record("x", {{"nativeId", "id-virtual"}}), {kVirtual}, ""},
      {"our virtual camera never matches by model", record("x (046d:085e)"), {kVirtual}, ""},
      {"nor as the main camera", record("x", {{"main", true}}), {kVirtual, kOurs}, ""},
      {"a phone record never binds here", record("Cam", {{"phone", true}}), {kCam}, ""},
  };
  for (const auto& c : cases) {
    auto got = CameraMatch::match(c.rec, c.devices);
    EXPECT_EQ(got ? got->uniqueId : "", c.want) << c.what;
  }
}

TEST(CameraMatch, standInAndLookupsLeaveOurVirtualDevicesOut) {
  EXPECT_EQ(CameraMatch::stand({kVirtual, kCam, kBuiltIn})->uniqueId, "id-builtin");
  EXPECT_EQ(CameraMatch::stand({kVirtual, kCam, kPrefix})->uniqueId, "id-cam");
  EXPECT_FALSE(CameraMatch::stand({kVirtual, kOurs}));
  EXPECT_FALSE(CameraMatch::byId("id-virtual", {kVirtual}));
  EXPECT_EQ(CameraMatch::byId("id-cam", {kVirtual, kCam})->name, "Cam");
  EXPECT_TRUE(CameraMatch::ownVirtual("varnlight virtual mic 2"));
  EXPECT_FALSE(CameraMatch::ownVirtual("varnlight cam"));  // the substring test is case-sensitive
}

TEST(CameraMatch, descriptionOfAFormat) {
  EXPECT_EQ(CameraMatch::desc(1920, 1080, 1 / 30.0), "1920\u00d71080 @ 30.00 fps");
  EXPECT_EQ(CameraMatch::desc(640, 480, 0), "640\u00d7480");
  EXPECT_EQ(CameraMatch::desc(640, 480, std::nan("")), "640\u00d7480");
}
