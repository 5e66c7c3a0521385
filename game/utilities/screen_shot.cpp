/*
 * Turns a press of S into a routine that waits for the frame to end, reads the screen, encodes it
 * as PNG and writes it out. The steps share one reason string, filled by whichever fails. A failed
 * step logs and ends the routine before the next.
 */
#include "game/utilities/screen_shot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/render/png_encode.h"

namespace game::utilities {

ZEP_REGISTER(screen_shot, "screen_shot") {}

namespace {

// Creates `path` as a new file holding `bytes`; false with the reason otherwise.
bool writeNewFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                  std::string& why) {
  // O_EXCL makes the open fail when the path exists, so an earlier picture is not truncated.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = path + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  // A write may take fewer bytes than asked, so each pass resumes at `done`.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal interrupted the call before it wrote anything: the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = path + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // Some write errors surface only at close.
  if (::close(fd) != 0) {
    why = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

void screen_shot::update() {
  if (world().input().keyDown(zep::Key::S)) startRoutine(save_screen());
}

zep::Routine screen_shot::save_screen() {
  co_await zep::EndOfFrame{};
  zep::App& a = zep::appOf(*this);
  const int width = a.input().screenWidth(), height = a.input().screenHeight();
  std::string why;
  std::vector<std::uint8_t> png;
  {
    zep::Image picture;
    // A read that succeeds with the wrong size leaves `why` empty, hence the fallback text.
    if (!a.backend().readScreen(picture, why) || picture.width != width ||
        picture.height != height) {
      if (why.empty()) why = "the picture read back is not the screen's size";
      a.log().write("screen_shot: " + why);
      co_return;
    }
    png = zep::encodePng(picture, zep::PngChannels::Rgb);  // 24-bit RGB, as read
  }                                                        // the picture is released once encoded
  if (png.empty()) {
    a.log().write("screen_shot: the picture could not be encoded as PNG");
    co_return;
  }
  const std::string path = a.device().dataFolder() + "/../SavedScreen.png";
  if (!writeNewFile(path, png, why)) a.log().write("screen_shot: " + why);
}

}  // namespace game::utilities
