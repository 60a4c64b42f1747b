# The last step of the test command: every golden file under tests/data (the files of the golden/
# folders and reader_outcomes/golden.txt) was read by a test of this run. The test programs record
# the goldens they read in <build>/golden-reads/ (support/goldens.cpp), which the run emptied
# before its first program (the test golden_reads_cleared); a golden that no record names is one
# that no test of the run compares.
#   cmake -DDATA=<tests/data> -DREADS=<build>/golden-reads -P golden_files_read.cmake
file(GLOB_RECURSE goldens RELATIVE "${DATA}" "${DATA}/*")
list(FILTER goldens INCLUDE REGEX "(^|/)golden/|(^|/)golden\\.txt$")
file(GLOB records "${READS}/*.txt")
set(read "")
foreach(record IN LISTS records)
  file(STRINGS "${record}" lines)
  list(APPEND read ${lines})
endforeach()
set(unread "")
foreach(g IN LISTS goldens)
  list(FIND read "${g}" at)
  if(at EQUAL -1)
    list(APPEND unread "${g}")
  endif()
endforeach()
list(LENGTH goldens count)
if(unread)
  list(JOIN unread "\n  " shown)
  message(FATAL_ERROR "Golden files under tests/data that no test read:\n  ${shown}")
endif()
message(STATUS "All ${count} golden files were read by a test.")
