# The publisher's advert settings. The banner request marks one physical test device by the
# id the network shows for it: exactly 32 hexadecimal digits. A mistyped id would silently
# stop marking the device (and count its impressions as real), so it is refused here, when
# the build is configured. Also runs on its own: cmake -DZEPHOLT_AD_TEST_DEVICE=… -P this file.
set(ZEPHOLT_AD_UNIT_INTERSTITIAL "house-interstitial" CACHE STRING "Interstitial ad unit id")
set(ZEPHOLT_AD_UNIT_BANNER "house-banner" CACHE STRING "Banner ad unit id")
set(zepholt_default_test_device "5A3C9E07B1D24F68A0C1E3B5D7F92846")
set(ZEPHOLT_AD_TEST_DEVICE "${zepholt_default_test_device}" CACHE STRING
    "Advert test-device id: 32 hexadecimal digits")
# Empty is "not set" (and what older build folders cached): the default device.
if(ZEPHOLT_AD_TEST_DEVICE STREQUAL "")
  set(ZEPHOLT_AD_TEST_DEVICE "${zepholt_default_test_device}" CACHE STRING
      "Advert test-device id: 32 hexadecimal digits" FORCE)
  set(ZEPHOLT_AD_TEST_DEVICE "${zepholt_default_test_device}")
endif()

string(LENGTH "${ZEPHOLT_AD_TEST_DEVICE}" zepholt_test_device_length)
if(NOT zepholt_test_device_length EQUAL 32 OR NOT ZEPHOLT_AD_TEST_DEVICE MATCHES "^[0-9A-Fa-f]+$")
  message(FATAL_ERROR "ZEPHOLT_AD_TEST_DEVICE must be 32 hexadecimal digits, got "
                      "\"${ZEPHOLT_AD_TEST_DEVICE}\" (${zepholt_test_device_length} characters)")
endif()
