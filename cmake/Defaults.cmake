# Settings every target of ours shares: warnings as errors, and the sanitizers when asked for.
function(zandri_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  if(ZANDRI_SANITIZE)
    # GCC 12 reports bogus out-of-bounds accesses once the sanitizers' checks are inlined; the
    # sanitizers themselves catch the real ones at run time.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
                           -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(ZANDRI_FUZZ)
    # Coverage for libFuzzer everywhere; the harnesses link its driver themselves.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                           -fno-sanitize-recover=undefined -fno-omit-frame-pointer
                           -DFUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# A GoogleTest executable registered with ctest; LABEL groups it (lib for the libraries), MAIN names
# the library with its main() when GoogleTest's own does not do (tests/support).
function(zandri_test name)
  cmake_parse_arguments(T "" "LABEL;MAIN" "SOURCES;LIBS" ${ARGN})
  if(NOT T_MAIN)
    set(T_MAIN GTest::gtest_main)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest ${T_MAIN})
  target_compile_definitions(${name} PRIVATE ZANDRI_CORPUS_DIR="${ZANDRI_CORPUS_DIR}"
                                             ZANDRI_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  zandri_defaults(${name})
  set(label ${T_LABEL})
  if(NOT label)
    set(label app)
  endif()
  gtest_discover_tests(${name} PROPERTIES LABELS ${label}
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen" DISCOVERY_TIMEOUT 60)
endfunction()
