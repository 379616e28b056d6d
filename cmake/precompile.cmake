# Nearly half of the compiler's time would go into reading the standard library and GoogleTest again for each file.
# None of our own headers is precompiled, so that a change to one rebuilds only what includes it.
set(pipeline_precompiled <algorithm> <array> <bit> <cmath> <cstdio> <cstring> <memory> <mutex> <optional> <span>)
set(standin_precompiled ${pipeline_precompiled} <atomic> <functional> <list> <map> <set> <shared_mutex> <string> <vector>)
set(tests_precompiled ${standin_precompiled} <random> <gmock/gmock.h> <gtest/gtest.h>)

# A compiler cache saves more, and does not work well with them.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
endif()
