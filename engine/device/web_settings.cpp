/*
 * Builds a WebSettings value from build-time macros, matched to its fields by position.
 */
#include "engine/device/web_settings.h"

namespace zep {

WebSettings WebSettings::fromBuild() {
  return {ZEPHOLT_PROMOTION_SERVER, ZEPHOLT_WEB_STORE_HOST, ZEPHOLT_PHONE_STORE_HOST,
          ZEPHOLT_PUBLISHER_NAME, ZEPHOLT_PROBE_ADDRESS};
}

}  // namespace zep
