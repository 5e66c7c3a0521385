/*
 * Fills an advert request through chained builder calls and answers lookups on it. Each builder
 * method changes the one request held inside and returns the builder itself; build() then hands
 * out a copy, so later calls leave requests already built untouched. Lookups are linear and
 * compare text exactly, including case.
 */
#include "engine/ads/ad_request.h"

#include <algorithm>

namespace zep {

bool AdRequest::isTestDevice(std::string_view id) const {
  return std::find(testDevices.begin(), testDevices.end(), id) != testDevices.end();
}

// The pointer leads into this request's own extras, so it holds only until they change or the
// request goes away.
const std::string* AdRequest::extra(std::string_view key) const {
  for (const auto& [k, v] : extras)
    if (k == key) return &v;
  return nullptr;
}

AdRequestBuilder& AdRequestBuilder::addTestDevice(std::string_view id) {
  if (!id.empty() && !request_.isTestDevice(id)) request_.testDevices.emplace_back(id);
  return *this;
}

AdRequestBuilder& AdRequestBuilder::addKeyword(std::string_view keyword) {
  request_.keywords.emplace_back(keyword);
  return *this;
}

AdRequestBuilder& AdRequestBuilder::setGender(AdGender gender) {
  request_.gender = gender;
  return *this;
}

AdRequestBuilder& AdRequestBuilder::setBirthday(int year, int month, int day) {
  request_.birthday = AdDate{year, month, day};
  return *this;
}

AdRequestBuilder& AdRequestBuilder::tagForChildDirectedTreatment(bool childDirected) {
  request_.childDirected = childDirected;
  return *this;
}

AdRequestBuilder& AdRequestBuilder::addExtra(std::string_view key, std::string_view value) {
  for (auto& [k, v] : request_.extras)
    if (k == key) {
      v.assign(value);
      return *this;
    }
  request_.extras.emplace_back(std::string(key), std::string(value));
  return *this;
}

}  // namespace zep
