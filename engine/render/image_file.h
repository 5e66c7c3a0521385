// Pictures from image files: decodes PNG, JPEG and BMP (checked against a pixel budget first) into
// the engine's Image (RGBA, rows bottom to top), and lets the texture registry find a picture named
// NAME in content/textures/NAME.png the first time a scene or component asks for it. It does not
// draw, scale or cache beyond what the registry keeps.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/texture.h"

namespace zep {

class World;

// Decodes a PNG, JPEG or BMP picture into out (RGBA, rows bottom to top). Its header is read
// first and a picture over the budget (core/picture_header.h) is refused before the decoder
// runs. False, with the reason in why, when the bytes are refused or cannot be decoded.
bool decodePicture(std::string_view bytes, Image& out, std::string& why);

// The decoded picture file, or nullptr when the file is missing, refused or not a picture
// we can read (the reason goes to why when given).
std::shared_ptr<const Image> loadImageFile(const std::string& path, std::string* why = nullptr);

// Whether a texture name can stand for a file under the textures folder: letters, digits,
// '_', '-', '.' and '/' between non-empty parts, no part "." or "..", nothing absolute.
// Names come from scene files, so this keeps them inside the folder.
bool isContentTextureName(std::string_view name);

// Points the App's texture registry at contentDir/textures: an unknown name NAME is looked
// up as NAME.png there (names that fail isContentTextureName are never looked up).
void useContentTextures(World& app, const std::string& contentDir);

}  // namespace zep
