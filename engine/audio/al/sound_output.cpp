/*
 * Owns an OpenAL device and its mixing context as a pair. The two open functions return an object
 * by value whether or not they succeed; a failure leaves no context and a reason in why_. Moving
 * hands the pair over, so one object at a time closes it.
 */
#include "engine/audio/al/sound_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <utility>

namespace zep::al {

SoundOutput SoundOutput::openDefault() {
  SoundOutput out;
  out.device_ = alcOpenDevice(nullptr);
  if (!out.device_) {
    out.why_ = "no sound device can be opened";
    return out;
  }
  out.context_ = alcCreateContext(out.device_, nullptr);
  if (!out.context_) {
    out.why_ = "the sound device gives no mixing context";
    // Gives the device back but leaves why_ in place for the caller.
    out.close();
  }
  return out;
}

SoundOutput SoundOutput::openLoopback(int rate) {
  SoundOutput out;
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    out.why_ = "this OpenAL has no loopback device";
    return out;
  }
  // Loopback calls belong to an extension, so they are looked up at run time and may come back
  // null.
  auto openLoop = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  out.device_ = openLoop ? openLoop(nullptr) : nullptr;
  if (!out.device_) {
    out.why_ = "the loopback device cannot be opened";
    return out;
  }
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_MONO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_SHORT_SOFT,
                          ALC_FREQUENCY,
                          rate,
                          0};
  out.context_ = alcCreateContext(out.device_, attrs);
  out.loopback_ = true;
  if (!out.context_) {
    out.why_ = "the loopback device does not mix mono 16-bit samples";
    out.close();
  }
  return out;
}

// The source is left with null handles, so its destructor closes nothing.
SoundOutput::SoundOutput(SoundOutput&& o) noexcept
    : device_(std::exchange(o.device_, nullptr)),
      context_(std::exchange(o.context_, nullptr)),
      loopback_(o.loopback_),
      why_(std::move(o.why_)) {}

SoundOutput& SoundOutput::operator=(SoundOutput&& o) noexcept {
  if (this != &o) {
    // Releases the pair held so far, which would otherwise leak when overwritten.
    close();
    device_ = std::exchange(o.device_, nullptr);
    context_ = std::exchange(o.context_, nullptr);
    loopback_ = o.loopback_;
    why_ = std::move(o.why_);
  }
  return *this;
}

SoundOutput::~SoundOutput() { close(); }

void SoundOutput::close() {
  if (context_) {
    // A context must not be current when it is destroyed, and must go before its device is closed.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    context_ = nullptr;
  }
  if (device_) {
    alcCloseDevice(device_);
    device_ = nullptr;
  }
}

void SoundOutput::makeCurrent() const {
  if (context_) alcMakeContextCurrent(context_);
}

std::vector<std::int16_t> SoundOutput::render(int count) {
  // Starts as silence, which is what the caller gets if nothing can be rendered; a negative count
  // gives an empty result. Mono means one sample per frame, so count samples fit exactly.
  std::vector<std::int16_t> samples(static_cast<size_t>(std::max(count, 0)));
  if (!loopback_ || !device_ || samples.empty()) return samples;
  auto renderSamples =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
  if (renderSamples) renderSamples(device_, samples.data(), count);
  return samples;
}

}  // namespace zep::al
