#include "tests/parts/ShowData.h"

namespace {
const ::testing::Environment* const showData = ::testing::AddGlobalTestEnvironment(new ShowResources);
}
