// The two things the game asks of the program it runs in, through its Device: hand a web
// address to the machine's URL handler, and end the program. The program's platform
// backend (engine/app/platform_backend.h) is their one implementation; the Device keeps
// only the game's side (which URLs were asked for, which are allowed) and forwards.
#pragma once

#include <string>

namespace zep {

class PlatformServices {
 public:
  virtual ~PlatformServices() = default;
  // Hands a web address to the machine's handler; false when nothing can take it.
  virtual bool openUrl(const std::string& url) = 0;
  // Asks the program to end after this frame.
  virtual void quit() = 0;
  virtual bool quitRequested() const = 0;
};

}  // namespace zep
