# The fuzzers (./velmo fuzz) are built with clang, the test build with GCC: code that only one of
# the two compilers takes would break the fuzz command unseen. With VELMO_CLANG_CHECK on (the test
# preset), the test build also compiles every source of the fuzzers with clang: the Qt-free
# libraries and tests/fuzz/fuzz_main.cpp, without optimisation, as steps of the build that run
# beside the others, with the warnings of the GCC build (-Wall -Wextra, errors with VELMO_WERROR
# as in the test preset). A source clang refuses fails the build, naming the file.
function(velmo_add_clang_check)
  find_program(VELMO_CLANGXX NAMES clang++-16)
  if(NOT VELMO_CLANGXX)
    message(FATAL_ERROR "VELMO_CLANG_CHECK needs clang++-16, which builds the fuzzers "
                        "(./velmo test installs it; -DVELMO_CLANG_CHECK=OFF leaves the check out)")
  endif()
  set(flags -std=c++20 -O0 -g0 -Wall -Wextra -ffp-contract=off -fno-fast-math -fconstexpr-steps=100000000
            -I${CMAKE_SOURCE_DIR}/src -I${CMAKE_SOURCE_DIR}/tests)
  if(VELMO_WERROR)
    list(APPEND flags -Werror)
  endif()
  get_property(libs GLOBAL PROPERTY VELMO_QT_FREE_LIBRARIES)
  set(sources "")
  foreach(lib IN LISTS libs)
    get_target_property(lib_sources ${lib} SOURCES)
    get_target_property(lib_dir ${lib} SOURCE_DIR)
    get_target_property(lib_includes ${lib} INCLUDE_DIRECTORIES)
    foreach(s IN LISTS lib_sources)
      if(NOT IS_ABSOLUTE "${s}")
        set(s "${lib_dir}/${s}")
      endif()
      if(s MATCHES "\\.cpp$")
        list(APPEND sources "${s}")
        set(includes_of_${s} ${lib_includes})
      endif()
    endforeach()
  endforeach()
  set(fuzz_main ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_main.cpp)
  list(APPEND sources ${fuzz_main})
  # The common standard headers, parsed once for every file (as VELMO_PCH does for GCC).
  set(pch ${CMAKE_BINARY_DIR}/clang-check/std.pch)
  add_custom_command(OUTPUT ${pch}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/clang-check
    COMMAND ${VELMO_CLANGXX} ${flags} -x c++-header ${CMAKE_SOURCE_DIR}/cmake/precompiled/std.hpp -o ${pch}
    DEPENDS ${CMAKE_SOURCE_DIR}/cmake/precompiled/std.hpp
    COMMENT "clang check: the common headers"
    VERBATIM)
  set(outputs "")
  foreach(s IN LISTS sources)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${s})
    set(out ${CMAKE_BINARY_DIR}/clang-check/${rel}.o)
    set(extra "")
    foreach(i IN LISTS includes_of_${s})
      list(APPEND extra -I${i})
    endforeach()
    if(s STREQUAL fuzz_main)
      list(APPEND extra -DVELMO_FUZZ_TARGET=Fasta -DVELMO_TEST_DATA_DIR=\"\")
    endif()
    get_filename_component(out_dir ${out} DIRECTORY)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${VELMO_CLANGXX} ${flags} ${extra} -include-pch ${pch} -MD -MF ${out}.d -c ${s} -o ${out}
      DEPENDS ${s} ${pch}
      DEPFILE ${out}.d
      COMMENT "clang check of ${rel}"
      VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(clang_check ALL DEPENDS ${outputs})
endfunction()
