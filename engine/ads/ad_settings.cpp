/*
 * Hands out the advert settings compiled in as macros, stopping compilation when one is not
 * defined, and checks whether an id has the form of a test device.
 */
#include "engine/ads/ad_settings.h"

#ifndef ZEPHOLT_AD_UNIT_INTERSTITIAL
#error "ZEPHOLT_AD_UNIT_INTERSTITIAL must come from the build (top CMakeLists.txt)"
#endif
#ifndef ZEPHOLT_AD_UNIT_BANNER
#error "ZEPHOLT_AD_UNIT_BANNER must come from the build (top CMakeLists.txt)"
#endif
#ifndef ZEPHOLT_AD_TEST_DEVICE
#error "ZEPHOLT_AD_TEST_DEVICE must come from the build (top CMakeLists.txt)"
#endif

namespace zep {

std::string_view interstitialAdUnitSetting() { return ZEPHOLT_AD_UNIT_INTERSTITIAL; }
std::string_view bannerAdUnitSetting() { return ZEPHOLT_AD_UNIT_BANNER; }
std::string_view adTestDeviceSetting() { return ZEPHOLT_AD_TEST_DEVICE; }

// Accepts both letter cases, mixed or not. An id of 31 digits fails on length alone, as does an
// empty one.
bool isTestDeviceId(std::string_view id) {
  if (id.size() != 32) return false;
  for (char c : id) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

}  // namespace zep
