/*
 * Registers SceneExitProbe under the name "TestSceneExitProbe", with an empty registration body.
 */
#include "support/scene_exit_probe.h"

namespace zep::test {
ZEP_REGISTER(SceneExitProbe, "TestSceneExitProbe") {}
}  // namespace zep::test
