// Key fields: the names a scene file uses for a key are the input scripts' key names.
#include "engine/core/key_field.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyField, NamesAreTheScriptKeyNamesAndNoneIsNone) {
  const auto names = zep::EnumNames<zep::Key>::names();
  EXPECT_EQ(names[0], "none");
  for (size_t i = 1; i < names.size(); ++i)
    EXPECT_EQ(names[i], zep::keyName(static_cast<zep::Key>(i))) << i;
}

}  // namespace
