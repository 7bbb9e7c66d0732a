# Build step: writes OUTPUT, the source of the graph unit, from INPUT, Free Pascal's ptcgraph.pp:
# the unit is renamed graph, and cthreads comes first among its uses because the unit starts a
# thread of its own for the window. Any other form of the input stops the build.
cmake_minimum_required(VERSION 3.25)

foreach(required INPUT OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "MakeGraphSource.cmake needs -D${required}=")
  endif()
endforeach()

file(READ ${INPUT} text)

function(replace_once pattern replacement)
  string(REGEX MATCHALL "${pattern}" found "${text}")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${INPUT}: expected one match of \"${pattern}\", found ${count}")
  endif()
  string(REGEX REPLACE "${pattern}" "${replacement}" text "${text}")
  set(text "${text}" PARENT_SCOPE)
endfunction()

# The patterns hold no ";", which would split the list of matches.
replace_once("\nunit ptcgraph" "\nunit graph")
replace_once("\nuses([ \t\r\n]+)ptc, ptcwrapper" "\nuses\\1cthreads, ptc, ptcwrapper")
file(WRITE ${OUTPUT} "${text}")
