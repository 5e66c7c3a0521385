// What the game tells the advertising network about the advert it wants: test devices,
// keywords, audience details and free-form extras. A request is a plain value; the builder
// is the one way the game makes one. Networks read what they understand and ignore the rest.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zep {

// The network's marker for "any simulator or emulator" among the test devices.
inline constexpr std::string_view kSimulatorTestDevice = "SIMULATOR";

enum class AdGender { Unknown, Male, Female };

struct AdDate {
  int year = 0, month = 0, day = 0;  // calendar date, month and day from 1
  bool operator==(const AdDate&) const = default;
};

struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  AdGender gender = AdGender::Unknown;
  std::optional<AdDate> birthday;
  std::optional<bool> childDirected;  // absent: the request says nothing either way
  std::vector<std::pair<std::string, std::string>> extras;

  bool isTestDevice(std::string_view id) const;
  // The value of an extra, or nullptr when the request has none by that key.
  const std::string* extra(std::string_view key) const;
};

class AdRequestBuilder {
 public:
  // An empty id is skipped: a build without a test device configured adds none.
  AdRequestBuilder& addTestDevice(std::string_view id);
  AdRequestBuilder& addKeyword(std::string_view keyword);
  AdRequestBuilder& setGender(AdGender gender);
  AdRequestBuilder& setBirthday(int year, int month, int day);
  AdRequestBuilder& tagForChildDirectedTreatment(bool childDirected);
  // A later value for the same key replaces the earlier one.
  AdRequestBuilder& addExtra(std::string_view key, std::string_view value);
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

}  // namespace zep
