# kvx::warnings: the warning set every target of the project links privately.
add_library(kvx_warnings INTERFACE)
add_library(kvx::warnings ALIAS kvx_warnings)
target_compile_options(kvx_warnings INTERFACE -Wall -Wextra -Wshadow -Wconversion -Wpedantic)
# The Release build's hardening rides along, as every target links this.
include(${CMAKE_CURRENT_LIST_DIR}/KvxHardening.cmake)
target_link_libraries(kvx_warnings INTERFACE kvx::hardening)
# CI builds with KVX_WARNINGS_AS_ERRORS=ON, so that no warning lands.
option(KVX_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
if(KVX_WARNINGS_AS_ERRORS)
  target_compile_options(kvx_warnings INTERFACE -Werror)
endif()
# GCC 12 reports -Wrestrict inside libstdc++'s std::string operator+ once it inlines it (GCC bug
# 105651): a false positive that names no fault of ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(kvx_warnings INTERFACE -Wno-restrict)
endif()
