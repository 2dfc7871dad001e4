# Proves that the build keeps the engine below the game: compiles tiny files with the include
# roots of one engine target (the list in INCLUDES, joined with "|") and expects
#  - a file including an engine header to compile (so the flags themselves are sound), and
#  - a file including each header of GAME_HEADERS (joined with "|") to fail because that
#    header is not found, although it exists under SOURCE/src (so the refusal means something).
# Run by ctest: cmake -DCXX=... -DINCLUDES=... -DGAME_HEADERS=... -DSOURCE=<root> -DWORK=<dir>
#               -P CompileProbe.cmake
foreach(var CXX INCLUDES GAME_HEADERS SOURCE WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CompileProbe: -D${var}=... is missing")
  endif()
endforeach()
string(REPLACE "|" ";" includes "${INCLUDES}")
string(REPLACE "|" ";" game_headers "${GAME_HEADERS}")
set(flags -std=c++20 -fsyntax-only)
foreach(dir IN LISTS includes)
  list(APPEND flags -I${dir})
endforeach()
file(MAKE_DIRECTORY ${WORK})

function(probe name text out_result out_log)
  file(WRITE ${WORK}/${name}.cpp "${text}")
  execute_process(COMMAND ${CXX} ${flags} ${WORK}/${name}.cpp
                  RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_log} "${log}" PARENT_SCOPE)
endfunction()

probe(engine_header "#include \"engine/core/Log.h\"\nint main() { engine::Log::Info(\"probe\"); }\n" result log)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "an engine header does not compile with the engine's include roots:\n${log}")
endif()

set(index 0)
foreach(header IN LISTS game_headers)
  if(NOT EXISTS ${SOURCE}/src/${header} AND NOT EXISTS ${SOURCE}/${header})
    message(FATAL_ERROR "the probe's game header \"${header}\" is gone from src/: name one that exists")
  endif()
  math(EXPR index "${index} + 1")
  probe(game_header_${index} "#include \"engine/core/Log.h\"\n#include \"${header}\"\n" result log)
  if(result EQUAL 0)
    message(FATAL_ERROR "an engine file can include the game header \"${header}\": "
                        "the engine's include roots reach into src/")
  endif()
  string(FIND "${log}" "${header}: No such file" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "including \"${header}\" failed for another reason than a missing file:\n${log}")
  endif()
  message(STATUS "refused as it should be: #include \"${header}\"")
endforeach()
