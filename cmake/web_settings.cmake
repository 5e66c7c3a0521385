# The publisher's web settings: where the promotion feed is served, the web store whose
# pages stand in for the phone's store links on the desktop, the phone store's publisher
# page, the publisher's name there, and the address the connectivity probe opens. Tests
# override them at run time (zep::WebSettings on the App's device).
set(ZEPHOLT_PROMOTION_SERVER "http://promo.zepholt.example" CACHE STRING
    "Promotion feed server (scheme and host)")
set(ZEPHOLT_WEB_STORE_HOST "https://play.google.com" CACHE STRING
    "Web store host the market:// links map to on the desktop")
set(ZEPHOLT_PHONE_STORE_HOST "https://apps.zepholt.example" CACHE STRING
    "Phone store host of the publisher page")
set(ZEPHOLT_PUBLISHER_NAME "brimtoft" CACHE STRING "Publisher name in the phone store")
set(ZEPHOLT_PROBE_ADDRESS "http://example.com/" CACHE STRING
    "Address the connectivity probe opens")
