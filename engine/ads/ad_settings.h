// The publisher's advert settings, fixed per build (CMake cache variables
// ZEPHOLT_AD_UNIT_INTERSTITIAL, ZEPHOLT_AD_UNIT_BANNER, ZEPHOLT_AD_TEST_DEVICE, set and
// checked in cmake/ad_settings.cmake): the ad unit identifiers the network issued and the
// one physical test device. Nothing else in the code spells these values.
#pragma once

#include <string_view>

namespace zep {

std::string_view interstitialAdUnitSetting();
std::string_view bannerAdUnitSetting();
// 32 hexadecimal digits (the build refuses any other form when it is configured).
std::string_view adTestDeviceSetting();

// Whether an id has the form the network gives test devices: 32 hexadecimal digits.
bool isTestDeviceId(std::string_view id);

}  // namespace zep
