// The store pages the menus open. App ids and developer accounts are the game's own; the
// hosts and the publisher's name are the build's web settings (engine/device/web_settings.h).
#pragma once

#include <string>
#include <string_view>

#include "engine/device/web_settings.h"

namespace game::menus {

// The web store's page of a developer account: HOST/store/apps/developer?id=ACCOUNT.
std::string developerPage(const zep::WebSettings& s, std::string_view account);
// The phone store's publisher page: HOST/tr-TR/store/publishers?publisherId=NAME.
std::string publisherPage(const zep::WebSettings& s);

}  // namespace game::menus
