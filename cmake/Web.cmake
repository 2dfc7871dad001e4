# The browser build (WebAssembly + WebGL2), included by CMakeLists.txt when Emscripten's
# toolchain is used:
#   emcmake cmake -S . -B build-web -DHIDESEEK_WEB_PREFIX=<prefix printed by scripts/setup-web>
# It defines the same library targets as the desktop's find_package calls, from the libraries
# that scripts/setup-web built, and links bin/hideseek.html with the page of web/shell.html.
# Emscripten's ports download from the network, so none are used (no -sUSE_SDL=2).

set(HIDESEEK_WEB_PREFIX "" CACHE PATH "Folder of the WebAssembly libraries built by scripts/setup-web")
if(NOT HIDESEEK_WEB_PREFIX OR NOT EXISTS "${HIDESEEK_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "HIDESEEK_WEB_PREFIX must name the folder scripts/setup-web printed")
endif()
set(web_inc ${HIDESEEK_WEB_PREFIX}/include)
set(web_lib ${HIDESEEK_WEB_PREFIX}/lib)

function(hs_web_library target)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;DEFINES;OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  if(L_INCLUDES)
    target_include_directories(${target} SYSTEM INTERFACE ${L_INCLUDES})
  endif()
  target_link_libraries(${target} INTERFACE ${L_LIBS})
  target_compile_definitions(${target} INTERFACE ${L_DEFINES})
  target_link_options(${target} INTERFACE ${L_OPTIONS})
endfunction()

hs_web_library(SDL2::SDL2 INCLUDES ${web_inc}/SDL2 ${web_inc} LIBS ${web_lib}/libSDL2.a)
hs_web_library(SDL2_mixer::SDL2_mixer INCLUDES ${web_inc}/SDL2 LIBS ${web_lib}/libSDL2_mixer.a SDL2::SDL2)
# spdlog and fmt header-only: the desktop links Debian's compiled libspdlog.
hs_web_library(spdlog::spdlog INCLUDES ${web_inc} DEFINES SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)
hs_web_library(glm::glm INCLUDES ${web_inc})
hs_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_inc})
hs_web_library(CLI11::CLI11 INCLUDES ${web_inc})
hs_web_library(SQLite::SQLite3 INCLUDES ${web_inc} LIBS ${web_lib}/libsqlite3.a)
hs_web_library(bullet_collision INCLUDES ${web_inc}/bullet LIBS ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
hs_web_library(stb_libs INCLUDES ${web_inc}/stb LIBS ${web_lib}/libstb.a)
# WebGL2 through OpenGL ES 3.0 (engine/render/GlApi.h picks the GLES3 headers).
hs_web_library(hs_gl OPTIONS -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=1)
# Navigation on the web: the npm package's WebAssembly build of Recast/Detour, loaded by the
# page (web/nav/hs-nav.js) and called through EM_JS (engine/nav/web).
hs_web_library(recast_detour)


# Exceptions are caught in the content readers: keep them catchable.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine
  "SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat/FloatCharconv.h")
add_link_options(-fexceptions)

# The page: bin/hideseek.html, .js, .wasm and .data (content and font, preloaded).
function(hs_web_executable target)
  file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set_target_properties(${target} PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
    # SDL 2.26.5 calls these JavaScript helpers; read from a file, the names keep their '$'.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json
    -sEXPORTED_RUNTIME_METHODS=[\"callMain\"]
    -lidbfs.js
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${font}@${font}"
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html)
  # The navigation library beside the page: web/nav/hs-nav.js and the npm package's ES modules
  # and WebAssembly (installed by scripts/setup-web), imported by the page before the game
  # starts; copied again whenever one of them changes.
  set(npm ${CMAKE_SOURCE_DIR}/web/node_modules/@recast-navigation)
  set(nav_out ${CMAKE_BINARY_DIR}/bin/nav)
  set(copies "")
  foreach(pair "${CMAKE_SOURCE_DIR}/web/nav/hs-nav.js|hs-nav.js" "${npm}/core/dist/index.mjs|recast-core.js"
               "${npm}/wasm/dist/recast-navigation.wasm.js|recast-navigation.wasm.js"
               "${npm}/wasm/dist/recast-navigation.wasm.wasm|recast-navigation.wasm.wasm")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 name)
    add_custom_command(OUTPUT ${nav_out}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${nav_out}
      COMMAND ${CMAKE_COMMAND} -E copy ${from} ${nav_out}/${name}
      DEPENDS ${from} VERBATIM)
    list(APPEND copies ${nav_out}/${name})
  endforeach()
  add_custom_target(${target}_navigation ALL DEPENDS ${copies})
  add_dependencies(${target} ${target}_navigation)
endfunction()

# The shared navigation tests (tests/engine/nav) and the crowd benchmark as a browser program,
# bin/nav-tests.html, on the page's navigation library; googletest comes from its sources in
# Debian's googletest package. web/tests/browser-test.mjs runs it.
function(hs_web_nav_tests)
  set(gtest /usr/src/googletest/googletest)
  if(NOT EXISTS ${gtest}/src/gtest-all.cc)
    message(WARNING "no googletest sources in ${gtest}: the browser's navigation tests are not built")
    return()
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/engine/nav/*_test.cpp)
  file(GLOB own CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/tests/nav/*.cpp)
  add_executable(nav-tests ${tests} ${own} ${gtest}/src/gtest-all.cc)
  target_include_directories(nav-tests PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/engine/nav)
  target_include_directories(nav-tests SYSTEM PRIVATE ${gtest}/include ${gtest})
  target_compile_definitions(nav-tests PRIVATE GTEST_HAS_PTHREAD=0)
  target_link_libraries(nav-tests PRIVATE engine_nav engine_render engine_core)
  set_target_properties(nav-tests PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set(page ${CMAKE_SOURCE_DIR}/web/tests/nav/nav-tests.html)
  target_link_options(nav-tests PRIVATE -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web
    -sEXIT_RUNTIME=1 -sMINIFY_HTML=0 "SHELL:--shell-file ${page}")
  set_property(TARGET nav-tests APPEND PROPERTY LINK_DEPENDS ${page})
  add_dependencies(nav-tests hideseek_navigation)  # bin/nav/
endfunction()
