// Text drawn into GL textures through SDL_ttf: each (text, pixel size, alignment) is drawn
// once and kept while it is drawn; a text not drawn for a few seconds of frames is dropped,
// so a timer read-out does not fill memory. Fonts are opened once per size. A steady frame
// (the same texts) allocates nothing. The texture is white with the glyphs' coverage in
// alpha, rows bottom first; the caller tints it. Needs a current GL context.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/render/gl/gl_api.h"

typedef struct _TTF_Font TTF_Font;

namespace zep::gl {

struct TextTexture {
  GLuint id = 0;  // 0: nothing to draw (empty text, or no font)
  int width = 0, height = 0;
};

enum class TextAlign { Left, Center, Right };

class TextTextures {
 public:
  // fontPath: a TrueType file; a font that cannot be opened logs once (through `warn`) and
  // every text then draws as nothing.
  explicit TextTextures(std::string fontPath);
  ~TextTextures();
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;

  TextTexture get(std::string_view text, int pixelSize, TextAlign align = TextAlign::Left);
  // Once a frame: forgets texts that were not drawn for a while.
  void endFrame();
  size_t size() const { return entries_.size(); }
  bool fontMissing() const { return fontMissing_; }

 private:
  struct Key {
    std::string text;
    int size;
    int align;
  };
  struct KeyView {
    std::string_view text;
    int size;
    int align;
  };
  struct Less {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      if (a.size != b.size) return a.size < b.size;
      if (a.align != b.align) return a.align < b.align;
      return std::string_view(a.text) < std::string_view(b.text);
    }
  };
  struct Entry {
    TextTexture texture;
    unsigned lastUsed = 0;
  };
  TTF_Font* font(int pixelSize);
  TextTexture draw(std::string_view text, int pixelSize, TextAlign align);

  std::string fontPath_;
  bool fontMissing_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::map<Key, Entry, Less> entries_;
  std::string scratch_;  // the text with a terminating zero for SDL_ttf
  unsigned frame_ = 0;
};

}  // namespace zep::gl
