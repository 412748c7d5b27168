// Paint_DrawFloatNum when its text cannot be allocated. The suite links with --wrap=malloc, so
// the library's malloc calls come here and can be made to fail for one call of the operation.
#include <gtest/gtest.h>

#include <cstddef>

#include "GUI_Paint.h"
#include "text_support.h"

namespace {
bool fail_allocations = false;
}

extern "C" void *__real_malloc(size_t size);
extern "C" void *__wrap_malloc(size_t size) { return fail_allocations ? nullptr : __real_malloc(size); }

namespace {

TEST(DrawFloatNumAllocation, FailedAllocationDrawsNothing) {
  text_test::CurrentCanvas canvas(60, 20);
  const std::string out = text_test::printed([] {
    fail_allocations = true;
    Paint_DrawFloatNum(0, 0, 3.14159, 2, &Font12, 0x0000, 0xF800);
    fail_allocations = false;
  });
  EXPECT_EQ(out, "");
  EXPECT_TRUE(canvas.untouched());
  Paint_DrawFloatNum(0, 0, 3.14159, 2, &Font12, 0x0000, 0xF800);
  EXPECT_FALSE(canvas.untouched());
}

}  // namespace
