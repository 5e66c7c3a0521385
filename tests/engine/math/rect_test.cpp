#include "engine/math/rect.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

TEST(Rect, ContainsMinEdgesButNotMaxEdges) {
  const Rect r{10, 20, 30, 40};  // x 10..40, y 20..60
  struct Case {
    glm::vec2 p;
    bool inside;
  };
  const Case cases[] = {
      {{10, 20}, true},     {{39.99f, 59.99f}, true}, {{40, 30}, false}, {{20, 60}, false},
      {{9.99f, 30}, false}, {{20, 19.99f}, false},    {{25, 40}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(r.contains(c.p), c.inside) << c.p.x << "," << c.p.y;

  // Neighbours sharing an edge never both claim a point on it.
  const Rect right{40, 20, 30, 40};
  EXPECT_FALSE(r.contains({40, 30}));
  EXPECT_TRUE(right.contains({40, 30}));

  EXPECT_FALSE((Rect{10, 10, -5, 5}.contains({8, 12})));
  EXPECT_FALSE((Rect{10, 10, 0, 5}.contains({10, 12})));
}

}  // namespace
}  // namespace zep
