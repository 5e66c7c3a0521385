/*
 * Joins a host from the web settings to a fixed path and query; the account is appended as given,
 * the publisher's name percent-encoded.
 */
#include "game/menus/store_links.h"

#include "engine/device/url_handler.h"

namespace game::menus {

std::string developerPage(const zep::WebSettings& s, std::string_view account) {
  return s.webStoreHost + "/store/apps/developer?id=" + std::string(account);
}

std::string publisherPage(const zep::WebSettings& s) {
  return s.phoneStoreHost +
         "/tr-TR/store/publishers?publisherId=" + zep::percentEncode(s.publisherName);
}

}  // namespace game::menus
