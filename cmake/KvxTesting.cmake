# kvx_add_gtest(<target> <source>...
#               LIBRARIES <library>...
#               [PROGRAMS <macro> <program target>...]
#               [DEFINITIONS <name=value>...]
#               [ENVIRONMENT <variable=value>...]
#               [OWN_MAIN])
#
# One GoogleTest program: linked with GoogleTest's main unless it brings its own (OWN_MAIN),
# built after the programs it runs, each of which it finds through the compile definition
# <macro>="<path of the built program>", and its tests discovered for ctest.
function(kvx_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OWN_MAIN" "" "LIBRARIES;PROGRAMS;DEFINITIONS;ENVIRONMENT")
  add_executable(${target} ${arg_UNPARSED_ARGUMENTS})
  if(arg_OWN_MAIN)
    set(main GTest::gtest)
  else()
    set(main GTest::gtest_main)
  endif()
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} ${main} kvx::warnings)
  if(arg_DEFINITIONS)
    target_compile_definitions(${target} PRIVATE ${arg_DEFINITIONS})
  endif()
  while(arg_PROGRAMS)
    list(POP_FRONT arg_PROGRAMS macro program)
    target_compile_definitions(${target} PRIVATE "${macro}=\"$<TARGET_FILE:${program}>\"")
    add_dependencies(${target} ${program})
  endwhile()
  if(arg_ENVIRONMENT)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
