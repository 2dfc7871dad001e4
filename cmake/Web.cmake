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
# page and called through EM_JS (engine/nav/web).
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
endfunction()
