// The sound device behind OpenAL: the machine's default output, or OpenAL's loopback device
// (the mix rendered into memory on request, for tests and recordings). A machine without
// a sound device gives an output that is not open: the game runs silent, with one log
// line saying why, and never fails for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ALCdevice_struct;
using ALCdevice = ALCdevice_struct;
struct ALCcontext_struct;
using ALCcontext = ALCcontext_struct;

namespace zep::al {

class SoundOutput {
 public:
  // The default device. On failure open() is false and why() says what happened.
  static SoundOutput openDefault();
  // A loopback device mixing mono 16-bit samples at `rate` per second, rendered by render().
  static SoundOutput openLoopback(int rate = 44100);

  SoundOutput() = default;
  SoundOutput(SoundOutput&& o) noexcept;
  SoundOutput& operator=(SoundOutput&& o) noexcept;
  ~SoundOutput();

  bool open() const { return context_ != nullptr; }
  const std::string& why() const { return why_; }
  // Makes this output's context the current one (OpenAL calls act on the current context).
  void makeCurrent() const;
  // Loopback only: mixes the next `count` samples of what plays.
  std::vector<std::int16_t> render(int count);

 private:
  void close();
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  bool loopback_ = false;
  std::string why_;
};

}  // namespace zep::al
