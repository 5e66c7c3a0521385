/*
 * Every arrival runs as its own routine: it marks the load by name, recounts the marks, redraws
 * the text and, at the full count, waits before calling Win.
 */
#include "game/goals/yukbindir.h"

#include <numeric>

#include "engine/physics/collider.h"

namespace game::goals {

namespace {
constexpr std::string_view kNames[yukbindir::kLoadNames] = {
    "yuk1", "yuk2",  "yuk3",  "yuk4",  "yuk5",  "yuk6",  "yuk7", "yuk8",
    "yuk9", "yuk10", "yuk11", "yuk12", "yuk13", "yuk14", "yuk15"};
}

ZEP_REGISTER(yukbindir, "yukbindir") {
  f.field("levelManager", &yukbindir::levelManager);
  f.field("txtkargo2", &yukbindir::txtkargo2);
  f.field("maxyuk", &yukbindir::maxyuk);
  f.field("sayi", &yukbindir::sayi);
  // Registers the array elements under separate names, so element 0 is the field yuk1 and element
  // 14 is yuk15.
  for (size_t i = 0; i < yukbindir::kLoadNames; ++i)
    f.fieldAt(std::string(kNames[i]), &yukbindir::yuk, i);
}

void yukbindir::start() { txtkargo2->setText("0/" + std::to_string(maxyuk)); }

void yukbindir::onTriggerEnter(zep::Collider& other) {
  startRoutine(arrival(other.object().name()));
}

zep::Routine yukbindir::arrival(std::string name) {
  // The count of the previous arrival decides whether this one may still be counted.
  for (int n = 0; n < kLoadNames; ++n)
    if (name == kNames[n] && sayi < maxyuk) yuk[n] = 1;
  // Summing the marks instead of incrementing keeps repeats from counting twice: with yuk1 and
  // yuk3 marked, a second yuk1 still gives 2. It also replaces whatever sayi held before.
  sayi = std::accumulate(yuk.begin(), yuk.end(), 0);
  txtkargo2->setText(std::to_string(sayi) + "/" + std::to_string(maxyuk));
  if (sayi == maxyuk) {
    co_await zep::WaitSeconds(3.0f);
    levelManager->Win();
  }
}

}  // namespace game::goals
