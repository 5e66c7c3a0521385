/*
 * Registers the TextMesh component with the four fields it exposes by name.
 */
#include "engine/render/text_mesh.h"

namespace zep {

ZEP_REGISTER(TextMesh, "TextMesh") {
  f.field("text", &TextMesh::text);
  f.field("characterSize", &TextMesh::characterSize);
  f.field("fontSize", &TextMesh::fontSize);
  f.field("color", &TextMesh::color);
}

}  // namespace zep
