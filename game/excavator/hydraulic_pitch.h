// The pitch of the machines' hydraulic sound: raised while a joint moves, back to normal
// when it rests. Every arm, bucket and lift of the excavator shares it.
#pragma once

namespace game::excavator {

constexpr float kMovingPitch = 1.14f;
constexpr float kRestingPitch = 1.0f;

}  // namespace game::excavator
