// Whether this build can start threads. The browser's build has none, so work that would
// go to a thread (the advert worker, the Android bridge's tasks) runs where it is asked for.
#pragma once

namespace zep {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kBuildHasThreads = false;
#else
inline constexpr bool kBuildHasThreads = true;
#endif

}  // namespace zep
