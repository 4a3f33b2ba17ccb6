# kvx::hardening: the distribution's hardening flags (those dpkg-buildflags gives with
# DEB_BUILD_MAINT_OPTIONS=hardening=+all) for Release builds, the package's among them. Every
# target gets them through kvx::warnings. Other build types stay as they are: the sanitizer
# and fuzzing builds bring their own instrumentation, which _FORTIFY_SOURCE gets in the way of.
# Position-independent executables are the compiler's default on Debian and stay so.
option(KVX_HARDENING "Build Release with the distribution's hardening flags" ON)
add_library(kvx_hardening INTERFACE)
add_library(kvx::hardening ALIAS kvx_hardening)
if(KVX_HARDENING AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckCXXCompilerFlag)
  set(kvx_hardening_compile
      -fstack-protector-strong -Wformat -Werror=format-security
      # _FORTIFY_SOURCE needs optimisation, which Release has.
      -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "KVX_HAS${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
      list(APPEND kvx_hardening_compile ${flag})
    endif()
  endforeach()
  target_compile_options(kvx_hardening INTERFACE
                         "$<$<CONFIG:Release>:${kvx_hardening_compile}>")
  target_link_options(kvx_hardening INTERFACE "$<$<CONFIG:Release>:LINKER:-z,relro,-z,now>")
endif()
